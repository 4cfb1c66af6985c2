// Whole games by taps: level 1's tutorial to the win popup, a loss to the lost popup, the
// continue, a glued pair, the pause button and leaving the level.
#include <map>

#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "game/frame/Banner_Hide.h"
#include "game/levels/LevelData.h"
#include "game/outcome/Key_Collect_Gift.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/Level_Failed.h"
#include "game/outcome/Quit_Level.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

class GameTest : public BoardTest {
  protected:
    int AudioCount(const std::string& name) {
        int n = 0;
        for (const auto& c : d().audioCalls()) n += c.op == "playEffect" && c.name == name ? 1 : 0;
        return n;
    }

    template <class Popup>
    Popup* ChildPopup() const {
        for (eng::Node* n : board->getChildren()) {
            if (auto* p = dynamic_cast<Popup*>(n)) return p;
        }
        return nullptr;
    }

    // Taps free tiles avoiding a third of any kind until the rack is full; returns the time of
    // the tap that filled it, or a negative value.
    double FillRackWithoutTriples() {
        for (int taps = 0; taps < 60; ++taps) {
            WaitForInput();
            std::map<int, int> inRack;
            int used = 0;
            for (int s = 1; s <= board->rackCapacity(); ++s) {
                if (board->rackKind(s) != 0) {
                    ++inRack[board->rackKind(s)];
                    ++used;
                }
            }
            int pick = 0;
            for (int k : FreeTiles()) {
                if (inRack[board->kindOf(k)] < 2) pick = k;
            }
            if (pick == 0) return -1;
            const double at = d().now();
            TapTile(pick);
            if (used + 1 == board->rackCapacity()) return at;
        }
        return -1;
    }
};

TEST_F(GameTest, LevelOneTutorialPlayedByTapsEndsInTheWinPopup) {
    ASSERT_TRUE(OpenSettled(1));
    ASSERT_EQ(board->tileCount(), 9);
    ASSERT_FALSE(Persist::ReadBool(Keys::Tile_PlayAreaFirstIndication));
    // Any free tile but the target does nothing.
    for (int k : FreeTiles()) {
        if (k == 9) continue;
        TapTile(k);
        EXPECT_EQ(DoneCount(), 0) << "tile " << k << " is not the tutorial's target";
    }
    for (int target = 9; target >= 1; --target) {
        SCOPED_TRACE(target);
        WaitForInput();
        ASSERT_EQ(board->firstLevelTarget(), target);
        ASSERT_TRUE(board->isFree(target));
        // The rings circle the target tile itself (the hand points from beside it).
        const eng::Vec2 tile = board->tileSprite(target)->getPosition();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(board->ring(i)->isVisible());
            EXPECT_NEAR(board->ring(i)->getPositionX(), tile.x, 0.5f);
            EXPECT_NEAR(board->ring(i)->getPositionY(), tile.y, 0.5f);
        }
        TapTile(target);
        ASSERT_EQ(board->tileSprite(target)->getName(), kDone);
    }
    EXPECT_TRUE(Persist::ReadBool(Keys::Tile_PlayAreaFirstIndication));
    // The win: input off, the sound, the popup 1.0 s later.
    d().advance(0.15);
    EXPECT_EQ(AudioCount(kWinSound), 1);
    EXPECT_FALSE(driver->inputOn());
    EXPECT_EQ(ChildPopup<Level_Completed>(), nullptr);
    d().advance(1.0);
    Level_Completed* won = ChildPopup<Level_Completed>();
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->getLocalZOrder(), 1000);
    EXPECT_EQ(ChildPopup<Key_Collect_Gift>(), nullptr);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(board->tileSprite(k)->getScale(), 0.f);
    EXPECT_EQ(AudioCount(kWinSound), 1);
    EXPECT_EQ(AudioCount(kTripleSound), 3);
}

TEST_F(GameTest, AFullKeyJarOpensTheKeyGiftInsteadOfTheWinPopup) {
    Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, true);
    for (int keys : {19, 20}) {
        SCOPED_TRACE(keys);
        ASSERT_TRUE(OpenSettled(1));
        board->jarCountLabel()->setTag(keys);
        const std::vector<int> tiles = LayOut({1, 1, 1, 2, 2, 2, 3, 3, 3});
        for (int k : tiles) {
            WaitForInput();
            TapTile(k);
        }
        d().advance(1.3);
        EXPECT_EQ(ChildPopup<Key_Collect_Gift>() != nullptr, keys >= 20);
        EXPECT_EQ(ChildPopup<Level_Completed>() != nullptr, keys < 20);
    }
}

TEST_F(GameTest, TheLargestLevelLostOpensItsPopupAfterTheLongestFall) {
    board_test::MarkAidsShown();
    int largest = 1;
    for (int level = 1; level <= 300; ++level) {
        if (LevelTileCount(level) > LevelTileCount(largest)) largest = level;
    }
    ASSERT_TRUE(OpenSettled(largest));
    ASSERT_EQ(board->tileCount(), 144);
    const std::vector<int> tiles = LayOut({1, 2, 3, 4, 5, 6, 7});
    for (int i = 0; i < 6; ++i) {
        WaitForInput();
        TapTile(tiles[size_t(i)]);
    }
    WaitForInput();
    TapTile(tiles[6]);
    d().advance(0.1);  // the loss test runs in this frame
    const double lossTest = d().now();
    const eng::Vec2 tile1 = board->tileSprite(1)->getPosition();
    d().advance(3.36 - 2.0 / 60.0);
    EXPECT_EQ(board->tileSprite(1)->getPosition(), tile1) << "tile 1 waits 3.36 s";
    d().advance(4.0 / 60.0);
    EXPECT_NE(board->tileSprite(1)->getPosition(), tile1);
    d().advance(lossTest + 4.38 - d().now() - 2.0 / 60.0);
    EXPECT_EQ(ChildPopup<Level_Failed>(), nullptr);
    d().advance(4.0 / 60.0);
    EXPECT_NE(ChildPopup<Level_Failed>(), nullptr) << "the popup opens 4.38 s after the test";
    // The popup's own gating wakes it 1.0 s later; the level's input lock is gone.
    d().advance(1.05);
    EXPECT_TRUE(driver->inputOn());
}

TEST_F(GameTest, LevelOneAfterTheTutorialPlaysFreely) {
    Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, true);
    ASSERT_TRUE(OpenSettled(1));
    EXPECT_EQ(board->firstLevelTarget(), 0);
    // Take the free tiles greedily by kind until the board is clear.
    for (int taps = 0; taps < 9; ++taps) {
        WaitForInput();
        std::vector<int> free = FreeTiles();
        ASSERT_FALSE(free.empty());
        int pick = free.front();
        for (int k : free) {
            if (board->rackKind(1) != 0 && board->kindOf(k) == board->rackKind(1)) pick = k;
        }
        TapTile(pick);
    }
    d().advance(1.3);
    EXPECT_NE(ChildPopup<Level_Completed>(), nullptr);
}

TEST_F(GameTest, AFullRackLosesToTheLostPopupAndAContinuePlaysOn) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(3));
    const int n = board->tileCount();
    const double filled = FillRackWithoutTriples();
    ASSERT_GT(filled, 0) << "could not fill the rack without a triple";
    // The loss test runs 0.1 s after the last tap; the popup 1.5 + 0.02 N s after that.
    const double lossTest = filled + 0.1;
    const double popupAt = lossTest + 1.5 + 0.02 * n;
    d().advance(popupAt - d().now() - 0.05);
    EXPECT_EQ(ChildPopup<Level_Failed>(), nullptr);
    EXPECT_FALSE(driver->inputOn());
    EXPECT_EQ(AudioCount(kLossSound), 1);
    d().advance(0.1);
    Level_Failed* lost = ChildPopup<Level_Failed>();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getLocalZOrder(), 1000);
    // The board tiles have fallen out of sight; the rack stayed.
    d().advance(1.0);
    std::vector<int> rackTiles;
    for (int s = 1; s <= 7; ++s) rackTiles.push_back(board->rackTile(s));
    for (int k = 1; k <= n; ++k) {
        eng::Sprite* t = board->tileSprite(k);
        if (t->getName() == kDone) continue;
        EXPECT_NEAR(t->getPositionY(), TilePOS[size_t(k)].y - 1000.f, 0.01f) << k;
    }
    for (int s = 1; s <= 7; ++s) {
        EXPECT_EQ(board->tileSprite(rackTiles[size_t(s - 1)])->getPosition(),
                  board->rackSlotPosition(s));
    }

    // Continue, as the lost popup does it: the callback, then the popup goes.
    board->AfterWatchVideo();
    lost->removeFromParent();
    d().step();
    EXPECT_EQ(RackKinds(7).size(), 7u);
    for (int s = 5; s <= 7; ++s) EXPECT_EQ(board->rackKind(s), 0) << "slot " << s;
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(board->rackTile(s), rackTiles[size_t(s - 1)]);
    for (int s = 5; s <= 7; ++s) {
        EXPECT_EQ(board->tileSprite(rackTiles[size_t(s - 1)])->getName(), kUnSet);
    }
    d().advance(1.0);
    for (int k = 1; k <= n; ++k) {
        eng::Sprite* t = board->tileSprite(k);
        if (t->getName() == kDone) continue;
        EXPECT_EQ(t->getPosition(), TilePOS[size_t(k)]) << "tile " << k << " is back";
    }
    // Input comes back when the automatic magnet's 1.5 s are over: 3.0 s after the continue,
    // later when it completed a kind and ran again.
    d().advance(1.8);
    EXPECT_FALSE(driver->inputOn());
    while (board->isHoldingInput("AutoMagnet")) {
        EXPECT_FALSE(driver->inputOn());
        d().step();
    }
    d().step();
    ASSERT_TRUE(driver->inputOn());
    // Play goes on: a returned tile can be taken again.
    ASSERT_FALSE(FreeTiles().empty());
    const int next = FreeTiles().back();
    TapTile(next);
    EXPECT_EQ(board->tileSprite(next)->getName(), kDone);
    EXPECT_EQ(
        DoneCount(), board->model().rackCount() + [&] {
            int cleared = 0;
            for (int k = 1; k <= n; ++k) cleared += board->tileSprite(k)->isVisible() ? 0 : 1;
            return cleared;
        }());
}

TEST_F(GameTest, GluedPairGoesTogetherOrNotAtAll) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(3));
    const std::vector<int> tiles = LayOut({1, 1, 2, 2});
    // Tiles 0 and 1 glued side by side; tiles 2 and 3 glued with 3 covered by an upper tile.
    board->GumHideMethod(tiles[1], tiles[0], 1);
    board->GumHideMethod(tiles[3], tiles[2], 2);
    Move(tiles[3], board->tileSprite(tiles[2])->getPosition() + eng::Vec2{100, 0});
    MoveOnto(tiles[0], tiles[3]);
    Move(tiles[1], board->tileSprite(tiles[3])->getPosition() + eng::Vec2{0, -200});
    // Tile 3 is covered by tile 0 (higher number, same point): its pair cannot be taken.
    ASSERT_FALSE(board->isFree(tiles[3]));
    TapTile(tiles[2]);
    d().advance(0.5);
    EXPECT_EQ(DoneCount(), 0);

    // The free pair: both go after 0.3 s, flying 0.5 s.
    TapTile(tiles[0]);
    EXPECT_FALSE(driver->inputOn());
    EXPECT_EQ(DoneCount(), 0);
    d().advance(0.3);
    EXPECT_EQ(DoneCount(), 2);
    EXPECT_EQ(RackKinds(2), (std::vector<int>{1, 1}));
    EXPECT_FLOAT_EQ(board->moveTime(), 0.5f);
    EXPECT_EQ(board->parts(tiles[0]).glueMarker->getName(), kGluePlaced);
    EXPECT_FALSE(board->parts(tiles[0]).glueIcon->isVisible());
    d().advance(0.6);
    EXPECT_TRUE(driver->inputOn());
    // Their partner pair is free now and goes too.
    ASSERT_TRUE(board->isFree(tiles[3]));
    TapTile(tiles[3]);
    d().advance(1.0);
    EXPECT_EQ(RackKinds(4), (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(GameTest, PauseOpensTheLeavePopupAndRemoveViewLeaves) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(OpenSettled(2));
    ASSERT_TRUE(driver->inputOn());
    d().tap(board->boardNode()->convertToWorldSpace(board->pauseButton()->getPosition()));
    d().advance(0.25);
    Quit_Level* quit = ChildPopup<Quit_Level>();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getLocalZOrder(), 1000);
    EXPECT_FALSE(GameGlobals::isPlayAreaOpen);
    EXPECT_EQ(DoneCount(), 0) << "the pause tap takes no tile";

    GameGlobals::isPlayAreaOpen = true;
    eng::Scene* scene = board->getScene();
    board->RemoveView();
    EXPECT_FALSE(GameGlobals::isPlayAreaOpen);
    EXPECT_TRUE(driver->inputOn());
    EXPECT_EQ(board->getParent(), nullptr);
    bool stillThere = false;
    for (eng::Node* c : scene->getChildren()) stillThere = stillThere || c == board;
    EXPECT_FALSE(stillThere);
    board = nullptr;
    d().step();
}

TEST_F(GameTest, WinningStoresTheLevelAndItsCoinsOnceInOneCommit) {
    Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, true);
    ASSERT_TRUE(OpenSettled(1));
    eng::SettingsStore::instance().clearLog();
    const int coinsBefore = Persist::ReadInt(Keys::Total_Coin);
    for (int taps = 0; taps < 9; ++taps) {
        WaitForInput();
        std::vector<int> free = FreeTiles();
        ASSERT_FALSE(free.empty());
        int pick = free.front();
        for (int k : free) {
            if (board->rackKind(1) != 0 && board->kindOf(k) == board->rackKind(1)) pick = k;
        }
        TapTile(pick);
    }
    d().advance(1.05);
    // The win is stored when it is decided (an app that ends before the popup keeps it), the
    // next level and its coins in one commit, once although the popup opens after; no life.
    int progressWrites = 0, coinWrites = 0, commits = 0;
    for (const auto& w : d().settingsLog()) {
        EXPECT_NE(w.key, Keys::Total_Life);
        if (w.key == Keys::Level_Open) ++progressWrites;
        if (w.key == Keys::Total_Coin) ++coinWrites;
        if (w.isFlush && progressWrites > 0 && commits == 0) {
            ++commits;
            EXPECT_EQ(coinWrites, 1) << "the coins go in the level's commit";
        }
    }
    EXPECT_EQ(progressWrites, 1);
    EXPECT_EQ(coinWrites, 1);
    EXPECT_EQ(Persist::ReadInt(Keys::Level_Open), 2);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coinsBefore + 300);
}

}  // namespace
