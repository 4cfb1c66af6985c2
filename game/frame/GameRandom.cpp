#include "game/frame/GameRandom.h"

#include <map>

namespace GameRandom {

namespace {

struct DealState {
    eng::RandomStream stream;
    std::map<int, int> starts;  // level -> starts in this run
};

DealState& State() {
    static DealState s;
    return s;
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

eng::RandomStream& Deal() {
    return State().stream;
}

uint32_t DealSeed(uint32_t runSeed, int level, int start) {
    uint32_t h = Mix(runSeed ^ 0x9e3779b9u);
    h = Mix(h ^ static_cast<uint32_t>(level));
    return Mix(h ^ static_cast<uint32_t>(start) * 0x27d4eb2du);
}

void StartDeal(int level) {
    const int start = ++State().starts[level];
    State().stream.seed(DealSeed(eng::Random::lastSeed(), level, start));
}

void Reset() {
    State().starts.clear();
    State().stream.seed(std::mt19937::default_seed);
}

}  // namespace GameRandom
