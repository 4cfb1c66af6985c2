#include "game/frame/GameRandom.h"

#include <map>

#include "engine/services/Random.h"

namespace GameRandom {

namespace {

std::map<int, int>& Starts() {  // level -> starts in this run
    static std::map<int, int> starts;
    return starts;
}

// Purpose -> draws in this run. A run is its seed: the count starts again when the engine is
// seeded anew.
struct PayoutCount {
    std::map<PayoutDraw, int> draws;
    uint32_t seed = 0;
    bool counting = false;
};
PayoutCount& PayoutDraws() {
    static PayoutCount count;
    return count;
}

// A 32-bit mix (the finaliser of MurmurHash3), so nearby inputs give unrelated seeds.
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

}  // namespace

uint32_t DealSeed(uint32_t runSeed, int level, int start) {
    uint32_t h = Mix(runSeed ^ 0x9e3779b9u);
    h = Mix(h ^ static_cast<uint32_t>(level));
    return Mix(h ^ static_cast<uint32_t>(start) * 0x27d4eb2du);
}

uint32_t StartDeal(int level) {
    const int start = ++Starts()[level];
    return DealSeed(eng::Random::lastSeed(), level, start);
}

uint32_t PayoutSeed(uint32_t runSeed, PayoutDraw what, int draw) {
    // Apart from every deal seed: the purpose goes in with a constant of its own.
    uint32_t h = Mix(runSeed ^ 0x7f4a7c15u);
    h = Mix(h ^ static_cast<uint32_t>(what) * 0x165667b1u);
    return Mix(h ^ static_cast<uint32_t>(draw) * 0x27d4eb2du);
}

eng::RandomStream PayoutStream(PayoutDraw what) {
    PayoutCount& count = PayoutDraws();
    const uint32_t runSeed = eng::Random::lastSeed();
    if (!count.counting || count.seed != runSeed) {
        count.draws.clear();
        count.seed = runSeed;
        count.counting = true;
    }
    const int draw = ++count.draws[what];
    return eng::RandomStream(PayoutSeed(runSeed, what, draw));
}

void Reset() {
    Starts().clear();
    PayoutDraws() = PayoutCount{};
}

}  // namespace GameRandom
