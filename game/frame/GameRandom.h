// The game's two random streams.
//
// The deal's stream decides a level's tiles: their order, their kinds and every shuffle. The
// level screen starts it at its set-up from the run's seed, the level number and how many
// times the level was started in this run, so a replay deals anew while a run with the same
// seed deals the same, and nothing drawn elsewhere can change a deal.
//
// Everything else (backgrounds, parking spots, fly-in directions, fireworks, idle animations)
// draws from the cosmetic stream, which is the engine's own (eng::Random).
#pragma once

#include <cstdint>

#include "engine/services/Random.h"

namespace GameRandom {

// The deal's stream.
eng::RandomStream& Deal();
// Seeds the deal's stream for a new start of `level` (the first start in the run, the second...).
void StartDeal(int level);
// The seed StartDeal uses for the `start`-th start of `level` in a run seeded `runSeed`.
uint32_t DealSeed(uint32_t runSeed, int level, int start);
// Forgets the starts counted so far (a fresh run).
void Reset();

}  // namespace GameRandom
