#include "game/frame/GameRandom.h"

#include <map>

#include "engine/services/Random.h"

namespace GameRandom {

namespace {

std::map<int, int>& Starts() {  // level -> starts in this run
    static std::map<int, int> starts;
    return starts;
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

void Reset() {
    Starts().clear();
}

}  // namespace GameRandom
