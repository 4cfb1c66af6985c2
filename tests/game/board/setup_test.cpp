// The level set-up: the nodes, tags, depths and opacities the board keeps its state in, the
// rack layout by level, the entrance timing and the booster looks.
#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "game/levels/LevelData.h"
#include "tests/game/board/board_test_support.h"

using board_test::BoardTest;

namespace {

// Adds nothing to BoardTest. Several tests call Open more than once, so they look nodes and tiles
// up again after each Open instead of keeping pointers across it.
class SetupTest : public BoardTest {};

TEST_F(SetupTest, EveryTileHasItsNumberAndOverlaysInTheStatesTheOtherPartsTest) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(Open(33));
    const int n = board->tileCount();
    ASSERT_EQ(n, LevelTileCount(33));
    for (int k = 1; k <= n; ++k) {
        const auto& p = board->parts(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(p.tile->getTag(), k);
        EXPECT_EQ(p.tile->getLocalZOrder(), k);
        EXPECT_EQ(p.tile->getName(), "");
        EXPECT_EQ(p.tile->getParent(), board->boardNode());
        EXPECT_EQ(p.tile->getOpacity(), 255);
        // The tile's own tag is pinned to its number, while the icon's tag is only held to the
        // range 1 to 23.
        EXPECT_GE(p.icon->getTag(), 1);
        EXPECT_LE(p.icon->getTag(), 23);
        EXPECT_EQ(p.black->getOpacity(), 150);
        EXPECT_EQ(p.black->getLocalZOrder(), 3);
        EXPECT_TRUE(p.black->isVisible()) << "every tile starts blocked until the rule runs";
        // Opacity and visibility are checked as separate states: mystery and fog are visible at
        // opacity 0, while the curtain has full opacity but is hidden. Testing one property alone
        // would misread these overlays.
        EXPECT_EQ(p.mystery->getOpacity(), 0);
        EXPECT_TRUE(p.mystery->isVisible());
        EXPECT_EQ(p.fog->getOpacity(), 0);
        EXPECT_TRUE(p.fog->isVisible());
        EXPECT_EQ(p.curtain->getOpacity(), 255);
        EXPECT_FALSE(p.curtain->isVisible());
        EXPECT_EQ(p.magnetHighlight->getLocalZOrder(), -1);
        EXPECT_EQ(p.probeA->getParent(), board->boardNode());
        EXPECT_GE(p.probeA->getPositionX(), 9000.f) << "probes are parked until the start step";
        EXPECT_EQ(p.makerCount->getParent(), p.makerBadge);
        EXPECT_EQ(p.bombCounter->getParent(), p.bomb);
        EXPECT_EQ(p.fogHaze->getOpacity(), 90);
        EXPECT_FALSE(p.rackSparkle->isActive());
        // The glue icon stands at the middle of the right edge.
        const auto box = p.tile->getContentSize();
        // Tiles whose marker is named "Gum" are left out. For the others a box of 100 by 120, say,
        // puts the icon at (100, 60).
        if (p.glueMarker->getName() != "Gum") {
            EXPECT_EQ(p.glueIcon->getPosition(), (eng::Vec2{box.width, box.height / 2}));
        }
    }
}

TEST_F(SetupTest, RackSlotsPanelAndExtraSlotByLevel) {
    board_test::MarkAidsShown();
    struct Case {
        int level;
        const char* panel;
        float slot1, slot10;
        bool extraShown;
        eng::Vec2 extraAt;
        const char* extraPicture;  // level 12's extra-slot tutorial highlights the button
    };
    // Levels 11 and 12 stand on either side of the layout change, and 40 shows the later layout
    // without the tutorial picture. Slots are 58 apart, so slot 10 lies 9 * 58 = 522 below slot 1:
    // 220 gives -302 and 250 gives -272.
    for (const Case& c :
         {Case{11, "CPA_PA_Panel_1_1.png", 220, -302, false, {-404, -160}, "PA_Panel_WatchAd.png"},
          Case{12, "CPA_PA_Panel_1_2.png", 250, -272, true, {-412, -156}, "PA_Panel_WatchAd2.png"},
          Case{
              40, "CPA_PA_Panel_1_2.png", 250, -272, true, {-412, -156}, "PA_Panel_WatchAd.png"}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(Open(c.level));
        EXPECT_EQ(board->rackSlotPosition(1), (eng::Vec2{-407, c.slot1}));
        EXPECT_EQ(board->rackSlotPosition(10), (eng::Vec2{-407, c.slot10}));
        EXPECT_FLOAT_EQ(board->rackSlotPosition(1).y - board->rackSlotPosition(2).y, 58.f);
        eng::Sprite* panel = nullptr;
        eng::Sprite* extra = nullptr;
        for (eng::Node* n : board->boardNode()->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            if (!s) continue;
            // The panel is matched by prefix, so a wrong panel is still found and fails on its
            // name below. The extra slot is matched by its exact picture, so a wrong one leaves
            // `extra` null and the assertion stops the test.
            if (s->getPicture().rfind("CPA_PA_Panel_", 0) == 0) panel = s;
            if (s->getPicture() == c.extraPicture) extra = s;
        }
        ASSERT_TRUE(panel && extra);
        EXPECT_EQ(panel->getPicture(), c.panel);
        EXPECT_EQ(panel->getPosition(), (eng::Vec2{-407, 49}));
        EXPECT_EQ(extra->isVisible(), c.extraShown);
        EXPECT_EQ(extra->getPosition(), c.extraAt);
        // Showing the extra-slot button does not widen the rack: capacity is 7 in all three cases,
        // though positions are defined up to slot 10.
        EXPECT_EQ(board->rackCapacity(), 7);
    }
}

TEST_F(SetupTest, LevelsOneAndTwelveStartWithoutFlyInAndFreeTilesAtOnce) {
    board_test::MarkAidsShown();
    for (int level : {1, 12}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Open(level));
        // With a zero delay the test does not advance the clock before its checks: tiles and
        // probes must already be on their home points, and some tile must be free.
        EXPECT_EQ(board->entranceDelay(), 0.f);
        EXPECT_FALSE(FreeTiles().empty());
        for (int k = 1; k <= board->tileCount(); ++k) {
            EXPECT_EQ(board->tileSprite(k)->getPosition(), TilePOS[size_t(k)]);
            EXPECT_EQ(board->parts(k).probeA->getPosition(), TilePOS[size_t(k)]);
        }
    }
}

TEST_F(SetupTest, FlyInLevelKeepsEveryTileBlockedUntilTheRuleFirstRuns) {
    board_test::MarkAidsShown();
    ASSERT_TRUE(Open(2));
    const float delay = board->entranceDelay();
    // For example, 50 tiles give 0.5 + 0.5 = 1.0 s.
    EXPECT_NEAR(delay, 0.5f + 0.01f * float(board->tileCount()), 1e-4f);
    // Tiles start 900 units off their home points and fly in.
    bool offHome = false;
    for (int k = 1; k <= board->tileCount(); ++k) {
        eng::Vec2 d = board->tileSprite(k)->getPosition() - TilePOS[size_t(k)];
        // A tile counts as off home only at exactly 900 above or 900 to the right, and one such
        // tile is enough.
        offHome = offHome || d == eng::Vec2{0, 900} || d == eng::Vec2{900, 0};
    }
    EXPECT_TRUE(offHome);
    // Touches are on after 1.0 s, yet taps on every tile until just before D + 1.0 s take
    // nothing.
    d().advance(1.05);
    // Input must be on here, or the taps below would take nothing for the wrong reason.
    ASSERT_TRUE(driver->inputOn());
    // The limit is compared with the clock's absolute reading, not with time since Open. The loop
    // has no step of its own and relies on TapTile to move the clock on.
    while (d().now() < delay + 1.0 - 0.05) {
        // Every third tile is tried, from the highest number down: 50, 47, 44 and so on. The pass
        // stops once a tap turns input off.
        for (int k = board->tileCount(); k >= 1; k -= 3) {
            TapTile(k);
            if (!driver->inputOn()) break;
        }
        ASSERT_EQ(DoneCount(), 0) << "a tile was taken at " << d().now();
    }
    // The loop ends no earlier than delay + 0.95 s, so this passes delay + 1.0 s, when the rule
    // first runs.
    d().advance(0.1);
    for (int k = 1; k <= board->tileCount(); ++k) {
        EXPECT_EQ(board->tileSprite(k)->getPosition(), TilePOS[size_t(k)]) << k;
    }
    ASSERT_FALSE(FreeTiles().empty());
    // A tap that now succeeds shows that the earlier ones failed because the tiles were blocked,
    // not because they missed.
    TapTile(FreeTiles().back());
    EXPECT_EQ(DoneCount(), 1);
}

TEST_F(SetupTest, LargestLevelLandsEveryTileBeforeTheFreeRuleRuns) {
    // The free rule's first run must see every tile at rest: a tile still flying would block
    // nothing and leave the tiles under it takeable.
    board_test::MarkAidsShown();
    int largest = 1;
    for (int level = 1; level <= 300; ++level) {
        // The strict comparison keeps the lowest level number when several share the largest
        // count.
        if (LevelTileCount(level) > LevelTileCount(largest)) largest = level;
    }
    for (int level : {largest, 2, 3, 4, 5, 14, 27}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Open(level));
        // Two frames at 60 per second are added so that the rule's first run is over.
        d().advance(board->entranceDelay() + 1.0 + 2.0 / 60.0);
        for (int k = 1; k <= board->tileCount(); ++k) {
            // With all tiles at rest the blocked set equals a fresh run of the rule.
            EXPECT_EQ(board->tileSprite(k)->getNumberOfRunningActions(), 0u) << k;
        }
        // Holds the result of the rule's own first run, with tile k at index k - 1. It must be
        // filled before HideBlackImages runs the rule again, or the comparison would prove
        // nothing.
        std::vector<bool> before;
        for (int k = 1; k <= board->tileCount(); ++k) before.push_back(board->isFree(k));
        board->HideBlackImages();
        for (int k = 1; k <= board->tileCount(); ++k) EXPECT_EQ(board->isFree(k), before[k - 1]);
    }
}

TEST_F(SetupTest, BoosterLooksFollowTheirUnlockKeys) {
    // Fresh install: every booster locked.
    ASSERT_TRUE(Open(3));
    // Captures by reference, so after the second Open it searches the new board. It returns the
    // first sprite whose picture starts with the prefix, or null.
    auto button = [&](const char* prefix) -> eng::Sprite* {
        for (eng::Node* n : board->boardNode()->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            if (s && s->getPicture().rfind(prefix, 0) == 0) return s;
        }
        return nullptr;
    };
    for (const char* b : {"CPA_PA_Undo_", "CPA_PA_Shuffle_", "CPA_PA_Hint_", "CPA_PA_ThreeUndo_"}) {
        eng::Sprite* s = button(b);
        ASSERT_TRUE(s) << b;
        EXPECT_EQ(s->getPicture(), std::string(b) + "3.png");
        // 254 and 255 look alike on screen, but the exact value tells a locked booster from an
        // unlocked one.
        EXPECT_EQ(s->getOpacity(), 254);
    }
    // Unlocked: usable look, count shown.
    Persist::WriteBool(Keys::UndoUnLock, true);
    Persist::WriteInt(Keys::TotalUndo, 4);
    // Opened again after the writes so that set-up reads the new values.
    ASSERT_TRUE(Open(3));
    eng::Sprite* undo = button("CPA_PA_Undo_");
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->getPicture(), "CPA_PA_Undo_1.png");
    EXPECT_EQ(undo->getOpacity(), 255);
    eng::Label* count = nullptr;
    for (eng::Node* c : undo->getChildren()) {
        if (auto* l = dynamic_cast<eng::Label*>(c)) count = l;
    }
    ASSERT_TRUE(count);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->getString(), "4");
    EXPECT_EQ(count->getPosition(), (eng::Vec2{85, 82}));
}

TEST_F(SetupTest, SetupWritesItsKeysAndAsksTheHost) {
    // Confirms the key starts at 0, so the 1 read below must come from set-up.
    ASSERT_EQ(Persist::ReadInt(Keys::PAFirstTimeOpen), 0);
    ASSERT_TRUE(Open(2));
    EXPECT_TRUE(GameGlobals::isPlayAreaOpen);
    EXPECT_EQ(Persist::ReadInt(Keys::PAFirstTimeOpen), 1);
    EXPECT_EQ(th->count("MultitouchDisable"), 1);
    EXPECT_EQ(th->count("hideBanner"), 1);
    EXPECT_EQ(d().scenes().back(), "Tile_PlayArea");
}

TEST_F(SetupTest, CorruptStoredThemeFallsBackToTheFirstTheme) {
    // Must be stored before Open, which reads it. The checks then cover the theme in memory, the
    // icon picture and the log, not the stored value.
    Persist::WriteInt(Keys::SelectedTheme, 7);
    ASSERT_TRUE(Open(2));
    EXPECT_EQ(GameGlobals::SelectedTheme, 1);
    EXPECT_EQ(board->parts(1).icon->getPicture().rfind("CPA_PA_Icon_1_", 0), 0u);
    EXPECT_TRUE(d().logContains("theme"));
}

}  // namespace
