// The booster unlock notices of levels 6, 7, 9 and 10 and the extra-slot tutorial of level 12,
// played by taps from a fresh store, and their replays.
#include <algorithm>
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

// Plays the booster unlock notices, the extra-slot tutorial and the special-tile introductions by
// simulated taps on a clock the tests move forward themselves. The two parameterized fixtures
// build on this one and share its popup lookup and button taps. Each of their cases opens its
// level twice: the first play finds the stored flag unset and must show the aid, which sets the
// flag, and the second play must then stay quiet. The order of those two opens is therefore part
// of the check.
class GuideTest : public BoardTest {
  protected:
    template <class Popup>
    std::vector<Popup*> ChildPopups() const {
        // Only direct children of the board are searched. A list is returned, not the first match,
        // so that a test can tell exactly one popup from none or two. The pointers are borrowed
        // from the board and must not be used once the popup has closed.
        std::vector<Popup*> out;
        for (eng::Node* n : board->getChildren()) {
            if (auto* p = dynamic_cast<Popup*>(n)) out.push_back(p);
        }
        return out;
    }

    void TapButton(const eng::Node* button) {
        // The button's position is converted as a point in boardNode's space, so the tap lands
        // only on buttons placed in that space.
        d().tap(board->boardNode()->convertToWorldSpace(button->getPosition()));
    }

    // Closes the level's notice by its Play button and lets input come back.
    void CloseNotice() {
        // A failed ASSERT here leaves this helper only; the calling test carries on.
        const std::vector<Booster_UnLock*> notices = ChildPopups<Booster_UnLock>();
        ASSERT_EQ(notices.size(), 1u);
        // Time passes before the tap and again after it, so the final check looks at the board
        // once the notice has had time to go.
        d().advance(1.1);
        d().tapNode(notices[0]->playButton());
        d().advance(1.0);
        WaitForInput();
        EXPECT_TRUE(ChildPopups<Booster_UnLock>().empty());
    }

    bool PointerParked() const {
        // The pointer is put away by moving it far off the board, so the test reads positions and
        // not visibility. Both parts must have moved.
        return board->unlockArrow()->getPositionX() >= 9000.f &&
               board->unlockBubble()->getPositionX() >= 9000.f;
    }

    // The first free tile on the board that is not in the rack.
    int AFreeTile() const {
        const std::vector<int> free = FreeTiles();
        // Tile numbers start at 1, so 0 can stand for "nothing is free"; callers check for a value
        // above 0 before they tap.
        return free.empty() ? 0 : free.back();
    }
};

// One level's notice. The key is the stored flag that limits the notice to one showing, and the
// counter is the stock that a free use must leave untouched.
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
    // The default branch serves ThreeUndo, the fourth booster in the case list. A case with a
    // further code needs its own branch here.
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
    // With no stock at all, the booster can work later only because its use is free.
    Inventory::store(c.counter, 0);
    // The counter is global and outlives the board, so a value left by an earlier test would upset
    // the comparisons with 0 and 1 below.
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
    // The offer check of an ordinary start runs at 1.0 s, so at 1.05 s it would already have been
    // counted.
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
        // A tile takes the name kDone when it leaves the board for the rack, and loses it again
        // when it is returned.
        EXPECT_EQ(board->tileSprite(tile)->getName(), kDone) << "level 6 plays before the pointer";
        WaitForInput();
    }
    EXPECT_TRUE(board->unlockPointerShown());
    EXPECT_EQ(board->unlockBubbleLabel()->getString(), c.text);
    EXPECT_EQ(board->unlockBubble()->getPosition(), c.bubbleAt);
    const eng::Vec2 b = Button()->getPosition();
    // The arrow rests 57 right of and 40 above the button's position, and its bob adds the same
    // amount, 0 to 20, to x and y. An offset of (12, 12) passes at whatever moment it is read,
    // while (12, 8) fails. The 0.01 absorbs float rounding.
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
    // The stock was 0 before the tap, so an unchanged 0 shows that the free use was not charged.
    EXPECT_EQ(Persist::ReadInt(Inventory::key(c.counter)), 0);
    if (c.booster == OfferCode::Undo || c.booster == OfferCode::ThreeUndo) {
        for (int t : rackTiles) {
            if (t > 0) {
                EXPECT_NE(board->tileSprite(t)->getName(), kDone) << "tile " << t;
            }
        }
        // Level 6 had the one tile tapped above and level 10 its three starting tiles, so either
        // undo brings the rack back to empty.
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

// The bubble keeps x at -216, and its y drops by 92 from case to case: 268, 176, 84, -8.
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
        // Test names must be unique within the suite, so each level may appear only once in the
        // list above.
        return "Level" + std::to_string(i.param.level);
    });

TEST_F(GuideTest, LevelTenStartsWithThreeTilesInTheRack) {
    Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, true);
    ASSERT_TRUE(Open(10));
    // No tile is tapped and the notice is not closed: the level itself moves the three tiles into
    // the rack once the entrance is over.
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
        // The two advances bracket the check at 1.0 s: at 0.9 s it must not have run, at 1.05 s it
        // must have.
        d().advance(0.9);
        EXPECT_EQ(GameGlobals::PopupShowCNT, 0);
        d().advance(0.15);
        // Level 12 starts with its own tutorial for the extra slot, so the count stays 0 there.
        EXPECT_EQ(GameGlobals::PopupShowCNT, level == 12 ? 0 : 1);
    }
}

TEST_F(GuideTest, LevelTwelveTeachesTheExtraSlotOnEveryPlay) {
    board_test::MarkAidsShown();
    // Nothing is reset between the two plays, so the second pass shows that no stored flag holds
    // this tutorial back.
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        ASSERT_TRUE(OpenSettled(12));
        // Each pass opens the level anew, so the button has to be fetched again from the current
        // board.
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
        // The same tile is tapped again after the button, which shows that the tutorial refused it
        // here and not the tile's own state.
        TapTile(tile);
        d().advance(0.3);
        EXPECT_NE(board->tileSprite(tile)->getName(), kDone);

        // The button opens the eighth slot at once, with no offer and no video.
        TapButton(button);
        d().advance(0.5);
        // The rack holds seven tiles without the extra slot.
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

// --- the introductions of the special tiles ------------------------------------------------------

namespace {

// What one introduction must look like once it shows. The order of the lifted tiles matters,
// because the rings are expected around the first one.
struct IntroCase {
    int level;
    // Completes the name of the stored flag. It equals the level except for level 61, which uses
    // 66.
    int keyNumber;
    std::vector<int> lifted;  // tiles drawn over the dim (the creature's tile is found at run time)
    eng::Vec2 bubbleAt;
    eng::Vec2 continueAt;
    float labelScale;  // 0: as built
    const char* text;
};

class IntroductionTest : public GuideTest, public ::testing::WithParamInterface<IntroCase> {
  protected:
    std::string Key() const {
        return Persist::Key(Keys::Tile_PlayAreaFirstIndication_d, GetParam().keyNumber);
    }
    // Opens the level and lets its level start step (the creatures' first jump) pass.
    void OpenToTheStartStep() {
        ASSERT_TRUE(Open(GetParam().level));
        // On these two levels the introduction depends on where the creature lands, so it is
        // prepared only after the entrance and that first jump. Elsewhere it is ready as soon as
        // the level is open.
        if (GetParam().level == 111 || GetParam().level == 156) {
            d().advance(board->entranceDelay() + 1.15);
        }
    }
};

TEST_P(IntroductionTest, ShowsAfterTwoSecondsOnceAndTheFirstTouchAfterOnlyCloses) {
    const IntroCase& c = GetParam();
    board_test::MarkAidsShown();
    // Written after MarkAidsShown so that this one flag ends up false, whatever that helper
    // stored.
    Persist::WriteBool(Key(), false);
    OpenToTheStartStep();
    // Zero point for the 2.0 s wait, taken after the start step so that it serves the creature
    // levels too.
    const double prepared = d().now();
    EXPECT_TRUE(Persist::ReadBool(Key())) << "kept as soon as it is prepared";
    EXPECT_FALSE(board->continueButton()->isVisible());
    EXPECT_FALSE(board->introBubble()->isVisible());

    // A touch in the first 2.0 s is an ordinary one: nothing closes, the pieces still come.
    d().advance(1.2);
    d().tap({568, 320});
    // Waits for whatever is left of 2.05 s, however long the tap took. If the clock stands at 1.3
    // s after the tap, this adds 0.75 s.
    d().advance(2.0 - (d().now() - prepared) + 0.05);
    EXPECT_TRUE(board->introBubble()->isVisible());
    EXPECT_EQ(board->introBubble()->getPosition(), c.bubbleAt);
    EXPECT_EQ(board->introBubble()->getPicture(), kSecondBubble);
    EXPECT_EQ(board->introLabel()->getString(), c.text);
    // A scale of 0 in the case means that the label's scale is not checked.
    if (c.labelScale > 0) {
        EXPECT_FLOAT_EQ(board->introLabel()->getScaleX(), c.labelScale);
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(board->ring(i)->isVisible());
    EXPECT_TRUE(board->continueButton()->isVisible());
    EXPECT_TRUE(board->dimBackdrop()->isVisible());
    EXPECT_EQ(board->continueButton()->getPosition(), c.continueAt);
    for (int t : c.lifted) EXPECT_EQ(board->tileSprite(t)->getLocalZOrder(), 4999) << t;
    // The lifted tiles draw over the dim, and the rings circle the first of them.
    const std::vector<eng::Node*> order = board->dimBackdrop()->getParent()->sortedChildren();
    // Gives a node's place in the real drawing order, where a later place is drawn on top. The
    // comparison presumes that both nodes are children of the dim's parent.
    auto drawn = [&](const eng::Node* n) { return std::find(order.begin(), order.end(), n); };
    for (int t : c.lifted) {
        EXPECT_GT(drawn(board->tileSprite(t)), drawn(board->dimBackdrop())) << "tile " << t;
    }
    if (!c.lifted.empty()) {
        EXPECT_EQ(board->ring(0)->getPosition(), TilePOS[size_t(c.lifted[0])]);
    }
    // This level lifts the wild card button and no tile, which is why its lifted list is empty.
    if (c.level == 141) {
        EXPECT_GT(drawn(board->wildCardButton()), drawn(board->dimBackdrop()));
        EXPECT_EQ(board->wildCardButton()->getLocalZOrder(), 4999);
    }
    if (c.level == 111 || c.level == 156) {
        int lifted = 0;
        // The creature's tile differs from run to run, so the test counts the raised tiles and
        // expects exactly one.
        for (int k = 1; k <= board->tileCount(); ++k)
            lifted += board->tileSprite(k)->getLocalZOrder() == 4999 ? 1 : 0;
        EXPECT_EQ(lifted, 1) << "the creature's tile";
    }

    // The first touch after it shows only closes it, even on a free tile.
    d().advance(board->entranceDelay() + 1.5);
    WaitForInput();
    const int tile = AFreeTile();
    const int rackBefore = board->model().rackCount();
    if (tile > 0) TapTile(tile);
    d().advance(0.3);
    EXPECT_FALSE(board->continueButton()->isVisible());
    EXPECT_FALSE(board->dimBackdrop()->isVisible());
    EXPECT_FALSE(board->introBubble()->isVisible());
    // An unchanged rack shows that the touch was used up by closing and did not reach the tile.
    EXPECT_EQ(board->model().rackCount(), rackBefore);
    // Closing hides the dim but leaves the tiles at their raised depth.
    for (int t : c.lifted) EXPECT_EQ(board->tileSprite(t)->getLocalZOrder(), 4999) << t;

    // The replay shows nothing and keeps the key.
    OpenToTheStartStep();
    // Longer than the 2.0 s after which an introduction would have shown.
    d().advance(2.5);
    EXPECT_FALSE(board->continueButton()->isVisible());
    EXPECT_FALSE(board->introBubble()->isVisible());
    EXPECT_TRUE(Persist::ReadBool(Key()));
}

// The expected texts must match the labels exactly, including line breaks and the spaces around
// them.
INSTANTIATE_TEST_SUITE_P(
    Levels, IntroductionTest,
    ::testing::Values(
        IntroCase{
            22, 22, {94}, {108, 213}, {80, -147}, 0, "Break the ICE by moving \nany 3 tiles."},
        IntroCase{32,
                  32,
                  {89, 90},
                  {115, 134},
                  {80, -147},
                  0.85f,
                  "Tile Maker create new tile to clear \nit by removing all the tile it makes!"},
        IntroCase{41,
                  41,
                  {85},
                  {7, 184},
                  {80, -147},
                  0,
                  "Clear the Bomb before \nyou run out of its moves!"},
        IntroCase{61,
                  66,
                  {111},
                  {216, 174},
                  {80, -147},
                  0,
                  "Clean the GRASS by removing \n all adjacent tiles."},
        IntroCase{71,
                  71,
                  {59},
                  {72, 84},
                  {80, -147},
                  0.9f,
                  "Break the chain by removing a \ntile from either left or right of it."},
        IntroCase{81,
                  81,
                  {89, 90, 79},
                  {72, 84},
                  {80, 180},
                  0.9f,
                  "Clear the FOG, before \nit covers more tiles."},
        IntroCase{96,
                  96,
                  {49},
                  {72, -102},
                  {80, 180},
                  0.9f,
                  "Tap on an open CURTAIN \nto clear the tile.."},
        IntroCase{
            111,
            111,
            {},
            {-218, 57},
            {80, -78},
            0.76f,
            "RED BUG will move randomly when you \nmove tiles, blocking the tile it lands on."},
        IntroCase{126,
                  126,
                  {78},
                  {220, 64},
                  {80, -78},
                  0.9f,
                  "MYSTERY BOX - opens only when \nyou have a match available."},
        IntroCase{141,
                  141,
                  {},
                  {-324, 140},
                  {80, -78},
                  0.9f,
                  "WILD CARD - Use this as third tile \nto match any tiles."},
        IntroCase{
            156,
            156,
            {},
            {-16, 237},
            {100, -171},
            0.63f,
            "SHEEP will move randomly when you move tiles,\n blocking the tile it lands on as "
            "well it leaves\n from. Clear the wool with another move."},
        IntroCase{171,
                  171,
                  {111},
                  {151, 189},
                  {157, -133},
                  0.9f,
                  "Unbox the GIFT by moving \nany 3 tiles."}),
    [](const ::testing::TestParamInfo<IntroCase>& i) {
        return "Level" + std::to_string(i.param.level);
    });

// Unlike the introductions above, this one has no dim and no continue button, and it does not
// swallow the first touch: play goes on beneath it.
TEST_F(GuideTest, TheGlueIntroductionPointsUntilTheFirstTileIsInTheRack) {
    board_test::MarkAidsShown();
    const std::string key = Persist::Key(Keys::Tile_PlayAreaFirstIndication_d, 13);
    Persist::WriteBool(key, false);
    ASSERT_TRUE(OpenSettled(13));
    EXPECT_TRUE(Persist::ReadBool(key));
    d().advance(1.0);
    EXPECT_TRUE(board->hand()->isVisible());
    EXPECT_TRUE(board->introBubble()->isVisible());
    EXPECT_EQ(board->introBubble()->getPosition(), (eng::Vec2{186, 253}));
    EXPECT_EQ(board->introLabel()->getString(), "Tiles GLUED moves together.");
    EXPECT_FALSE(board->dimBackdrop()->isVisible());
    EXPECT_FALSE(board->continueButton()->isVisible());
    WaitForInput();
    const int tile = AFreeTile();
    ASSERT_GT(tile, 0);
    TapTile(tile);
    d().advance(0.3);
    // Checked as more than 0 and not as 1, because a glued pair enters the rack as two tiles.
    EXPECT_GT(board->model().rackCount(), 0) << "touches take tiles meanwhile";
    EXPECT_FALSE(board->hand()->isVisible());
    EXPECT_FALSE(board->introBubble()->isVisible());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(board->ring(i)->isVisible());

    // The flag is left as the first play stored it, so this second open must show no bubble.
    ASSERT_TRUE(OpenSettled(13));
    d().advance(1.0);
    EXPECT_FALSE(board->introBubble()->isVisible()) << "once per install";
}

TEST_F(GuideTest, LevelSixtySixShowsNothingOfItsOwn) {
    board_test::MarkAidsShown();
    // Number 66 is the flag that level 61's introduction stores, so the store looks as it would
    // after that level was played.
    Persist::WriteBool(Persist::Key(Keys::Tile_PlayAreaFirstIndication_d, 66), true);
    ASSERT_TRUE(Open(66));
    // Runs past the 2.0 s mark at which an introduction would appear.
    d().advance(2.5);
    EXPECT_FALSE(board->introBubble()->isVisible());
    EXPECT_FALSE(board->continueButton()->isVisible());
}

}  // namespace
