// The booster unlock notices of levels 6, 7, 9 and 10 and the extra-slot tutorial of level 12,
// played by taps from a fresh store, and their replays.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "game/frame/BoosterCodes.h"
#include "game/outcome/Booster_UnLock.h"
#include "game/outcome/WatchAds_Popup.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

class GuideTest : public BoardTest {
  protected:
    template <class Popup>
    std::vector<Popup*> ChildPopups() const {
        std::vector<Popup*> out;
        for (eng::Node* n : board->getChildren()) {
            if (auto* p = dynamic_cast<Popup*>(n)) out.push_back(p);
        }
        return out;
    }

    void TapButton(const eng::Node* button) {
        d().tap(board->boardNode()->convertToWorldSpace(button->getPosition()));
    }

    // Closes the level's notice by its Play button and lets input come back.
    void CloseNotice() {
        const std::vector<Booster_UnLock*> notices = ChildPopups<Booster_UnLock>();
        ASSERT_EQ(notices.size(), 1u);
        d().advance(1.1);
        d().tapNode(notices[0]->playButton());
        d().advance(1.0);
        WaitForInput();
        EXPECT_TRUE(ChildPopups<Booster_UnLock>().empty());
    }

    bool PointerParked() const {
        return board->unlockArrow()->getPositionX() >= 9000.f &&
               board->unlockBubble()->getPositionX() >= 9000.f;
    }

    // The first free tile on the board that is not in the rack.
    int AFreeTile() const {
        const std::vector<int> free = FreeTiles();
        return free.empty() ? 0 : free.back();
    }
};

struct NoticeCase {
    int level;
    const char* key;
    OfferCode booster;
    Inventory::Counter counter;
    const char* text;
    eng::Vec2 bubbleAt;
};

class NoticeTest : public GuideTest, public ::testing::WithParamInterface<NoticeCase> {
  protected:
    eng::Sprite* Button() const {
        switch (GetParam().booster) {
            case OfferCode::Undo:
                return board->undoButton();
            case OfferCode::Shuffle:
                return board->shuffleButton();
            case OfferCode::Magnet:
                return board->magnetButton();
            default:
                return board->threeUndoButton();
        }
    }
};

TEST_P(NoticeTest, ShowsOnceAndItsButtonIsTheOnlyOneThatReacts) {
    const NoticeCase& c = GetParam();
    Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, true);
    Inventory::store(c.counter, 0);
    GameGlobals::PopupShowCNT = 0;
    ASSERT_TRUE(Open(c.level));

    // Set-up: the key is kept at once, the notice sits over the level, the button is free.
    EXPECT_TRUE(Persist::ReadBool(c.key));
    const std::vector<Booster_UnLock*> notices = ChildPopups<Booster_UnLock>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->getLocalZOrder(), kNoticeDepth);
    EXPECT_TRUE(board->freeTagOf(c.booster)->isVisible());
    EXPECT_FALSE(board->countLabelOf(c.booster)->isVisible());
    EXPECT_EQ(Button()->getOpacity(), 255);
    EXPECT_TRUE(board->unlockTutorialActive());
    d().advance(1.05);
    EXPECT_EQ(GameGlobals::PopupShowCNT, 0) << "no start-of-level offer check";
    CloseNotice();
    d().advance(board->entranceDelay() + 1.2);
    WaitForInput();

    // The undo's pointer waits for the first tile in the rack; the others point at once.
    const int tile = AFreeTile();
    ASSERT_GT(tile, 0);
    if (c.booster == OfferCode::Undo) {
        EXPECT_FALSE(board->unlockPointerShown());
        TapTile(tile);
        d().advance(0.3);
        EXPECT_EQ(board->tileSprite(tile)->getName(), kDone) << "level 6 plays before the pointer";
        WaitForInput();
    }
    EXPECT_TRUE(board->unlockPointerShown());
    EXPECT_EQ(board->unlockBubbleLabel()->getString(), c.text);
    EXPECT_EQ(board->unlockBubble()->getPosition(), c.bubbleAt);
    const eng::Vec2 b = Button()->getPosition();
    const eng::Vec2 arrow = board->unlockArrow()->getPosition() - eng::Vec2{b.x + 57, b.y + 40};
    EXPECT_TRUE(arrow.x >= -0.01f && arrow.x <= 20.01f && std::fabs(arrow.x - arrow.y) < 0.01f)
        << "the arrow bobs by the button: " << arrow.x << ", " << arrow.y;

    // With the pointer shown tiles and the other controls do nothing.
    const int rackBefore = board->model().rackCount();
    const int other = AFreeTile();
    if (other > 0) TapTile(other);
    TapButton(board->pauseButton());
    d().advance(0.5);
    EXPECT_EQ(board->model().rackCount(), rackBefore);
    EXPECT_TRUE(ChildPopups<WatchAds_Popup>().empty());
    EXPECT_TRUE(board->unlockTutorialActive());

    // The booster's own button ends the tutorial and is used for free.
    const std::vector<int> rackTiles = {board->rackTile(1), board->rackTile(2), board->rackTile(3)};
    TapButton(Button());
    d().advance(2.5);
    EXPECT_FALSE(board->unlockTutorialActive());
    EXPECT_FALSE(board->unlockPointerShown());
    EXPECT_TRUE(PointerParked());
    EXPECT_TRUE(ChildPopups<WatchAds_Popup>().empty()) << "a free use opens no offer";
    EXPECT_EQ(Persist::ReadInt(Inventory::key(c.counter)), 0);
    if (c.booster == OfferCode::Undo || c.booster == OfferCode::ThreeUndo) {
        for (int t : rackTiles) {
            if (t > 0) {
                EXPECT_NE(board->tileSprite(t)->getName(), kDone) << "tile " << t;
            }
        }
        EXPECT_EQ(board->model().rackCount(), 0);
    }

    // The replay: no notice, the count shown, the offer check at 1.0 s.
    ASSERT_TRUE(Open(c.level));
    EXPECT_TRUE(ChildPopups<Booster_UnLock>().empty());
    EXPECT_TRUE(Persist::ReadBool(c.key));
    EXPECT_FALSE(board->unlockTutorialActive());
    EXPECT_TRUE(board->countLabelOf(c.booster)->isVisible());
    EXPECT_FALSE(board->freeTagOf(c.booster)->isVisible());
    d().advance(1.05);
    EXPECT_EQ(GameGlobals::PopupShowCNT, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, NoticeTest,
    ::testing::Values(NoticeCase{6,
                                 Keys::UndoUnLock,
                                 OfferCode::Undo,
                                 Inventory::TotalUndo,
                                 "Use Undo tool to undo your move",
                                 {-216, 268}},
                      NoticeCase{7,
                                 Keys::ShuffleUnLock,
                                 OfferCode::Shuffle,
                                 Inventory::TotalShuffle,
                                 "Bad Sequence? Use the Shuffle tool to rearrange tiles.",
                                 {-216, 176}},
                      NoticeCase{9,
                                 Keys::HintUnLock,
                                 OfferCode::Magnet,
                                 Inventory::TotalHint,
                                 "Can't find the tiles to collect?use the Magnet tool!",
                                 {-216, 84}},
                      NoticeCase{10,
                                 Keys::ThreeUndoUnLock,
                                 OfferCode::ThreeUndo,
                                 Inventory::TotalThreeUndo,
                                 "Make 3 places in the rack, returning them back.",
                                 {-216, -8}}),
    [](const ::testing::TestParamInfo<NoticeCase>& i) {
        return "Level" + std::to_string(i.param.level);
    });

TEST_F(GuideTest, LevelTenStartsWithThreeTilesInTheRack) {
    Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, true);
    ASSERT_TRUE(Open(10));
    d().advance(board->entranceDelay() + 1.1 + 0.5);
    EXPECT_EQ(board->model().rackCount(), 3);
    for (int t : {74, 75, 76}) EXPECT_EQ(board->tileSprite(t)->getName(), kDone) << t;
}

TEST_F(GuideTest, TheOfferCheckRunsOnEveryOtherLevelButTwelve) {
    board_test::MarkAidsShown();
    for (int level : {1, 2, 5, 8, 11, 12, 13}) {
        SCOPED_TRACE(level);
        GameGlobals::PopupShowCNT = 0;
        ASSERT_TRUE(Open(level));
        d().advance(0.9);
        EXPECT_EQ(GameGlobals::PopupShowCNT, 0);
        d().advance(0.15);
        EXPECT_EQ(GameGlobals::PopupShowCNT, level == 12 ? 0 : 1);
    }
}

TEST_F(GuideTest, LevelTwelveTeachesTheExtraSlotOnEveryPlay) {
    board_test::MarkAidsShown();
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        ASSERT_TRUE(OpenSettled(12));
        eng::Sprite* button = board->extraSlotButton();
        EXPECT_EQ(button->getPicture(), kExtraSlotTutorialButton);
        EXPECT_TRUE(board->unlockTutorialActive());
        EXPECT_TRUE(board->unlockPointerShown());
        EXPECT_EQ(board->unlockBubbleLabel()->getString(),
                  "Tap Extra Slot to get an additional slot!");
        EXPECT_EQ(board->unlockBubble()->getPosition(), (eng::Vec2{-118, -125}));
        EXPECT_EQ(button->getPosition(), (eng::Vec2{-412, -156}));

        // Tiles wait for the button.
        const int tile = AFreeTile();
        ASSERT_GT(tile, 0);
        TapTile(tile);
        d().advance(0.3);
        EXPECT_NE(board->tileSprite(tile)->getName(), kDone);

        // The button opens the eighth slot at once, with no offer and no video.
        TapButton(button);
        d().advance(0.5);
        EXPECT_EQ(board->rackCapacity(), 8);
        EXPECT_EQ(button->getOpacity(), 0);
        EXPECT_FALSE(board->unlockTutorialActive());
        EXPECT_TRUE(PointerParked());
        EXPECT_TRUE(ChildPopups<WatchAds_Popup>().empty());
        WaitForInput();
        TapTile(tile);
        d().advance(0.3);
        EXPECT_EQ(board->tileSprite(tile)->getName(), kDone) << "tiles play after the tap";
    }
}

}  // namespace
