// The mini-game board played through taps: the level a stage builds, the fly-in and the tilt,
// picking top-most first by drawn pixels, match and mismatch, the clock and its time-out, the
// last match that wins, the stage flow with its progress, the first-play tutorial, the back
// button and damaged keys.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/ProgressBar.h"
#include "engine/run/Director.h"
#include "game/areas/PlayArea_1.h"
#include "game/frame/Stamps.h"
#include "game/minigame/MiniGameLevels.h"
#include "game/minigame/MiniGame_GiftOpen.h"
#include "game/minigame/MiniGame_LevelFailed.h"
#include "minigame_test_support.h"

namespace {

using minigame_test::MiniGameTest;
using Step = MiniGame_PlayArea::TutorialStep;

class BoardTest : public MiniGameTest {
  protected:
    void SetStage(int stage, int stageLevel) {
        Persist::WriteInt(Keys::MG_LevelNO, stage);
        Persist::WriteInt(Keys::MG_Level_Open, stageLevel);
    }
    // Area 1 with its daily challenge button in sight: level 16 open and today's daily reward
    // taken, so the reward doesn't open over the area and take the tap.
    PlayArea_1* OpenAreaWithTheChallenge() {
        Persist::WriteInt(Keys::Level_Open, 16);
        Persist::WriteBool(Keys::DailyRewardFirstTime, true);
        Persist::WriteInt(Keys::DailyRewardDate, 10);
        d().run(PlayArea_1::createScene());
        d().advance(1.1);
        return d().findOf<PlayArea_1>();
    }
    // Runs the clock of a level that starts at 1:30 (and ticks from 1.0 s on) down to `left`
    // seconds.
    void RunClockDownTo(int left) { AdvanceTo(1.0 + (89 - left) + 0.01); }
};

TEST_F(BoardTest, EachStageBuildsItsLevel) {
    struct Case {
        int stage, stageLevel, level, tiles;
        const char* clockAfterOneTick;
        float progress;
    };
    const Case cases[] = {
        {1, 1, 1, 60, "01:29", 0},
        {1, 2, 2, 66, "01:29", 50},
        {2, 1, 3, 72, "01:29", 0},
        {2, 2, 4, 78, "01:29", 50},
        {3, 1, 5, 84, "01:59", 0},
        {3, 2, 6, 90, "01:59", 50},
        {4, 1, 7, 96, "02:29", 0},
        {4, 2, 8, 102, "02:29", 50},
        // A damaged stage: the stage level is the level, the bar starts empty.
        {6, 4, 4, 78, "01:29", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " level " << c.stageLevel);
        SetStage(c.stage, c.stageLevel);
        MiniGame_PlayArea* board = OpenBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(th->count("MultitouchDisable"), 1);
        th->clearCalls();
        EXPECT_EQ(board->levelIndex(), c.level);
        EXPECT_EQ(board->tileCount(), c.tiles);
        EXPECT_EQ(board->pairLabel()->getString(), "0/" + std::to_string(c.tiles / 2));
        EXPECT_EQ(board->clockLabel()->getString(), "00:00");
        EXPECT_FLOAT_EQ(board->progressBar()->getPercentage(), c.progress);
        EXPECT_EQ(board->coinLabel()->getString(), "650");
        // Every tile goes to a layout point of its own, and pictures come in pairs 1, 1, 2, 2...
        std::set<int> points;
        for (int k = 1; k <= c.tiles; ++k) {
            points.insert(board->pointOf(k));
            const int picture = ((k - 1) / 2) % 42 + 1;
            EXPECT_EQ(board->tileBox(k)->getTag(), picture);
            EXPECT_EQ(board->tilePicture(k)->getPicture(),
                      "MG_PA_Tile_No_" + std::to_string(picture) + ".png");
            EXPECT_EQ(board->tileBox(k)->getPicture(), "MG_PA_Tile_Box.png");
        }
        EXPECT_EQ(points.size(), static_cast<size_t>(c.tiles));
        EXPECT_EQ(*points.begin(), 1);
        EXPECT_EQ(*points.rbegin(), c.tiles);
        d().advance(1.01);
        EXPECT_EQ(board->clockLabel()->getString(), c.clockAfterOneTick);
    }
}

TEST_F(BoardTest, TilesFlyInLastFirstAndLandTiltedOnTheirPoints) {
    MiniGame_PlayArea* board = OpenBoard();
    const int n = board->tileCount();
    // Waiting at the start: even tiles on the left, odd ones on the right, each tilted.
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(board->tileBox(k)->getPosition(),
                  k % 2 == 0 ? eng::Vec2(-378, 260) : eng::Vec2(350, 260));
        const float tilt = board->tileBox(k)->getRotation();
        EXPECT_GE(tilt, -10.f);
        EXPECT_LE(tilt, 10.f);
        EXPECT_EQ(tilt, static_cast<float>(static_cast<int>(tilt)));
    }
    // Tile 60 starts at 0.5 s and tile 1 lands last, at 2.18 s.
    AdvanceTo(1.02);
    EXPECT_NE(board->tileBox(n)->getPosition(), eng::Vec2(350, 260));
    AdvanceTo(2.1);
    EXPECT_NE(board->tileBox(1)->getPosition(), eng::Vec2(350, 260));
    AdvanceTo(2.3);
    for (int k = 1; k <= n; ++k) {
        const eng::Vec2 p = board->tileBox(k)->getPosition();
        const eng::Vec2 at = MiniGameLevels::Find(1)->points[size_t(board->pointOf(k) - 1)];
        EXPECT_NEAR(p.x, at.x, 0.01f) << k;
        EXPECT_NEAR(p.y, at.y, 0.01f) << k;
    }
    // The fly-in sound repeats from 0.6 s until just after the last tile started (1.72 s).
    const int sounds = Sounds("TileMoveSound.mp3");
    EXPECT_GE(sounds, 11);
    EXPECT_LE(sounds, 12);
}

TEST_F(BoardTest, ATapOnATransparentCornerOfATiltedTilePicksTheTileBeneath) {
    MiniGame_PlayArea* board = OpenLandedBoard();
    const int n = board->tileCount();
    // The top tile tilted over an upright one, the tile between them out of the way.
    eng::Sprite* top = board->tileBox(n);
    eng::Sprite* beneath = board->tileBox(n - 2);
    ASSERT_NE(top->getTag(), beneath->getTag());
    board->tileBox(n - 1)->setPosition(-300, -150);
    top->setPosition(100, 0);
    top->setRotation(10);
    beneath->setPosition(100, 0);
    beneath->setRotation(0);
    // A point inside the top tile's box where it draws nothing, over the tile beneath.
    std::optional<eng::Vec2> corner;
    const eng::Rect bb = top->getBoundingBox();
    for (float y = bb.minY() + 1; y < bb.maxY() && !corner; y += 1) {
        for (float x = bb.minX() + 1; x < bb.maxX() && !corner; x += 1) {
            const eng::Vec2 p{x, y};
            if (PixelCollision2::getInstance()->collidesWithPoint(top, p)) continue;
            if (TopAt(board, p) == n - 2 && TopAt(board, {x + 1, y}) == n - 2 &&
                TopAt(board, {x, y + 1}) == n - 2 && TopAt(board, {x - 1, y}) == n - 2)
                corner = p;
        }
    }
    ASSERT_TRUE(corner.has_value());
    EXPECT_TRUE(bb.containsPoint(*corner));
    TapPlay(board, *corner);
    EXPECT_EQ(board->selectedCount(), 1);
    EXPECT_EQ(board->firstPick(), n - 2);
    EXPECT_EQ(beneath->getName(), "Done");
    EXPECT_EQ(top->getName(), "");
    // A tap on the drawn top tile picks it.
    TapPlay(board, {100, 0});
    EXPECT_EQ(board->firstPick(), n);
    EXPECT_EQ(Sounds("Bubble_pop.mp3"), 2);
}

TEST_F(BoardTest, AMatchFliesTogetherAndItsStarCountsThePair) {
    MiniGame_PlayArea* board = OpenLandedBoard();
    const int n = board->tileCount();
    ASSERT_TRUE(TapTile(board, n));
    eng::Sprite* a = board->tileBox(n);
    EXPECT_EQ(a->getPicture(), "MG_PA_Tile_Box2.png");
    EXPECT_EQ(a->getName(), "Done");
    EXPECT_NE(a->getActionByTag(MiniGame_PlayArea::kTurnTag), nullptr);
    // The selected tile lets taps through to the one beneath: its partner, wherever it lies.
    ASSERT_TRUE(ExposedPoint(board, n - 1, n));
    TapPlay(board, *ExposedPoint(board, n - 1, n));
    EXPECT_EQ(board->selectedCount(), 0);
    EXPECT_EQ(a->getLocalZOrder(), 100);
    d().advance(0.45);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(board->tileBox(n - 1)->isVisible());
    EXPECT_EQ(board->pairLabel()->getString(), "0/30");
    d().advance(1.0);
    EXPECT_EQ(board->pairLabel()->getString(), "01/30");
    EXPECT_EQ(Sounds("star_pick_up.mp3"), 1);
    EXPECT_EQ(d().find("MoveStar"), nullptr);
    // Nine pairs read 09/30, ten 10/30.
    PlayPairs(board, 8);
    d().advance(1.5);
    EXPECT_EQ(board->pairLabel()->getString(), "09/30");
    PlayPairs(board, 1);
    d().advance(1.5);
    EXPECT_EQ(board->pairLabel()->getString(), "10/30");
}

TEST_F(BoardTest, AMismatchReleasesTheFirstPickAndLetsAFlyingTileLand) {
    MiniGame_PlayArea* board = OpenBoard(1.05);
    const int n = board->tileCount();
    // Tiles still waiting to fly lie at the start points: pick the top one on the right.
    TapPlay(board, {350, 260});
    const int flying = board->firstPick();
    ASSERT_GT(flying, 0);
    const eng::Vec2 point = MiniGameLevels::Find(1)->points[size_t(board->pointOf(flying) - 1)];
    ASSERT_NE(board->tileBox(flying)->getPosition(), point);
    ASSERT_NE(board->tileBox(flying)->getTag(), board->tileBox(n)->getTag());
    ASSERT_TRUE(TapTile(board, n));
    eng::Sprite* released = board->tileBox(flying);
    EXPECT_EQ(released->getName(), "unDone");
    EXPECT_EQ(released->getPicture(), "MG_PA_Tile_Box.png");
    EXPECT_EQ(released->getRotation(), 0.f) << "upright, not tilted again";
    EXPECT_EQ(released->getActionByTag(MiniGame_PlayArea::kTurnTag), nullptr);
    EXPECT_EQ(board->selectedCount(), 1);
    EXPECT_EQ(board->firstPick(), n);
    EXPECT_EQ(board->tileBox(n)->getName(), "Done");
    // The released tile still lands on its point and can be picked again.
    AdvanceTo(3.0);
    EXPECT_NEAR(released->getPositionX(), point.x, 0.01f);
    EXPECT_NEAR(released->getPositionY(), point.y, 0.01f);
    EXPECT_EQ(released->getRotation(), 0.f);
}

TEST_F(BoardTest, TheClockWarnsRunsOutAndOffersMoreTime) {
    MiniGame_PlayArea* board = OpenLandedBoard();
    RunClockDownTo(16);
    EXPECT_EQ(board->clockLabel()->getString(), "00:16");
    EXPECT_FALSE(board->redBorder()->isVisible());
    RunClockDownTo(15);
    EXPECT_EQ(board->clockLabel()->getString(), "00:15");
    EXPECT_TRUE(board->redBorder()->isVisible());
    RunClockDownTo(0);
    EXPECT_EQ(board->clockLabel()->getString(), "00:00");
    EXPECT_FALSE(board->clockRunning());
    // The board stays live for a second: a tap still selects.
    d().advance(0.5);
    EXPECT_EQ(d().findOf<MiniGame_LevelFailed>(), nullptr);
    ASSERT_TRUE(TapTile(board, board->tileCount()));
    EXPECT_EQ(board->selectedCount(), 1);
    d().advance(0.55);
    EXPECT_NE(d().findOf<MiniGame_LevelFailed>(), nullptr);
    d().advance(5.0);
    EXPECT_EQ(board->clockLabel()->getString(), "00:00") << "the clock never counts below zero";
}

TEST_F(BoardTest, TheLastMatchAtOneSecondLeftWins) {
    MiniGame_PlayArea* board = OpenLandedBoard();
    PlayPairs(board, board->pairs() - 1);
    RunClockDownTo(1);
    ASSERT_EQ(board->clockLabel()->getString(), "00:01");
    EXPECT_EQ(PlayPairs(board), 1);
    EXPECT_TRUE(board->finished());
    EXPECT_FALSE(board->clockRunning());
    // The second that would have read 00:00 passes, then the star lands: no time-out, no cost.
    d().advance(1.5);
    EXPECT_EQ(board->clockLabel()->getString(), "00:01");
    EXPECT_EQ(board->pairLabel()->getString(), "30/30");
    d().advance(1.0);
    EXPECT_EQ(d().findOf<MiniGame_LevelFailed>(), nullptr);
    EXPECT_FLOAT_EQ(board->progressBar()->getPercentage(), 50);
    EXPECT_EQ(Int("Total_Coin"), 650);
    // 2.0 s after the star the next board fades in.
    d().advance(1.1);
    EXPECT_EQ(Int(Keys::MG_Level_Open), 2);
    EXPECT_EQ(d().findOf<MiniGame_LevelFailed>(), nullptr);
    d().advance(0.6);
    MiniGame_PlayArea* next = Board();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, board);
    EXPECT_EQ(next->levelIndex(), 2);
}

TEST_F(BoardTest, AWholeStagePlayedThroughTaps) {
    Persist::WriteInt("Total_Diamond", 0);
    Persist::WriteInt("Total_Coin", 0);
    Inventory::reloadAll();
    MiniGame_PlayArea* board = OpenLandedBoard();
    EXPECT_EQ(board->levelIndex(), 1);
    EXPECT_EQ(PlayPairs(board), 30);
    EXPECT_TRUE(board->finished());
    // Stars land 1.4 s after the last match; the bar fills to half in 1.0 s.
    d().advance(1.45);
    EXPECT_EQ(board->pairLabel()->getString(), "30/30");
    d().advance(1.0);
    EXPECT_FLOAT_EQ(board->progressBar()->getPercentage(), 50);
    // Stored at the winning match, not when the board moves on.
    EXPECT_EQ(Int(Keys::MG_Level_Open), 2);
    d().advance(1.1);
    EXPECT_EQ(Int(Keys::MG_Level_Open), 2);
    EXPECT_EQ(Int(Keys::MG_LevelNO), 1);
    ASSERT_TRUE(driver->stepUntil([&] { return Board() && Board() != board; }, 1.0));

    // Stage level 2: level 2, the bar from half full, no tutorial.
    ForgetPairs();
    board = Board();
    opened_ = d().now();
    AdvanceTo(board->flyInDelay() + 0.6);
    EXPECT_EQ(board->levelIndex(), 2);
    EXPECT_FLOAT_EQ(board->progressStart(), 50);
    EXPECT_TRUE(board->clockRunning());
    EXPECT_EQ(PlayPairs(board), 33);
    // The stage's advance and its reward are stored at the match that wins.
    EXPECT_EQ(Int(Keys::MG_Level_Open), 1);
    EXPECT_EQ(Int(Keys::MG_LevelNO), 2);
    EXPECT_EQ(Int("Total_Coin"), 400);
    d().advance(1.45 + 1.0);
    EXPECT_FLOAT_EQ(board->progressBar()->getPercentage(), 100);
    EXPECT_EQ(d().findOf<MiniGame_GiftOpen>(), nullptr);
    d().advance(1.1);
    // The stage moves on, the cooldown starts and the reward is paid with it.
    EXPECT_EQ(Int(Keys::MG_Level_Open), 1);
    EXPECT_EQ(Int(Keys::MG_LevelNO), 2);
    const DayTimeStamp stamp = DayTimeStamp::Read(Keys::CoinStamp);
    EXPECT_EQ(stamp.day, 10);
    EXPECT_EQ(stamp.hours, 12);
    EXPECT_TRUE(StampAge(Keys::CoinStamp, kCoinCooldownPeriod).running);
    EXPECT_EQ(Int("Total_Coin"), 400);
    EXPECT_EQ(Int("Total_Diamond"), 25);
    MiniGame_GiftOpen* gift = d().findOf<MiniGame_GiftOpen>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getParent(), board);
    EXPECT_EQ(gift->getLocalZOrder(), 1000);
    EXPECT_FALSE(board->smallGift()->isVisible());
    EXPECT_EQ(gift->coinLabel()->getString(), "0");
    EXPECT_EQ(gift->diamondLabel()->getString(), "0");

    // The claim flies the icons to the panels, then the area.
    d().advance(4.7);
    d().tapNode(gift->claimButton());
    d().advance(1.25);
    EXPECT_EQ(gift->coinLabel()->getString(), "400");
    EXPECT_EQ(gift->diamondLabel()->getString(), "25");
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 2.5));
    EXPECT_EQ(Int("Total_Coin"), 400) << "paid once";
    EXPECT_EQ(Int("Total_Diamond"), 25);
}

TEST_F(BoardTest, TheFourthStageLeadsBackToTheFirst) {
    SetStage(4, 2);
    MiniGame_PlayArea* board = OpenLandedBoard();
    EXPECT_EQ(board->levelIndex(), 8);
    // Picture 9 lies on tiles 17, 18, 101 and 102: any two match, and the other two still do.
    for (int k : {17, 18, 101, 102}) EXPECT_EQ(board->tileBox(k)->getTag(), 9);
    board->tileBox(18)->setPosition(-430, 225);  // a corner no other tile reaches
    ASSERT_TRUE(TapTile(board, 102));
    ASSERT_TRUE(TapTile(board, 18));
    EXPECT_EQ(board->selectedCount(), 0);
    board->tileBox(17)->setPosition(430, -215);
    ASSERT_TRUE(TapTile(board, 101));
    ASSERT_TRUE(TapTile(board, 17));
    EXPECT_EQ(board->selectedCount(), 0);
    matched_.insert({17, 18, 101, 102});
    EXPECT_EQ(PlayPairs(board), 49);
    d().advance(1.45 + 2.1);
    EXPECT_EQ(Int(Keys::MG_LevelNO), 1);
    EXPECT_EQ(Int(Keys::MG_Level_Open), 1);
    EXPECT_NE(d().findOf<MiniGame_GiftOpen>(), nullptr);
}

TEST_F(BoardTest, LeavingRightAfterTheLastMatchKeepsTheStage) {
    struct Case {
        int stageLevel;
        int levelOpenAfter, stageAfter, coinsAfter;
    };
    for (const Case& c : std::vector<Case>{{1, 2, 1, 650}, {2, 1, 2, 1050}}) {
        SCOPED_TRACE(c.stageLevel);
        Launch({});
        GameGlobals::SelectedLevelScreen = 1;
        Persist::WriteBool(Keys::FirstTimeIndiMGZQ, true);
        SetStage(1, c.stageLevel);
        ForgetPairs();
        MiniGame_PlayArea* board = OpenLandedBoard();
        PlayPairs(board);
        ASSERT_TRUE(board->finished());
        d().tapNode(board->backButton());
        ASSERT_TRUE(driver->stepUntilScene("PlayArea_1", 1.5));
        EXPECT_EQ(Int(Keys::MG_Level_Open), c.levelOpenAfter);
        EXPECT_EQ(Int(Keys::MG_LevelNO), c.stageAfter);
        EXPECT_EQ(Int("Total_Coin"), c.coinsAfter);
        d().advance(3.0);
        EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    }
}

TEST_F(BoardTest, TheTutorialTakesNoEarlyTapsAndThenTilesOneAndTwo) {
    Persist::WriteBool(Keys::FirstTimeIndiMGZQ, false);
    MiniGame_PlayArea* board = OpenBoard();
    const double start = board->flyInDelay() + 0.6;  // 2.3 s
    // Before the tutorial starts nothing is picked: tiles flying in, then landed (tile 1 lands
    // at 2.18 s).
    for (double t : {1.5, 2.2}) {
        AdvanceTo(t);
        for (int k : {1, 2, board->tileCount()}) {
            TapPlay(board, board->tileBox(k)->getPosition());
            EXPECT_EQ(board->selectedCount(), 0) << k << " at " << t;
        }
    }
    EXPECT_EQ(board->tileBox(1)->getName(), "");
    EXPECT_EQ(board->tileBox(2)->getName(), "");
    EXPECT_EQ(board->clockLabel()->getString(), "00:00");
    AdvanceTo(start + 0.05);
    EXPECT_TRUE(board->tutorialActive());
    EXPECT_EQ(board->tutorialStep(), Step::TapTile1);
    EXPECT_TRUE(board->tutorialDim()->isVisible());
    EXPECT_TRUE(board->tutorialHand()->isVisible());
    EXPECT_EQ(board->tutorialHand()->getPosition(),
              board->tileBox(1)->getPosition() + eng::Vec2(40, -60));
    EXPECT_EQ(board->tileBox(1)->getLocalZOrder(), 10);
    EXPECT_EQ(board->tileBox(2)->getPicture(), "MG_PA_Tile_Box2.png");
    // Only tile 1, then only tile 2.
    TapPlay(board, board->tileBox(2)->getPosition());
    TapPlay(board, board->tileBox(board->tileCount())->getPosition());
    EXPECT_EQ(board->selectedCount(), 0);
    TapPlay(board, board->tileBox(1)->getPosition());
    EXPECT_EQ(board->tutorialStep(), Step::TapTile2);
    EXPECT_EQ(board->firstPick(), 1);
    EXPECT_FALSE(Persist::ReadBool(Keys::FirstTimeIndiMGZQ));
    EXPECT_FALSE(board->clockRunning());
    TapPlay(board, board->tileBox(2)->getPosition());
    EXPECT_EQ(board->tutorialStep(), Step::Done);
    EXPECT_FALSE(board->tutorialActive());
    EXPECT_TRUE(Persist::ReadBool(Keys::FirstTimeIndiMGZQ));
    EXPECT_EQ(board->selectedCount(), 0) << "tiles 1 and 2 matched";
    EXPECT_FALSE(board->tutorialHand()->isVisible());
    EXPECT_GE(board->tutorialHand()->getPositionX(), 9000);
    EXPECT_TRUE(board->clockRunning());
    d().advance(1.0);
    EXPECT_EQ(board->clockLabel()->getString(), "01:29");
    d().advance(1.0);
    EXPECT_EQ(board->pairLabel()->getString(), "01/30");
}

TEST_F(BoardTest, TheBackButtonLeavesAtAnyTimeAfterTheFirstSecond) {
    Persist::WriteBool(Keys::FirstTimeIndiMGZQ, false);
    MiniGame_PlayArea* board = OpenBoard(0.5);
    d().tapNode(board->backButton());
    d().back();
    d().advance(0.4);
    EXPECT_EQ(driver->sceneName(), "MiniGame_PlayArea") << "input is off for the first second";
    AdvanceTo(1.2);  // tiles still flying in
    d().tapNode(board->backButton());
    EXPECT_EQ(Sounds("tap button.mp3"), 1);
    EXPECT_FALSE(eng::Director::instance().getEventDispatcher().isEnabled());
    EXPECT_TRUE(driver->stepUntilScene("PlayArea_1", 1.0));
    EXPECT_FALSE(Persist::ReadBool(Keys::FirstTimeIndiMGZQ)) << "the tutorial comes again";
    EXPECT_EQ(Int(Keys::MG_Level_Open), 1);
}

TEST_F(BoardTest, AHandEditedLevelKeyPlaysTheFirstLevel) {
    struct Case {
        int stage, stageLevel;
    };
    for (const Case& c : std::vector<Case>{{7, 12}, {0, 0}, {-3, 9}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " level " << c.stageLevel);
        Launch({});
        SetStage(c.stage, c.stageLevel);
        MiniGame_PlayArea* board = OpenBoard();
        EXPECT_TRUE(d().logContains("is none of 1..4; playing level 1"));
        EXPECT_EQ(board->levelIndex(), 1);
        EXPECT_EQ(board->tileCount(), 60);
        // The tutorial runs on its two tiles, the clock from 1:30 down.
        AdvanceTo(board->flyInDelay() + 0.65);
        ASSERT_TRUE(board->tutorialActive());
        TapPlay(board, board->tileBox(1)->getPosition());
        TapPlay(board, board->tileBox(2)->getPosition());
        EXPECT_EQ(board->tutorialStep(), Step::Done);
        d().advance(1.0);
        EXPECT_EQ(board->clockLabel()->getString(), "01:29");
        // The damaged keys are stored as the level played: stage 1, its first level.
        EXPECT_EQ(Int(Keys::MG_LevelNO), 1);
        EXPECT_EQ(Int(Keys::MG_Level_Open), 1);
    }
}

// An edited stage from the area's challenge button on: the board plays the level the keys name
// (the stage level itself, or level 1), stores the stage of that level, and finishing it moves
// the mini game on as from any other level.
struct EditedStage {
    int stage, stageLevel;
    int level;  // the board's level, and so its stage and stage level
};
class EditedStageTest : public BoardTest, public ::testing::WithParamInterface<EditedStage> {};

TEST_P(EditedStageTest, IsStoredAsTheLevelItPlaysAndMovesOnFromThere) {
    const EditedStage c = GetParam();
    {
        SetStage(c.stage, c.stageLevel);
        PlayArea_1* area = OpenAreaWithTheChallenge();
        ASSERT_NE(area, nullptr);
        d().tapNode(area->challengeSprite(1));
        ASSERT_TRUE(driver->stepUntilScene("MiniGame_PlayArea", 0.5));
        MiniGame_PlayArea* board = Board();
        opened_ = d().now();
        EXPECT_TRUE(d().logContains("is none of 1..4"));
        EXPECT_EQ(board->levelIndex(), c.level);
        const int stageLevel = c.level % 2 == 1 ? 1 : 2;
        EXPECT_EQ(Int(Keys::MG_LevelNO), 1);
        EXPECT_EQ(Int(Keys::MG_Level_Open), stageLevel);
        EXPECT_FLOAT_EQ(board->progressStart(), 0);

        AdvanceTo(board->flyInDelay() + 0.6);
        EXPECT_EQ(PlayPairs(board), board->tileCount() / 2);
        d().advance(1.45 + 1.0 + 1.1);
        if (stageLevel == 1) {
            // On to the stage's second level.
            EXPECT_EQ(Int(Keys::MG_Level_Open), 2);
            EXPECT_EQ(Int(Keys::MG_LevelNO), 1);
            ASSERT_TRUE(driver->stepUntil([&] { return Board() && Board() != board; }, 1.0));
            EXPECT_EQ(Board()->levelIndex(), 2);
        } else {
            // The stage is done: the next one, and its reward.
            EXPECT_EQ(Int(Keys::MG_Level_Open), 1);
            EXPECT_EQ(Int(Keys::MG_LevelNO), 2);
            EXPECT_NE(d().findOf<MiniGame_GiftOpen>(), nullptr);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, EditedStageTest,
                         ::testing::Values(EditedStage{7, 12, 1}, EditedStage{5, 2, 2},
                                           EditedStage{-3, 1, 1}));

TEST_F(BoardTest, TheAreasDailyChallengeButtonOpensTheBoard) {
    PlayArea_1* area = OpenAreaWithTheChallenge();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->challengeSprite(1)->getOpacity(), 255);
    d().tapNode(area->challengeSprite(1));
    ASSERT_TRUE(driver->stepUntilScene("MiniGame_PlayArea", 0.5));
    EXPECT_EQ(Board()->levelIndex(), 1);
    EXPECT_EQ(GameGlobals::SelectedLevelScreen, 1);
}

}  // namespace
