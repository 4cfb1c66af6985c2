// What a player wins is drawn apart from the looks: the daily cards' layout, the wheel's prize,
// the gift box's next contents and the mini game's layout come out the same whatever the
// cosmetic stream was asked for before (a background, a firework, a parking spot), and a fresh
// run with the same seed draws them the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "game/areas/PlayArea_GiftOpen.h"
#include "game/events/Daily_Reward.h"
#include "game/events/Spin_Screen.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Screen.h"
#include "game/minigame/MiniGame_PlayArea.h"
#include "tests/game/game_test_support.h"

namespace {

class PayoutDrawsTest : public game_test::GameTest {
  protected:
    // A fresh run, `cosmeticDraws` draws of the cosmetic stream, then the payout drawn.
    std::vector<int> Draw(const std::function<std::vector<int>()>& payout, int cosmeticDraws) {
        Launch({});
        for (int i = 0; i < cosmeticDraws; ++i) {
            eng::Random::u32();
            eng::Random::systemU32();
            eng::Random::intRange(1, 3);
        }
        return payout();
    }
};

TEST_F(PayoutDrawsTest, CosmeticDrawsChangeNoPrize) {
    struct Case {
        const char* name;
        std::function<std::vector<int>()> payout;
    };
    const std::vector<Case> cases = {
        {"daily cards' layout",
         [&] {
             auto* popup = Screen::OpenPopup<Daily_Reward>(RunPlainOpener(), 1000000);
             std::vector<int> slots;
             for (int k = 1; k <= Daily_Reward::kCards; ++k) slots.push_back(popup->slotOf(k));
             return slots;
         }},
        {"wheel's prize",
         [&] {
             auto* wheel = Screen::OpenPopup<Spin_Screen>(RunPlainOpener());
             d().advance(2.2);
             d().tapNode(wheel->spinButton());
             th->reportReward();
             d().step();
             return std::vector<int>{wheel->spun() ? wheel->result() : 0};
         }},
        {"gift box's next contents",
         [&] {
             Payout roll;
             PlayArea_GiftOpen::RollNextBox(roll);
             roll.Commit();
             return std::vector<int>{Persist::ReadInt(Keys::RND_Coin_Box),
                                     Persist::ReadInt(Keys::RND_Diamond_Box),
                                     Persist::ReadInt(Keys::RND_Booster_Type)};
         }},
        {"mini game's layout",
         [&] {
             Persist::WriteBool(Keys::FirstTimeIndiMGZQ, true);
             d().run(MiniGame_PlayArea::createScene());
             auto* board = d().findOf<MiniGame_PlayArea>();
             std::vector<int> points;
             for (int k = 1; board && k <= board->tileCount(); ++k)
                 points.push_back(board->pointOf(k));
             return points;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> plain = Draw(c.payout, 0);
        ASSERT_FALSE(plain.empty());
        ASSERT_NE(plain.front(), 0);
        for (int draws : {1, 7, 50}) EXPECT_EQ(Draw(c.payout, draws), plain) << draws;
    }
}

}  // namespace
