#include "engine/services/Random.h"

#include <utility>

namespace eng {

int RandomStream::intRange(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(engine_);
}

float RandomStream::float01() {
    // 24 random bits fill a float's mantissa exactly, so the result can't round up to 1.
    return static_cast<float>(u32() >> 8) * (1.0f / 16777216.0f);
}

namespace {

struct RandomState {
    std::mt19937 engine;
    std::mt19937 system;
    uint32_t seed = std::mt19937::default_seed;
    RandomState() { reseed(seed); }
    void reseed(uint32_t s) {
        seed = s;
        engine.seed(s);
        // A different stream from the same seed.
        std::seed_seq seq{s, 0x7379u, 0x73u};
        system.seed(seq);
    }
};

RandomState& state() {
    static RandomState s;
    return s;
}

}  // namespace

void Random::seed(uint32_t s) {
    state().reseed(s);
}

uint32_t Random::seedFromSystem() {
    std::random_device rd;
    uint32_t s = rd();
    seed(s);
    return s;
}

uint32_t Random::lastSeed() {
    return state().seed;
}

int Random::intRange(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(state().engine);
}

uint32_t Random::u32() {
    return static_cast<uint32_t>(state().engine());
}

float Random::float01() {
    // 24 random bits fill a float's mantissa exactly, so the result can't round up to 1.
    return static_cast<float>(u32() >> 8) * (1.0f / 16777216.0f);
}

uint32_t Random::systemU32() {
    return static_cast<uint32_t>(state().system());
}

std::mt19937& Random::engine() {
    return state().engine;
}

}  // namespace eng
