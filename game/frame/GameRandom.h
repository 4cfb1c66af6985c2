// The game's two random streams.
//
// The deal's stream decides a level's tiles: their order, their kinds, every shuffle and the
// creatures' landings. It belongs to the board's rules (the board model draws it from its own
// seeded stream); what the frame keeps is its seed, handed out at each level start from the
// run's seed, the level number and how many times the level was started in this run, so a
// replay deals anew while a run with the same seed deals the same, and nothing drawn elsewhere
// can change a deal.
//
// What a player wins is drawn the same way, apart from the looks: each payout draw (the daily
// cards' layout, the wheel's prize, the gift box's contents, the mini game's layout) takes a
// stream of its own, seeded from the run's seed, what it is for and how many such draws the run
// has made. A background, a firework or a touch can't change a prize.
//
// Everything else (backgrounds, parking spots, fly-in directions, fireworks, idle animations)
// draws from the cosmetic stream, which is the engine's own (eng::Random).
#pragma once

#include <cstdint>

#include "engine/services/Random.h"

namespace GameRandom {

enum class PayoutDraw { DailyCards = 1, WheelPrize, GiftBox, MiniGameLayout };
// The stream of the next draw of `what` in this run (the first after the engine was seeded is
// draw 1).
eng::RandomStream PayoutStream(PayoutDraw what);
// The seed Payout gives for the `draw`-th draw of `what` in a run seeded `runSeed`.
uint32_t PayoutSeed(uint32_t runSeed, PayoutDraw what, int draw);

// The deal's seed for a new start of `level` (the first start in the run, the second...).
uint32_t StartDeal(int level);
// The seed StartDeal gives for the `start`-th start of `level` in a run seeded `runSeed`.
uint32_t DealSeed(uint32_t runSeed, int level, int start);
// Forgets the starts and payout draws counted so far (a fresh run).
void Reset();

}  // namespace GameRandom
