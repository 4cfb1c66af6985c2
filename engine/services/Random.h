// The game's random numbers: the engine's shared 32-bit Mersenne twister (uniform integers in a
// closed range, raw 32-bit values, floats in [0, 1)) and a second stream standing for the
// system random source (redraws, parking positions). seed() seeds both, so a run is
// reproducible from its seed.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

// One stream of random numbers of its own (a 32-bit Mersenne twister), for a game that keeps
// separate streams: what one stream draws never moves another.
class RandomStream {
  public:
    explicit RandomStream(uint32_t seed = std::mt19937::default_seed) : engine_(seed) {}
    void seed(uint32_t s) { engine_.seed(s); }
    // Uniform in [lo, hi], both ends included. Bounds given the wrong way round are swapped.
    int intRange(int lo, int hi);
    uint32_t u32() { return static_cast<uint32_t>(engine_()); }
    // Uniform in [0, 1): never 1.
    float float01();
    std::mt19937& engine() { return engine_; }

  private:
    std::mt19937 engine_;
};

class Random {
  public:
    static void seed(uint32_t s);
    // Seeds from the system's entropy and returns the seed used (to print or replay it).
    static uint32_t seedFromSystem();
    // The seed of the last seed() call (5489, the generator's own default, before any).
    static uint32_t lastSeed();

    // Uniform in [lo, hi], both ends included. Bounds given the wrong way round are swapped.
    static int intRange(int lo, int hi);
    static uint32_t u32();
    // Uniform in [0, 1): never 1.
    static float float01();
    // The system random source.
    static uint32_t systemU32();

    // The engine generator itself, for std:: distributions and std::shuffle.
    static std::mt19937& engine();
};

}  // namespace eng
