// Input during the loss fall and the continue: from the tap that fills the rack until the lost
// popup opens, and from the continue until the automatic magnet ends, no touch or key may reach
// the level (the pause button included). Played by taps, the continue through the lost popup's
// own play-on button.
#include <map>

#include "engine/core/Menu.h"
#include "game/levels/LevelData.h"
#include "game/outcome/Level_Failed.h"
#include "game/outcome/Quit_Level.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

class InputLockTest : public BoardTest {
  protected:
    template <class Popup>
    Popup* ChildPopup() const {
        for (eng::Node* n : board->getChildren()) {
            if (auto* p = dynamic_cast<Popup*>(n)) return p;
        }
        return nullptr;
    }

    // Different kinds side by side; the first taps leave the rack one short of full (six, or
    // seven with the extra slot open).
    std::vector<int> SixInTheRack(bool extraSlot = false) {
        board_test::MarkAidsShown();
        EXPECT_TRUE(OpenSettled(extraSlot ? 29 : 3));
        if (extraSlot) board->AfterWatchAdTile();
        const std::vector<int> tiles = LayOut({1, 2, 3, 4, 5, 6, 7, 8, 9, 9});
        for (int i = 0; i < board->rackCapacity() - 1; ++i) {
            WaitForInput();
            TapTile(tiles[size_t(i)]);
        }
        WaitForInput();
        d().advance(0.5);
        return tiles;
    }

    // Steps frame by frame until `until` (seconds from now) and returns the first time, from
    // now, at which a frame ended with input on; a negative value when none did.
    double FirstFrameWithInputOn(double until, const std::function<bool()>& stop = {}) {
        const double start = d().now();
        while (d().now() - start < until) {
            d().step();
            if (stop && stop()) return -1;
            if (driver->inputOn()) return d().now() - start;
        }
        return -1;
    }
};

TEST_F(InputLockTest, NoFrameOfTheLossFallTakesInput) {
    const std::vector<int> tiles = SixInTheRack();
    eng::SettingsStore::instance().clearLog();
    TapTile(tiles[6]);  // the rack is full without a triple
    const double on =
        FirstFrameWithInputOn(5.0, [this] { return ChildPopup<Level_Failed>() != nullptr; });
    EXPECT_LT(on, 0) << "input came on " << on << " s after the filling tap, before the popup";
    ASSERT_NE(ChildPopup<Level_Failed>(), nullptr);
    // Losing by itself writes no coins, diamonds, lives or progress; only the popup may.
    for (const auto& w : d().settingsLog()) {
        EXPECT_NE(w.key, Keys::Total_Coin);
        EXPECT_NE(w.key, Keys::Total_Diamond);
        EXPECT_NE(w.key, Keys::Total_Life);
        EXPECT_NE(w.key, Keys::Level_Open);
    }
}

TEST_F(InputLockTest, APauseTapDuringTheLossFallOpensNothing) {
    const std::vector<int> tiles = SixInTheRack();
    TapTile(tiles[6]);
    // A player taps the pause button in every frame of the fall.
    const eng::Vec2 pause =
        board->boardNode()->convertToWorldSpace(board->pauseButton()->getPosition());
    while (ChildPopup<Level_Failed>() == nullptr && d().now() < 20.0) d().tap(pause);
    EXPECT_EQ(ChildPopup<Quit_Level>(), nullptr) << "the leave popup opened over a lost level";
    EXPECT_TRUE(GameGlobals::isPlayAreaOpen);
}

// Plays to the lost popup and on through its play-on button, for diamonds.
TEST_F(InputLockTest, AContinueWithTheExtraSlotOpenLeavesFiveTilesInTheRack) {
    const std::vector<int> tiles = SixInTheRack(true);
    TapTile(tiles[7]);
    while (ChildPopup<Level_Failed>() == nullptr && d().now() < 20.0) d().step();
    Level_Failed* lost = ChildPopup<Level_Failed>();
    ASSERT_NE(lost, nullptr);
    Inventory::add(Inventory::Total_Diamond, 100);
    d().advance(2.6);
    d().tapNode(lost->playOnButton());
    d().step();
    ASSERT_EQ(ChildPopup<Level_Failed>(), nullptr);
    EXPECT_EQ(RackKinds(9), (std::vector<int>{1, 2, 3, 4, 5, 0, 0, 0, 0}));
    for (int i = 5; i < 8; ++i) EXPECT_EQ(board->tileSprite(tiles[size_t(i)])->getName(), kUnSet);
    d().advance(1.0);
    for (int i = 5; i < 8; ++i) {
        EXPECT_EQ(board->tileSprite(tiles[size_t(i)])->getPosition(),
                  TilePOS[size_t(tiles[size_t(i)])])
            << "a returned tile flies to its home point";
    }
}

TEST_F(InputLockTest, TheContinueHoldsInputOffUntilTheAutomaticMagnetEnds) {
    const std::vector<int> tiles = SixInTheRack();
    // Every tile off the board takes a kind the rack never holds, so the automatic magnet
    // finds nothing to complete and runs once.
    OthersTakeKind(tiles);
    TapTile(tiles[6]);
    while (ChildPopup<Level_Failed>() == nullptr && d().now() < 20.0) d().step();
    Level_Failed* lost = ChildPopup<Level_Failed>();
    ASSERT_NE(lost, nullptr);
    Inventory::add(Inventory::Total_Diamond, 100);
    // The play-on button shows 2.0 s after the popup opened.
    d().advance(2.6);
    ASSERT_TRUE(driver->inputOn());
    d().tapNode(lost->playOnButton());
    d().step();
    ASSERT_EQ(ChildPopup<Level_Failed>(), nullptr) << "play on closes the popup";
    // Three tiles came back to the board; four stay in the rack.
    EXPECT_EQ(RackKinds(7), (std::vector<int>{1, 2, 3, 4, 0, 0, 0}));
    const double on = FirstFrameWithInputOn(4.0);
    // The automatic magnet starts 1.5 s after the continue and gives input back 1.5 s later.
    EXPECT_NEAR(on, 3.0, 2.5 / 60.0) << "input must stay off until the automatic magnet ends";
    // Play goes on: a returned tile is taken again.
    ASSERT_FALSE(FreeTiles().empty());
    const int next = FreeTiles().back();
    TapTile(next);
    EXPECT_EQ(board->tileSprite(next)->getName(), kDone);
}

}  // namespace
