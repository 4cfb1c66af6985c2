// The main road, end to end, through taps only: from an empty store the game starts, walks the
// splash, the title, the privacy popup and the story to area 1, plays level 1 to its win, claims
// the coins, buys the first item, and after a relaunch finds the item bought and the coins
// spent. The road of lives: a lost level costs none, a left level costs one, and the last one
// writes the out-of-lives stamp whose countdown gives all five back. And the roads a run of won
// levels opens: the ad break on the sixth win, the won popup's video from level 4, and the
// not-enough-coins popup's Play into the level that earns the coins.
//
// Deals are random: the player plans a way to clear each board before tapping, and a level
// that is lost all the same is closed through its popup and played again.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "areas_test_support.h"
#include "engine/core/Menu.h"
#include "engine/run/Director.h"
#include "engine/testing/Driver.h"
#include "game/GameRoutes.h"
#include "game/areas/PlayArea_1.h"
#include "game/board/BoardRules.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/AdBreak.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Privacy_Popup.h"
#include "game/frame/Story_View.h"
#include "game/outcome/Booster_UnLock.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/Level_Failed.h"
#include "game/outcome/Not_Enough_Coins_Popup.h"
#include "game/outcome/Quit_Level.h"
#include "tests/support/TestHost.h"

namespace {

using areas_test::TempDir;
using eng::testing::Driver;

// A way to clear the board as dealt, found before the first tap: a depth-first search over which
// tiles are gone. A tile is free once every higher tile whose box meets it within one unit of
// its centre is gone; of each kind the rack holds the gone tiles modulo three (a third one
// makes the triple that vanishes), and seven in the rack lose. Specials are not modelled: the
// plan is for plain boards, and the player falls back to the greedy rule when it does not fit.
class ClearingPlan {
  public:
    explicit ClearingPlan(const Tile_PlayArea& level, int budget = 200000) : budget_(budget) {
        n_ = level.tileCount();
        if (n_ < 1 || n_ > kMax) return;
        kind_.assign(static_cast<size_t>(n_ + 1), 0);
        covers_.assign(static_cast<size_t>(n_ + 1), {});
        for (int t = 1; t <= n_; ++t) {
            kind_[static_cast<size_t>(t)] = level.kindOf(t);
            const eng::Vec2 centre = level.tileSprite(t)->getPosition();
            for (int u = t + 1; u <= n_; ++u) {
                if (board::CircleMeetsBox(centre, level.tileSprite(u)->getBoundingBox(), 1.f))
                    covers_[static_cast<size_t>(t)].push_back(u);
            }
            // The model must agree with the board before it is trusted.
            if (level.isFree(t) != covers_[static_cast<size_t>(t)].empty()) return;
        }
        gone_.reset();
        if (!Search()) order_.clear();
    }
    // Tile numbers in tap order; empty when no way was found within the budget.
    const std::vector<int>& order() const { return order_; }

  private:
    static constexpr int kMax = 250;
    using Gone = std::bitset<kMax + 1>;

    bool Free(int t) const {
        for (int u : covers_[static_cast<size_t>(t)])
            if (!gone_[static_cast<size_t>(u)]) return false;
        return true;
    }
    bool Search() {
        if (static_cast<int>(order_.size()) == n_) return true;
        if (--budget_ < 0 || dead_.count(gone_)) return false;
        std::map<int, int> rack;
        int held = 0;
        for (int t = 1; t <= n_; ++t) {
            if (gone_[static_cast<size_t>(t)]) ++rack[kind_[static_cast<size_t>(t)]];
        }
        for (auto& [kind, count] : rack) held += count %= 3;
        // Moves that complete a triple first, then those that add to a pair, then new kinds.
        std::vector<std::pair<int, int>> moves;
        for (int t = n_; t >= 1; --t) {
            if (gone_[static_cast<size_t>(t)] || !Free(t)) continue;
            const int c = rack[kind_[static_cast<size_t>(t)]];
            if (c < 2 && held + 1 >= 7) continue;
            moves.push_back({-c, t});
        }
        std::stable_sort(moves.begin(), moves.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [negCount, t] : moves) {
            gone_[static_cast<size_t>(t)] = true;
            order_.push_back(t);
            if (Search()) return true;
            order_.pop_back();
            gone_[static_cast<size_t>(t)] = false;
        }
        dead_.insert(gone_);
        return false;
    }

    int n_ = 0;
    int budget_;
    std::vector<int> kind_;
    std::vector<std::vector<int>> covers_;
    Gone gone_;
    std::vector<int> order_;
    std::unordered_set<Gone> dead_;
};

class EndToEnd : public ::testing::Test {
  protected:
    void TearDown() override {
        if (driver) {
            EXPECT_TRUE(driver->missingAssets().empty())
                << "asset names missing from the manifest, first: "
                << driver->missingAssets().front();
        }
        driver.reset();
        host::install(nullptr);
        GameGlobals::reset();
    }

    // A new process on the store file: the game is launched as the desktop main does. Unless
    // `areaTutorial` is set, the player is past area 1's first-run tutorial.
    void Launch(const std::string& store, bool areaTutorial = false) {
        driver.reset();
        GameGlobals::reset();
        driver = std::make_unique<eng::testing::Driver>(eng::testing::Options{.storePath = store});
        th = host::TestHost::installNew();
        RegisterGameRoutes();
        if (!areaTutorial) game_test::AreaTutorialDone();
        ASSERT_TRUE(GameApplication::launch({1136, 640}));
    }

    eng::testing::Driver& d() { return *driver; }

    // Waits until input is on and the node has grown to `scale` (the popups' buttons grow in
    // late), then taps it.
    void TapWhenReady(const eng::Node* node, float scale = 0.f, double seconds = 6.0) {
        driver->stepUntil(
            [&] {
                return driver->inputOn() && node->getScaleX() > 0.f && node->getScaleX() >= scale &&
                       node->getScaleY() >= scale;
            },
            seconds);
        d().tapNode(node);
    }

    // The first run's screens up to area 1.
    PlayArea_1* FirstRunToArea() {
        Privacy_Popup* privacy = driver->waitFor<Privacy_Popup>(8.0);
        EXPECT_NE(privacy, nullptr) << "no privacy popup; scene " << driver->sceneName();
        if (!privacy) return nullptr;
        TapWhenReady(privacy->agreeButton(), 0.99f);
        Story_View* story = driver->waitFor<Story_View>(3.0);
        EXPECT_NE(story, nullptr) << "no story; scene " << driver->sceneName();
        if (!story) return nullptr;
        // Each skip moves the story one step on; a few of them reach the area.
        for (int taps = 0; taps < 12 && !d().findOf<PlayArea_1>(); ++taps) {
            TapWhenReady(story->skipButton(), 0.99f);
            driver->stepUntil(
                [&] { return d().findOf<PlayArea_1>() != nullptr || driver->inputOn(); }, 2.0);
            d().step();
        }
        return SettledArea();
    }
    // Waits for area 1 and lets its opening pass.
    PlayArea_1* SettledArea() {
        PlayArea_1* area = driver->waitFor<PlayArea_1>(5.0);
        EXPECT_NE(area, nullptr) << "no area 1; scene " << driver->sceneName();
        if (!area) return nullptr;
        d().advance(1.2);
        return area;
    }

    Tile_PlayArea* PlayFromArea(PlayArea_1* area) {
        TapWhenReady(area->playButton());
        return EnteredLevel();
    }
    // Waits for the level screen and lets its entrance pass.
    Tile_PlayArea* EnteredLevel() {
        Tile_PlayArea* level = driver->waitFor<Tile_PlayArea>(2.0);
        EXPECT_NE(level, nullptr) << "no level screen; scene " << driver->sceneName();
        if (level) d().advance(level->entranceDelay() + 1.25);
        return level;
    }

    // Rates a takeable tile by the tiles of its kind in the rack and the takeable tiles of its
    // kind on the board (itself included); the highest is tapped.
    using Score = std::function<int(int inRack, int takeable)>;

    // Where a player taps tile t so that it, and no lower tile that could be taken, is hit (the
    // board takes the first takeable tile in number order under the finger). Its centre when
    // no such point is found.
    static eng::Vec2 TapPoint(const Tile_PlayArea& level, int t) {
        const eng::Rect box = level.tileSprite(t)->getBoundingBox();
        const eng::Rect pause = level.pauseButton()->getBoundingBox();
        constexpr int kGrid = 5;
        for (int iy = 0; iy < kGrid; ++iy) {
            for (int ix = 0; ix < kGrid; ++ix) {
                const eng::Vec2 p{box.minX() + (0.5f + float(ix)) / kGrid * box.size.width,
                                  box.minY() + (0.5f + float(iy)) / kGrid * box.size.height};
                bool hitsOther = pause.containsPoint(p);
                for (int j = 1; j < t && !hitsOther; ++j) {
                    hitsOther = level.isTakeable(j) &&
                                level.tileSprite(j)->getBoundingBox().containsPoint(p);
                }
                if (!hitsOther) return level.boardNode()->convertToWorldSpace(p);
            }
        }
        return level.tileTapPoint(t);
    }

    // Plays the level by taps on free tiles until `ended` holds: with a `score`, each tap takes
    // the takeable tile it rates highest; without, the taps follow a clearing plan while the
    // board agrees with it, and the greedy winning rule after.
    void PlayWhile(Tile_PlayArea* level, Score score, const std::function<bool()>& ended,
                   int maxTaps = 400) {
        std::vector<int> plan;
        size_t next = 0;
        if (!score) {
            plan = ClearingPlan(*level).order();
            score = ToWin;
        }
        for (int taps = 0; taps < maxTaps; ++taps) {
            if (ended()) return;
            driver->stepUntil([&] { return driver->inputOn() || ended(); }, 5.0);
            if (ended()) return;
            // A booster's notice closes by its Play button; its tutorial's button is tapped once
            // the tutorial points at it.
            if (Booster_UnLock* notice = d().findOf<Booster_UnLock>()) {
                d().advance(1.1);
                d().tapNode(notice->playButton());
                driver->stepUntil([&] { return d().findOf<Booster_UnLock>() == nullptr; }, 3.0);
                continue;
            }
            if (level->unlockTutorialActive() && level->unlockPointerShown()) {
                const eng::Node* button = level->unlockTutorialButton();
                d().tap(level->boardNode()->convertToWorldSpace(button->getPosition()));
                d().advance(1.5);
                // The undo gave the plan's last tile back: the plan takes it again.
                if (button == level->undoButton() && next > 0) --next;
                continue;
            }
            int best = 0;
            if (level->level() == 1 && !Persist::ReadBool(Keys::Tile_PlayAreaFirstIndication)) {
                // Level 1's first play takes only the tile its hand points at.
                best = level->firstLevelTarget();
                plan.clear();
            } else if (next < plan.size() && level->isTakeable(plan[next])) {
                best = plan[next++];
            } else {
                plan.clear();
                std::map<int, int> rack, takeable;
                for (int s = 1; s <= level->rackCapacity(); ++s)
                    if (level->rackTile(s) > 0) ++rack[level->rackKind(s)];
                for (int t = 1; t <= level->tileCount(); ++t)
                    if (level->isTakeable(t)) ++takeable[level->kindOf(t)];
                int bestScore = -1000;
                for (int t = 1; t <= level->tileCount(); ++t) {
                    if (!level->isTakeable(t)) continue;
                    const int sc = score(rack[level->kindOf(t)], takeable[level->kindOf(t)]);
                    if (sc > bestScore) best = t, bestScore = sc;
                }
            }
            if (!best) {
                d().advance(0.5);
                continue;
            }
            d().tap(TapPoint(*level, best));
            d().advance(level->moveTime() + 0.1);
        }
    }
    // Plays the level until `End` appears.
    template <class End>
    End* PlayUntil(Tile_PlayArea* level, const Score& score, int maxTaps = 400) {
        PlayWhile(
            level, score, [&] { return d().findOf<End>() != nullptr; }, maxTaps);
        return driver->waitFor<End>(5.0);
    }

    // Plays the level until it is won, as a player would: a lost level is closed through its
    // popup, which changes neither the stored level nor the coins, and played again from the
    // rebuilt area (a replay deals anew). With `loseFirst` the first try is played to lose.
    // Returns the won popup, open.
    Level_Completed* Win(Tile_PlayArea* level, bool loseFirst = false, int maxTries = 6) {
        const int levelBefore = Persist::ReadInt(Keys::Level_Open);
        const int coinsBefore = Persist::ReadInt(Keys::Total_Coin);
        for (int tries = 0; tries < maxTries && level; ++tries) {
            EXPECT_EQ(level->level(), levelBefore);
            PlayWhile(level, loseFirst && tries == 0 ? Score(ToLose) : nullptr,
                      [&] { return d().findOf<Level_Completed>() || d().findOf<Level_Failed>(); });
            Level_Failed* lost = d().findOf<Level_Failed>();
            if (!lost) {
                Level_Completed* won = driver->waitFor<Level_Completed>(2.0);
                EXPECT_NE(won, nullptr) << "level " << levelBefore << " neither won nor lost";
                return won;
            }
            ++losses;
            TapWhenReady(lost->closeButton(), 0.99f);
            PlayArea_1* area = SettledArea();
            EXPECT_EQ(Persist::ReadInt(Keys::Level_Open), levelBefore);
            EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coinsBefore);
            level = area ? PlayFromArea(area) : nullptr;
        }
        ADD_FAILURE() << "level " << levelBefore << " not won in " << maxTries << " tries";
        return nullptr;
    }
    // The level the area offers, played from its play button until it is won.
    Level_Completed* WinFromArea(PlayArea_1* area, bool loseFirst = false) {
        return Win(PlayFromArea(area), loseFirst);
    }

    // Winning: a kind that can make its triple now first, the one with most in the rack; else
    // the kind nearest to a triple.
    static int ToWin(int inRack, int takeable) {
        return (inRack + takeable >= 3 ? 100 : 0) + 10 * inRack + takeable;
    }
    // Losing: never make a triple; prefer kinds not yet in the rack.
    static int ToLose(int inRack, int) { return inRack >= 2 ? -100 : -inRack; }

    std::unique_ptr<eng::testing::Driver> driver;
    std::shared_ptr<host::TestHost> th;
    int losses = 0;  // levels lost (and replayed) on the way
};

TEST_F(EndToEnd, FirstRunWinBuyRelaunch) {
    TempDir dir;
    Launch(dir.store());
    PlayArea_1* area = FirstRunToArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), 650);
    EXPECT_EQ(area->levelLabel()->getString(), "01");

    Tile_PlayArea* level = PlayFromArea(area);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level(), 1);
    Level_Completed* won = PlayUntil<Level_Completed>(level, ToWin);
    ASSERT_NE(won, nullptr) << "level 1 not won; scene " << driver->sceneName();
    TapWhenReady(won->nextButton(), 0.99f, 10.0);

    // Back in area 1 with the coins of the win.
    area = SettledArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Persist::ReadInt(Keys::Level_Open), 2);
    const int coins = Persist::ReadInt(Keys::Total_Coin);
    EXPECT_EQ(coins, 650 + 300);
    EXPECT_EQ(area->coinLabel()->getString(), std::to_string(coins));
    EXPECT_EQ(area->levelLabel()->getString(), "02");

    // Buy the first item: the design button, its marker, its price panel.
    TapWhenReady(area->designButton());
    d().advance(0.3);
    TapWhenReady(area->itemNodes(1).marker);
    TapWhenReady(area->itemNodes(1).price.panel);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coins - 600);
    d().advance(3.0);
    EXPECT_TRUE(area->itemNodes(1).newPic->isVisible());

    // A relaunch: the title goes straight to area 1, which shows the item bought.
    Launch(dir.store());
    area = driver->waitFor<PlayArea_1>(10.0);
    ASSERT_NE(area, nullptr) << "scene " << driver->sceneName();
    d().advance(1.2);
    EXPECT_TRUE(Persist::ReadBool(Persist::Key(Keys::Item_done, 1)));
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coins - 600);
    EXPECT_TRUE(area->itemNodes(1).newPic->isVisible());
    EXPECT_EQ(area->itemNodes(1).oldPic->getOpacity(), 0);
    EXPECT_EQ(area->coinLabel()->getString(), std::to_string(coins - 600));
}

TEST_F(EndToEnd, TheFirstRunTeachesTheFloorThenPlayAndTheNextLaunchShowsTheZoomHand) {
    TempDir dir;
    Launch(dir.store(), true);
    PlayArea_1* area = FirstRunToArea();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->tutorialRunning());
    d().advance(1.0);
    // Any touch, the floor's marker, its price panel.
    TapWhenReady(area->playButton());
    EXPECT_EQ(area->tutorialStep(), 1);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    TapWhenReady(area->itemNodes(1).marker);
    EXPECT_EQ(area->tutorialStep(), 2);
    TapWhenReady(area->itemNodes(1).price.panel);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), 50);
    EXPECT_TRUE(Persist::ReadBool(Persist::Key(Keys::Item_done, 1)));
    d().advance(3.0);
    // The lesson's last touch; then play starts level 1.
    TapWhenReady(area->designButton());
    EXPECT_FALSE(area->tutorialRunning());
    EXPECT_FALSE(area->designMode());
    Tile_PlayArea* level = PlayFromArea(area);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level(), 1);

    // The process ends in the level. The next launch opens area 1 without the lesson, at the
    // zoom step of the first opening after a level.
    Launch(dir.store(), true);
    area = driver->waitFor<PlayArea_1>(10.0);
    ASSERT_NE(area, nullptr) << "scene " << driver->sceneName();
    d().advance(1.2);
    EXPECT_FALSE(area->tutorialRunning());
    EXPECT_EQ(area->instruction()->getOpacity(), 0);
    EXPECT_TRUE(area->itemNodes(1).newPic->isVisible());
    EXPECT_EQ(area->zoomHand()->getOpacity(), 255);
    EXPECT_EQ(Persist::ReadInt(Keys::PAFirstTimeOpen), 2);
    EXPECT_TRUE(GameGlobals::isPlayAreaPnlOpen);
}

TEST_F(EndToEnd, ALostLevelCostsNoLifeLeavingCostsOneAndTheLastStartsTheCountdown) {
    TempDir dir;
    Launch(dir.store());
    PlayArea_1* area = FirstRunToArea();
    ASSERT_NE(area, nullptr);
    // A later level with kinds enough to fill the rack without a triple.
    Persist::WriteInt(Keys::Level_Open, 8);
    for (const char* key : {Keys::Tile_PlayAreaFirstIndication, Keys::UndoUnLock,
                            Keys::ShuffleUnLock, Keys::HintUnLock, Keys::ThreeUndoUnLock})
        Persist::WriteBool(key, true);

    // Lose a level and give up: no life is lost.
    Tile_PlayArea* level = PlayFromArea(area);
    ASSERT_NE(level, nullptr);
    Level_Failed* lost = PlayUntil<Level_Failed>(level, ToLose);
    ASSERT_NE(lost, nullptr) << "level not lost; scene " << driver->sceneName();
    TapWhenReady(lost->closeButton(), 0.99f);
    area = SettledArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Life), 5);
    EXPECT_EQ(area->lifeLabel()->getString(), "Full");

    // Leave levels through the pause button: one life each; the last writes the stamp.
    for (int lives = 4; lives >= 0; --lives) {
        SCOPED_TRACE("leaving with " + std::to_string(lives + 1) + " lives");
        level = PlayFromArea(area);
        ASSERT_NE(level, nullptr);
        TapWhenReady(level->pauseButton());
        Quit_Level* quit = driver->waitFor<Quit_Level>(2.0);
        ASSERT_NE(quit, nullptr);
        TapWhenReady(quit->leaveButton(), 0.99f);
        area = SettledArea();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(Persist::ReadInt(Keys::Total_Life), lives);
        EXPECT_EQ(Persist::ReadInt("GameDate") != 0, lives == 0);
    }
    // Out of lives: the life panel counts down from the stamp, play starts no level.
    EXPECT_EQ(area->lifeLabel()->getString().find(':'), 2u);
    TapWhenReady(area->playButton());
    d().advance(0.5);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
    // Half an hour in the longest frames the app runs (0.1 s).
    for (int frame = 0; frame < 18000; ++frame) d().step(0.1f);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Life), 5);
    EXPECT_EQ(Persist::ReadInt("GameDate"), 0);
    EXPECT_EQ(area->lifeLabel()->getString(), "Full");
}

// How often `name` became the running scene.
int TimesShown(const std::vector<std::string>& scenes, const std::string& name) {
    int n = 0;
    for (const auto& s : scenes) n += s == name;
    return n;
}
// The area's level label: two digits.
std::string LevelText(int level) {
    return (level < 10 ? "0" : "") + std::to_string(level);
}

// One run from an empty store through six won levels, whatever the deals: every win stores the
// next level and 300 coins at once; the first five return straight to the area (the second and
// the fourth count even, but their next levels, 3 and 5, are below 6); the sixth, next level 7,
// shows the ad break, which holds for 2.5 s whatever is tapped and then opens area 1. Level 5
// is lost once on the way: a lost level counts for nothing in the pacing.
TEST_F(EndToEnd, TheSixthWinOfARunShowsTheAdBreakThenTheArea) {
    TempDir dir;
    Launch(dir.store());
    PlayArea_1* area = FirstRunToArea();
    ASSERT_NE(area, nullptr);
    int coins = Persist::ReadInt(Keys::Total_Coin);
    for (int won = 1; won <= 6; ++won) {
        SCOPED_TRACE("level " + std::to_string(won));
        Level_Completed* popup = WinFromArea(area, won == 5);
        ASSERT_NE(popup, nullptr) << "scene " << driver->sceneName();
        coins += Level_Completed::kCoinReward;
        EXPECT_EQ(Persist::ReadInt(Keys::Level_Open), won + 1);
        EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coins);
        TapWhenReady(popup->nextButton(), 0.99f, 10.0);
        const double pressed = d().now();
        driver->stepUntil([&] { return driver->sceneName() != "Tile_PlayArea"; }, 4.0);
        EXPECT_NEAR(d().now() - pressed, 2.9, 0.1);
        if (won == 6) {
            ASSERT_EQ(driver->sceneName(), "AdBreak");
            EXPECT_FALSE(driver->inputOn());
            d().advance(1.2);
            d().tap({568, 320});
            driver->stepUntil([&] { return driver->sceneName() != "AdBreak"; }, 3.0);
            EXPECT_NEAR(d().now() - pressed, 2.9 + AdBreak::kSeconds, 0.1);
        }
        EXPECT_EQ(driver->sceneName(), "PlayArea_1");
        area = SettledArea();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(GameGlobals::AdsCNT, won);
        EXPECT_EQ(area->levelLabel()->getString(), LevelText(won + 1));
        EXPECT_EQ(area->coinLabel()->getString(), std::to_string(coins));
        EXPECT_EQ(TimesShown(d().scenes(), "AdBreak"), won == 6 ? 1 : 0);
    }
    EXPECT_EQ(losses, 1);
}

// The won popup's video, from an empty store: levels 1 to 3 offer none (the watch button never
// shows and Next sits in the middle); from level 4 a watched video pays 300 coins more, once,
// the reward counting up to "x600", and the area shows them; a video that lands only after
// Next (it timed out first) still pays, once, before the area opens.
TEST_F(EndToEnd, TheWonPopupsVideoPaysFromLevelFourAlsoAfterNext) {
    TempDir dir;
    Launch(dir.store());
    PlayArea_1* area = FirstRunToArea();
    ASSERT_NE(area, nullptr);
    int coins = Persist::ReadInt(Keys::Total_Coin);
    for (int won = 1; won <= 5; ++won) {
        SCOPED_TRACE("level " + std::to_string(won));
        Level_Completed* popup = WinFromArea(area);
        ASSERT_NE(popup, nullptr) << "scene " << driver->sceneName();
        coins += Level_Completed::kCoinReward;
        eng::MenuItemImage* watch = popup->watchButton();
        eng::MenuItemImage* next = popup->nextButton();
        if (won <= 3) {
            // Next pops in the middle; the watch button stays away the whole time.
            driver->stepUntil([&] { return next->getScaleX() >= 0.99f; }, 4.0);
            EXPECT_FLOAT_EQ(next->getPositionX(), 0.f);
            EXPECT_FLOAT_EQ(watch->getScaleX(), 0.f);
            d().tap(Driver::centreOf(watch));  // where it would be: nothing
            d().step();
            EXPECT_EQ(th->count("showReward"), 0);
        } else if (won == 4) {
            TapWhenReady(watch, 0.99f);
            EXPECT_EQ(th->count("showReward"), 1);
            EXPECT_TRUE(popup->video().overlayShown());
            d().advance(2.0);
            th->reportReward();
            d().step();
            coins += Level_Completed::kCoinReward;
            EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coins);
            EXPECT_FALSE(popup->video().overlayShown());
            EXPECT_GT(watch->getPositionX(), 8000.f);  // no second video
            d().advance(1.6);
            EXPECT_EQ(popup->rewardLabel()->getString(), "x600");
            // The panel shows the coins of the level's opening until Next.
            EXPECT_EQ(popup->coinPanelLabel()->getString(),
                      std::to_string(coins - 2 * Level_Completed::kCoinReward));
        } else {
            TapWhenReady(watch, 0.99f);
            EXPECT_EQ(th->count("showReward"), 2);
            // No video comes: the overlay goes after 10 s and Next can be pressed.
            driver->stepUntil([&] { return !popup->video().overlayShown(); }, 10.5);
            EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coins);
        }
        TapWhenReady(next, 0.99f, 10.0);
        EXPECT_EQ(popup->coinPanelLabel()->getString(),
                  std::to_string(won == 5 ? coins : Persist::ReadInt(Keys::Total_Coin)));
        if (won == 5) {
            d().advance(1.0);
            th->reportReward();
            d().step();
            th->reportReward();  // a second report of the same video
            coins += Level_Completed::kCoinReward;
            EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coins);
        }
        area = SettledArea();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(Persist::ReadInt(Keys::Level_Open), won + 1);
        EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), coins);
        EXPECT_EQ(area->coinLabel()->getString(), std::to_string(coins));
    }
    EXPECT_EQ(th->count("showReward"), 2);
}

// The not-enough-coins popup's Play, from an empty store: level 1 won and the floor bought leave
// 350 coins; the next item costs 600, so its price panel opens the popup and pays nothing; Play
// starts the level the area offers (2) through a fade; won, it brings the coins that buy the
// item.
TEST_F(EndToEnd, TooFewCoinsForAnItemPlayTheLevelThatEarnsThem) {
    TempDir dir;
    Launch(dir.store());
    PlayArea_1* area = FirstRunToArea();
    ASSERT_NE(area, nullptr);
    Level_Completed* popup = WinFromArea(area);
    ASSERT_NE(popup, nullptr) << "scene " << driver->sceneName();
    TapWhenReady(popup->nextButton(), 0.99f, 10.0);
    area = SettledArea();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(Persist::ReadInt(Keys::Total_Coin), 950);

    // The floor, then the next flat's first item.
    TapWhenReady(area->designButton());
    d().advance(0.3);
    TapWhenReady(area->itemNodes(1).marker);
    TapWhenReady(area->itemNodes(1).price.panel);
    d().advance(3.0);
    ASSERT_EQ(Persist::ReadInt(Keys::Total_Coin), 350);
    if (!area->itemNodes(2).marker->isVisible()) {
        TapWhenReady(area->designButton());
        d().advance(0.3);
    }
    ASSERT_TRUE(area->itemNodes(2).marker->isVisible());
    TapWhenReady(area->itemNodes(2).marker);
    EXPECT_EQ(area->itemNodes(2).price.price->getString(), "600");
    TapWhenReady(area->itemNodes(2).price.panel);
    Not_Enough_Coins_Popup* shortage = driver->waitFor<Not_Enough_Coins_Popup>(0.5);
    ASSERT_NE(shortage, nullptr);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), 350);
    EXPECT_FALSE(Persist::ReadBool(Persist::Key(Keys::Item_done, 2)));
    EXPECT_EQ(area->coinLabel()->getString(), "350");

    // Play: the level in hand, not a new one, and no coins change.
    TapWhenReady(shortage->playButton(), 0.99f);
    EXPECT_TRUE(driver->stepUntil([&] { return driver->sceneName() == "Tile_PlayArea"; }, 1.0));
    Tile_PlayArea* level = EnteredLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level(), 2);
    EXPECT_EQ(Persist::ReadInt(Keys::Level_Open), 2);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), 350);
    popup = Win(level);
    ASSERT_NE(popup, nullptr) << "scene " << driver->sceneName();
    EXPECT_EQ(Persist::ReadInt(Keys::Level_Open), 3);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), 650);
    TapWhenReady(popup->nextButton(), 0.99f, 10.0);

    // Back in area 1, which the popup's level returns to, with coins enough for the item.
    area = SettledArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->levelLabel()->getString(), "03");
    EXPECT_EQ(area->coinLabel()->getString(), "650");
    if (!area->designMode()) {
        TapWhenReady(area->designButton());
        d().advance(0.3);
    }
    TapWhenReady(area->itemNodes(2).marker);
    TapWhenReady(area->itemNodes(2).price.panel);
    EXPECT_EQ(d().findOf<Not_Enough_Coins_Popup>(), nullptr);
    d().advance(2.5);
    EXPECT_EQ(Persist::ReadInt(Keys::Total_Coin), 50);
    EXPECT_TRUE(Persist::ReadBool(Persist::Key(Keys::Item_done, 2)));
    EXPECT_EQ(area->coinLabel()->getString(), "50");
}

}  // namespace
