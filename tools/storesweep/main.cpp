// storesweep: kills the game at every commit of every money path and checks what it leaves.
//
//   storesweep [--quick] [--verbose] [--only NAME] [--keep DIR]
//
// Each path (a level won, a refill bought, an item bought, a prize claimed, ...) is played on a
// store file through the driver's taps, as a player plays it. Just after every commit that
// reaches the file, the store is copied as a kill would leave it on disk: the database file and
// its write-ahead log, not the shared-memory index (a process that dies takes that with it; the
// next open rebuilds it from the log). Then, for every copy:
//   - the copy passes SQLite's integrity check;
//   - the game opens on it the way the desktop main starts, and settles;
//   - nothing the player had before the path (coins, diamonds, lives, boosters, items, level,
//     an earned chest) is gone unless what it paid for is there;
//   - the path is played again in that reopened game, and over the first run and the reopened
//     one together no prize has been paid twice.
// One line per path, then "storesweep: P paths, K kill points, L lost, T paid twice". The exit
// status is 1 when L or T is not 0 (2 for a path that could not be played).
// --quick plays every path but reopens only every third kill point (and always the last).
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Settings.h"
#include "engine/testing/Driver.h"
#include "game/GameRoutes.h"
#include "game/areas/AreaScreen.h"
#include "game/areas/PlayArea_1.h"
#include "game/areas/PlayArea_2.h"
#include "game/areas/PlayArea_3.h"
#include "game/areas/PlayArea_GiftOpen.h"
#include "game/board/Tile_PlayArea.h"
#include "game/events/Daily_Reward.h"
#include "game/events/Halloween_Popup.h"
#include "game/events/Sequence_Popup.h"
#include "game/events/Spin_Screen.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Screen.h"
#include "game/frame/Stamps.h"
#include "game/minigame/MiniGame_GiftOpen.h"
#include "game/minigame/MiniGame_PlayArea.h"
#include "game/minigame/PixelCollision2.h"
#include "game/outcome/Key_Collect_Gift.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/Level_Failed.h"
#include "game/outcome/Quit_Level.h"
#include "game/outcome/Refil_Life_Popup.h"
#include "game/outcome/WatchAds_Popup.h"
#include "tests/support/TestHost.h"

namespace fs = std::filesystem;

namespace {

// --- what the player holds --------------------------------------------------------------------

struct Holdings {
    std::map<std::string, int> v;
    int operator[](const std::string& k) const {
        auto it = v.find(k);
        return it == v.end() ? 0 : it->second;
    }
};

const char* const kCounters[] = {Keys::Total_Coin,    Keys::Total_Diamond, Keys::Total_Life,
                                 Keys::TotalHint,     Keys::TotalShuffle,  Keys::TotalUndo,
                                 Keys::TotalThreeUndo};

Holdings Read() {
    Holdings h;
    for (const char* k : kCounters) h.v[k] = Persist::ReadInt(k);
    h.v[Keys::Level_Open] = Persist::ReadInt(Keys::Level_Open);
    h.v["GameDate"] = Persist::ReadInt("GameDate");
    h.v[Keys::KeyChestOwed] = Persist::ReadBool(Keys::KeyChestOwed) ? 1 : 0;
    h.v[Keys::PA1_UpgradeCNT] = Persist::ReadInt(Keys::PA1_UpgradeCNT);
    h.v[Keys::RND_Coin_Box] = Persist::ReadInt(Keys::RND_Coin_Box);
    h.v[Keys::RND_Diamond_Box] = Persist::ReadInt(Keys::RND_Diamond_Box);
    h.v[Keys::RND_Box_Doubled] = Persist::ReadBool(Keys::RND_Box_Doubled) ? 1 : 0;
    h.v[Keys::SelectedSequenceNo] = Persist::ReadInt(Keys::SelectedSequenceNo);
    h.v[Keys::SelectedHalloween] = Persist::ReadInt(Keys::SelectedHalloween);
    h.v[Keys::DailyRewardDate] = Persist::ReadInt(Keys::DailyRewardDate);
    h.v["SpinGameDate"] = Persist::ReadInt("SpinGameDate");
    int items = 0;
    for (const char* key : {Keys::Item_done, Keys::ItemPA2_done, Keys::ItemPA3_done})
        for (int i = 1; i <= 25; ++i) items += Persist::ReadBool(Persist::Key(key, i)) ? 1 : 0;
    h.v["items"] = items;
    return h;
}

int Gain(const Holdings& before, const Holdings& after, const char* key) {
    return after[key] - before[key];
}

// --- one process of the game on a store file ---------------------------------------------------

class Game {
  public:
    explicit Game(const std::string& store, bool launchApp) {
        GameGlobals::reset();
        driver_ = std::make_unique<eng::testing::Driver>(eng::testing::Options{.storePath = store});
        host_ = host::TestHost::installNew();
        RegisterGameRoutes();
        if (launchApp) GameApplication::launch({1136, 640});
    }
    ~Game() {
        eng::SettingsStore::instance().setCommitHook(nullptr);
        driver_.reset();
        host::install(nullptr);
        GameGlobals::reset();
    }
    eng::testing::Driver& d() { return *driver_; }
    host::TestHost& host() { return *host_; }

    // Taps a button once input is on and it has grown in; false when it never got there.
    bool TapWhenReady(const eng::Node* node, double seconds = 8.0) {
        if (!node) return false;
        const bool ready = d().stepUntil(
            [&] {
                return d().inputOn() && node->getScaleX() >= 0.99f && node->getScaleY() >= 0.99f;
            },
            seconds);
        if (ready) d().tapNode(node);
        return ready;
    }
    // An earned video, reported the way the host reports it.
    void EarnVideo() {
        d().advance(1.0);
        host().reportReward();
        d().advance(0.5);
    }

  private:
    std::unique_ptr<eng::testing::Driver> driver_;
    std::shared_ptr<host::TestHost> host_;
};

// --- playing a level --------------------------------------------------------------------------

// Plays the level screen by taps until it is won or lost: `win` takes the tile whose kind is
// nearest to a triple; otherwise it never makes a triple. Returns true once the end is there.
bool PlayLevel(Game& g, bool win, const std::function<void(Tile_PlayArea*)>& beforeLastTap = {}) {
    Tile_PlayArea* level = g.d().waitFor<Tile_PlayArea>(3.0);
    if (!level) return false;
    g.d().advance(level->entranceDelay() + 1.25);
    for (int taps = 0; taps < 400; ++taps) {
        auto ended = [&] {
            return g.d().findOf<Level_Completed>() || g.d().findOf<Key_Collect_Gift>() ||
                   g.d().findOf<Level_Failed>();
        };
        g.d().stepUntil([&] { return g.d().inputOn() || ended(); }, 5.0);
        if (ended()) return true;
        std::map<int, int> rack, takeable;
        int left = 0;
        for (int s = 1; s <= level->rackCapacity(); ++s)
            if (level->rackTile(s) > 0) ++rack[level->rackKind(s)];
        for (int t = 1; t <= level->tileCount(); ++t) {
            if (level->isTakeable(t)) ++takeable[level->kindOf(t)];
            if (level->tileSprite(t)->getName() != "Done") ++left;
        }
        int best = 0, bestScore = -100000;
        for (int t = 1; t <= level->tileCount(); ++t) {
            if (!level->isTakeable(t)) continue;
            const int inRack = rack[level->kindOf(t)];
            const int score = win ? (inRack + takeable[level->kindOf(t)] >= 3 ? 100 : 0) +
                                        10 * inRack + takeable[level->kindOf(t)]
                                  : (inRack >= 2 ? -100 : -inRack);
            if (score > bestScore) best = t, bestScore = score;
        }
        if (!best) {
            g.d().advance(0.5);
            continue;
        }
        if (beforeLastTap && left <= 3 && win) beforeLastTap(level);
        g.d().tap(level->tileTapPoint(best));
        g.d().advance(level->moveTime() + 0.1);
    }
    return false;
}

// The level the store offers, from its first tap to the area again.
void EnterLevel(Game& g) {
    GameGlobals::SelectedLevelScreen = 1;
    GameGlobals::SelectedPlayArea = Persist::LevelToPlay(Persist::ReadInt(Keys::Level_Open));
    g.d().run(Tile_PlayArea::createScene());
}

void FinishWon(Game& g) {
    if (auto* chest = g.d().findOf<Key_Collect_Gift>()) {
        g.TapWhenReady(chest->claimButton(1));
        g.d().waitFor<Level_Completed>(5.0);
    }
    if (auto* won = g.d().waitFor<Level_Completed>(2.0)) {
        g.d().stepUntil([&] { return won->nextButton()->getScaleX() >= 0.99f; }, 6.0);
        g.TapWhenReady(won->nextButton());
        g.d().advance(4.0);
    }
}

// An area screen of the stored area, opened as the hub opens it, its opening over.
AreaScreen* OpenArea(Game& g, int number = 1) {
    eng::Scene* s = number == 2   ? PlayArea_2::createScene()
                    : number == 3 ? PlayArea_3::createScene()
                                  : PlayArea_1::createScene();
    g.d().run(s);
    g.d().advance(1.3);
    return g.d().findOf<AreaScreen>();
}

// Whatever an area's opening offers again (an owed chest, an owed gift box) is taken.
void TakeOwed(Game& g) {
    for (int round = 0; round < 3; ++round) {
        if (auto* chest = g.d().findOf<Key_Collect_Gift>()) {
            g.TapWhenReady(chest->claimButton(1));
            g.d().advance(4.0);
            continue;
        }
        if (auto* box = g.d().findOf<PlayArea_GiftOpen>()) {
            if (!box->claimed()) g.TapWhenReady(box->claimButton(), 9.0);
            g.d().advance(5.0);
            continue;
        }
        break;
    }
}

// Buys the first item the area's current flat offers and confirms its first free design.
bool BuyFirstItem(Game& g, AreaScreen* area) {
    if (!area) return false;
    const int itemsBefore = Read()["items"];
    g.d().tapNode(area->designButton());
    g.d().advance(0.5);
    for (int n = 1; n <= area->itemCount(); ++n) {
        const ItemNodes& it = area->itemNodes(n);
        if (!it.marker->isVisible()) continue;
        g.d().tapNode(it.marker);
        g.d().step();
        g.d().tapNode(it.price.panel);
        const VariantPanel& p = area->variantPanel();
        if (!g.d().stepUntil([&] { return p.cancel->isVisible() && g.d().inputOn(); }, 6.0)) {
            // An item whose purchase sweeps the room offers no design: bought all the same.
            g.d().advance(2.0);
            return Read()["items"] > itemsBefore;
        }
        g.d().step();
        if (!p.confirm->isVisible()) {
            for (int v = 1; v <= 3; ++v) {
                if (area->DesignLocked(area->longPressItem(), v)) continue;
                g.d().tapNode(p.frames[static_cast<size_t>(v - 1)]);
                break;
            }
        }
        g.d().tapNode(p.confirm);
        g.d().advance(3.5);
        return true;
    }
    return false;
}

// --- the mini game ----------------------------------------------------------------------------

// Whether the board picks tile k at play-node point p, were it the first it tested.
bool Takes(const MiniGame_PlayArea* board, int k, eng::Vec2 p, int ignored) {
    if (k == ignored) return false;
    const eng::Sprite* box = board->tileBox(k);
    return box->getBoundingBox().containsPoint(p) && box->isVisible() && box->getName() != "Done" &&
           PixelCollision2::getInstance()->collidesWithPoint(box, p);
}
int TopAt(const MiniGame_PlayArea* board, eng::Vec2 p, int ignored) {
    for (int k = board->tileCount(); k >= 1; --k)
        if (Takes(board, k, p, ignored)) return k;
    return 0;
}
// A play-node point where a tap picks tile k, away from its edges.
std::optional<eng::Vec2> ExposedPoint(const MiniGame_PlayArea* board, int k, int ignored = 0) {
    const eng::Rect bb = board->tileBox(k)->getBoundingBox();
    for (float y = bb.minY() + 2; y <= bb.maxY() - 2; y += 3) {
        for (float x = bb.minX() + 2; x <= bb.maxX() - 2; x += 3) {
            if (TopAt(board, {x, y}, ignored) != k || TopAt(board, {x + 1, y}, ignored) != k ||
                TopAt(board, {x - 1, y}, ignored) != k || TopAt(board, {x, y + 1}, ignored) != k ||
                TopAt(board, {x, y - 1}, ignored) != k)
                continue;
            return eng::Vec2{x, y};
        }
    }
    return std::nullopt;
}

// Plays the board's pairs by taps, top-most first, until none is left to find.
void PlayBoard(Game& g, MiniGame_PlayArea* board) {
    std::set<int> matched;
    for (bool found = true; found;) {
        found = false;
        for (int k = board->tileCount(); k >= 1 && !found; --k) {
            if (matched.count(k) || !ExposedPoint(board, k)) continue;
            for (int j = k - 1; j >= 1 && !found; --j) {
                if (matched.count(j) || board->tileBox(j)->getTag() != board->tileBox(k)->getTag())
                    continue;
                auto pj = ExposedPoint(board, j, k);
                if (!pj) continue;
                g.d().tap(board->playNode()->convertToWorldSpace(*ExposedPoint(board, k)));
                g.d().tap(board->playNode()->convertToWorldSpace(*pj));
                matched.insert(k);
                matched.insert(j);
                found = true;
            }
        }
    }
}

// --- the paths ----------------------------------------------------------------------------------

struct Path {
    const char* name;
    // The store as the path finds it (written before the sweep watches the commits).
    std::function<void()> setup;
    // The path through taps. Played first on the fresh store, then again in every reopened game:
    // it must take what is offered and tolerate what is not (a prize already taken).
    std::function<bool(Game&)> play;
    // What a path may take for what it gives: a problem, or empty. `after` is the reopened game
    // once settled (and again after the path was played in it).
    std::function<std::string(const Holdings& before, const Holdings& after)> lost;
    // More paid than one play of the path pays: a problem, or empty.
    std::function<std::string(const Holdings& before, const Holdings& after)> paidTwice;
};

// Nothing of these went down.
std::string NoneDown(const Holdings& b, const Holdings& a,
                     std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (a[k] < b[k])
            return std::string(k) + " " + std::to_string(b[k]) + " -> " + std::to_string(a[k]);
    return {};
}

const std::initializer_list<const char*> kEverything = {
    Keys::Total_Coin, Keys::Total_Diamond,  Keys::Total_Life, Keys::TotalHint, Keys::TotalShuffle,
    Keys::TotalUndo,  Keys::TotalThreeUndo, Keys::Level_Open, "items"};
const std::initializer_list<const char*> kAllButLives = {
    Keys::Total_Coin, Keys::Total_Diamond,  Keys::TotalHint,  Keys::TotalShuffle,
    Keys::TotalUndo,  Keys::TotalThreeUndo, Keys::Level_Open, "items"};

// A day, a cooldown or a ladder step used up: its prize must be there with it.
std::string SpentWithoutPrize(const Holdings& b, const Holdings& a, const char* marker) {
    if (a[marker] == b[marker]) return {};
    for (const char* k : kCounters)
        if (Gain(b, a, k) > 0) return {};
    return std::string(marker) + " used up and no prize paid";
}

// Nothing went down, and a day, cooldown or ladder step used up came with its prize.
std::string PrizeKept(const Holdings& b, const Holdings& a, const char* marker) {
    if (auto problem = NoneDown(b, a, kEverything); !problem.empty()) return problem;
    return SpentWithoutPrize(b, a, marker);
}

// A purchase in an area: no diamonds, level or items went down, and coins paid bought `what`.
std::string PaidForItem(const Holdings& b, const Holdings& a, const char* what) {
    if (auto problem = NoneDown(b, a, {Keys::Total_Diamond, Keys::Level_Open, "items"});
        !problem.empty())
        return problem;
    if (a[Keys::Total_Coin] < b[Keys::Total_Coin] && a["items"] <= b["items"])
        return std::string("coins paid and no ") + what;
    return {};
}

std::string AtMost(const Holdings& b, const Holdings& a, const char* key, int most) {
    const int g = Gain(b, a, key);
    if (g <= most) return {};
    return std::string(key) + " +" + std::to_string(g) + " where at most +" + std::to_string(most) +
           " is paid";
}

void Setup(int level) {
    FirstRun::RunBlocks();
    Persist::WriteBool(Keys::FirstTimeLSIndication, true);
    Persist::WriteInt(Keys::PAFirstTimeOpen, 3);
    Persist::WriteBool(Keys::FirstTimeComeMS, true);
    for (const char* key : {Keys::Tile_PlayAreaFirstIndication, Keys::UndoUnLock,
                            Keys::ShuffleUnLock, Keys::HintUnLock, Keys::ThreeUndoUnLock})
        Persist::WriteBool(key, true);
    for (int l : {13, 22, 32, 41, 66, 71, 81, 96, 111, 126, 141, 156, 171})
        Persist::WriteBool(Persist::Key(Keys::Tile_PlayAreaFirstIndication_d, l), true);
    Persist::WriteInt(Keys::Level_Open, level);
    // The day's reward taken, the events opened once: an area opens as the plain hub.
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    Persist::WriteInt(Keys::DailyRewardDate, 10);
    for (const char* k :
         {Keys::FirstTimeSpinOpen, Keys::FirstTimeHalloweenOpen, Keys::FirstTimeCarnivalOpen})
        Persist::WriteBool(k, true);
    Persist::WriteInt(Keys::Total_Coin, 1000);
    Persist::WriteInt(Keys::Total_Diamond, 100);
}

// The win of level 1 pays 300 coins; a chest one of its prizes.
std::string WinLost(const Holdings& b, const Holdings& a) {
    if (auto problem = NoneDown(b, a, kEverything); !problem.empty()) return problem;
    // A win the store kept is kept whole: the next level comes with its coins.
    if (a[Keys::Level_Open] > b[Keys::Level_Open] && Gain(b, a, Keys::Total_Coin) < 300)
        return "the level was kept without its 300 coins";
    return {};
}
std::string WinTwice(const Holdings& b, const Holdings& a, bool chest) {
    // Each level won pays 300 and, with a full jar, one chest prize (800 coins, 50 diamonds or
    // 2 hints); the replay may win the next level as well.
    const int levels = a[Keys::Level_Open] - b[Keys::Level_Open];
    const int coins = Gain(b, a, Keys::Total_Coin);
    const int chestCoins = chest ? 800 : 0;
    if (coins > (300 + chestCoins) * levels)
        return "coins +" + std::to_string(coins) + " for " + std::to_string(levels) + " levels";
    if (chest) {
        const int prizes = (coins - 300 * levels) / 800 + Gain(b, a, Keys::Total_Diamond) / 50 +
                           Gain(b, a, Keys::TotalHint) / 2;
        if (prizes > levels)
            return std::to_string(prizes) + " chest prizes for " + std::to_string(levels) +
                   " levels";
    }
    return {};
}

std::vector<Path> Paths() {
    std::vector<Path> p;

    p.push_back({"level won", [] { Setup(1); },
                 [](Game& g) {
                     EnterLevel(g);
                     if (!PlayLevel(g, true)) return false;
                     FinishWon(g);
                     return true;
                 },
                 WinLost,
                 [](const Holdings& b, const Holdings& a) { return WinTwice(b, a, false); }});

    p.push_back(
        {"level won with the key chest", [] { Setup(1); },
         [](Game& g) {
             TakeOwed(g);
             EnterLevel(g);
             // The jar is full before the last tiles go (a level whose keys filled it).
             if (!PlayLevel(g, true, [](Tile_PlayArea* l) { l->jarCountLabel()->setTag(20); }))
                 return false;
             FinishWon(g);
             return true;
         },
         [](const Holdings& b, const Holdings& a) {
             if (auto problem = WinLost(b, a); !problem.empty()) return problem;
             const bool prize = Gain(b, a, Keys::Total_Coin) >= 300 + 800 ||
                                Gain(b, a, Keys::Total_Diamond) >= 50 ||
                                Gain(b, a, Keys::TotalHint) >= 2;
             if (a[Keys::Level_Open] > b[Keys::Level_Open] && !prize && !a[Keys::KeyChestOwed])
                 return std::string("the earned chest is gone");
             return std::string();
         },
         [](const Holdings& b, const Holdings& a) { return WinTwice(b, a, true); }});

    p.push_back({"level lost and continued", [] { Setup(4); },
                 [](Game& g) {
                     EnterLevel(g);
                     if (!PlayLevel(g, false)) return false;
                     auto* lost = g.d().waitFor<Level_Failed>(3.0);
                     if (!lost) return true;  // won after all: nothing to continue
                     g.TapWhenReady(lost->playOnButton());
                     g.d().advance(3.0);
                     return true;
                 },
                 [](const Holdings& b, const Holdings& a) {
                     // Diamonds buy the continue, which is played at once; nothing else goes.
                     return NoneDown(
                         b, a,
                         {Keys::Total_Coin, Keys::Total_Life, Keys::TotalHint, Keys::TotalShuffle,
                          Keys::TotalUndo, Keys::TotalThreeUndo, Keys::Level_Open, "items"});
                 },
                 [](const Holdings& b, const Holdings& a) {
                     return AtMost(b, a, Keys::Total_Coin,
                                   300 * (a[Keys::Level_Open] - b[Keys::Level_Open]));
                 }});

    p.push_back({"level left",
                 [] {
                     Setup(3);
                     Persist::WriteInt(Keys::Total_Life, 1);
                 },
                 [](Game& g) {
                     EnterLevel(g);
                     Tile_PlayArea* level = g.d().waitFor<Tile_PlayArea>(3.0);
                     if (!level) return false;
                     g.d().advance(level->entranceDelay() + 1.3);
                     g.d().tap(level->boardNode()->convertToWorldSpace(
                         level->pauseButton()->getPosition()));
                     auto* quit = g.d().waitFor<Quit_Level>(2.0);
                     if (!quit) return false;
                     g.TapWhenReady(quit->leaveButton());
                     g.d().advance(3.0);
                     return true;
                 },
                 [](const Holdings& b, const Holdings& a) {
                     if (auto problem = NoneDown(b, a, kAllButLives); !problem.empty())
                         return problem;
                     // The last life spent leaves the refill on its way.
                     if (a[Keys::Total_Life] < 1 && a["GameDate"] == 0)
                         return std::string("no lives and no refill stamp");
                     return std::string();
                 },
                 [](const Holdings&, const Holdings&) { return std::string(); }});

    for (const bool video : {false, true}) {
        p.push_back(
            {video ? "refill by video" : "refill by buy",
             [] {
                 Setup(3);
                 Persist::WriteInt(Keys::Total_Life, 0);
                 Persist::WriteIntsTogether({{"GameDate", 10},
                                             {"GameHours", 11},
                                             {"GameMinutes", 55},
                                             {"GameSeconds", 0}});
                 DayTimeStamp::Write(Keys::LifeGameStamp);
             },
             [video](Game& g) {
                 auto* area = OpenArea(g);
                 if (!area) return false;
                 if (Persist::ReadInt(Keys::Total_Life) >= 1) return true;
                 g.d().tapNode(area->lifePanel());
                 auto* popup = g.d().waitFor<Refil_Life_Popup>(2.0);
                 if (!popup) return false;
                 if (video) {
                     g.d().advance(1.6);
                     g.d().tapNode(popup->videoButton());
                     g.EarnVideo();
                 } else {
                     g.TapWhenReady(popup->buyButton());
                 }
                 g.d().advance(1.0);
                 return true;
             },
             [](const Holdings& b, const Holdings& a) {
                 if (auto problem = NoneDown(b, a, {Keys::Total_Coin, Keys::Level_Open, "items"});
                     !problem.empty())
                     return problem;
                 if (a[Keys::Total_Diamond] < b[Keys::Total_Diamond] && a[Keys::Total_Life] < 5)
                     return std::string("diamonds taken and no lives given");
                 return std::string();
             },
             [](const Holdings& b, const Holdings& a) {
                 // One refill: never more than its price taken.
                 if (b[Keys::Total_Diamond] - a[Keys::Total_Diamond] > 50)
                     return std::string("paid for two refills");
                 return std::string();
             }});
    }

    p.push_back(
        {"lives back by the countdown",
         [] {
             Setup(3);
             Persist::WriteInt(Keys::Total_Life, 0);
             // Out of lives 29:57 ago; the area's own refill is not due.
             Persist::WriteIntsTogether(
                 {{"GameDate", 10}, {"GameHours", 11}, {"GameMinutes", 30}, {"GameSeconds", 3}});
             DayTimeStamp::Write(Keys::LifeGameStamp);
         },
         [](Game& g) {
             OpenArea(g);
             g.d().advance(5.0);
             return true;
         },
         [](const Holdings& b, const Holdings& a) {
             if (auto problem = NoneDown(b, a, kEverything); !problem.empty()) return problem;
             if (a[Keys::Total_Life] < 1 && a["GameDate"] == 0)
                 return std::string("no lives and no refill on its way");
             return std::string();
         },
         [](const Holdings&, const Holdings&) { return std::string(); }});

    for (int number : {1, 2, 3}) {
        p.push_back({number == 1   ? "item bought in area 1"
                     : number == 2 ? "item bought in area 2"
                                   : "item bought in area 3",
                     [number] {
                         Setup(30);
                         Persist::WriteInt(Keys::Total_Coin, 20000);
                         Persist::WriteInt(Keys::MS_LevelOpen, number);
                         Persist::WriteInt(Keys::PA1_UpgradeCNT, 0);
                     },
                     [number](Game& g) {
                         AreaScreen* area = OpenArea(g, number);
                         TakeOwed(g);
                         return BuyFirstItem(g, area);
                     },
                     [](const Holdings& b, const Holdings& a) { return PaidForItem(b, a, "item"); },
                     [](const Holdings&, const Holdings&) { return std::string(); }});
    }

    p.push_back({"the first-run lesson's floor",
                 [] {
                     Setup(1);
                     // Area 1 never opened: its lesson leads to the floor.
                     eng::SettingsStore::instance().setInteger(Keys::PAFirstTimeOpen, 0);
                     eng::SettingsStore::instance().setBool(Keys::FirstTimeLSIndication, false);
                     eng::SettingsStore::instance().setInteger(Keys::Total_Coin, 650);
                     eng::SettingsStore::instance().flush();
                 },
                 [](Game& g) {
                     auto* area = g.d().findOf<PlayArea_1>();
                     if (!area) area = dynamic_cast<PlayArea_1*>(OpenArea(g));
                     if (!area || Persist::ReadBool(Persist::Key(Keys::Item_done, 1))) return true;
                     g.d().advance(1.0);
                     g.d().tapNode(area->playButton());
                     g.d().advance(1.1);
                     g.d().tapNode(area->itemNodes(1).marker);
                     g.d().advance(1.1);
                     g.d().tapNode(area->itemNodes(1).price.panel);
                     g.d().advance(6.0);
                     return Persist::ReadBool(Persist::Key(Keys::Item_done, 1));
                 },
                 [](const Holdings& b, const Holdings& a) { return PaidForItem(b, a, "floor"); },
                 [](const Holdings& b, const Holdings& a) {
                     // One floor, paid for once.
                     if (b[Keys::Total_Coin] - a[Keys::Total_Coin] > 600)
                         return std::string("the floor paid for twice");
                     return std::string();
                 }});

    p.push_back({"gift box claimed and doubled",
                 [] {
                     Setup(30);
                     Persist::WriteInt(Keys::Total_Coin, 20000);
                     Persist::WriteBool(Persist::Key(Keys::Item_done, 1), true);
                     Persist::WriteInt(Keys::PA1_UpgradeCNT, 5);
                 },
                 [](Game& g) {
                     AreaScreen* area = OpenArea(g);
                     if (!g.d().findOf<PlayArea_GiftOpen>() && !BuyFirstItem(g, area)) return false;
                     auto* box = g.d().waitFor<PlayArea_GiftOpen>(4.0);
                     if (!box) return true;
                     g.d().advance(6.6);
                     if (box->videoButton()->getPositionX() < 8000.f) {
                         g.d().tapNode(box->videoButton());
                         g.EarnVideo();
                     }
                     g.TapWhenReady(box->claimButton());
                     g.d().advance(4.5);
                     return true;
                 },
                 [](const Holdings& b, const Holdings& a) {
                     if (auto problem = PaidForItem(b, a, "item"); !problem.empty()) return problem;
                     // An earned box is owed until it is paid.
                     if (a["items"] > b["items"] && a[Keys::PA1_UpgradeCNT] < 6 &&
                         Gain(b, a, Keys::Total_Diamond) <= 0)
                         return std::string("the earned box is gone unpaid");
                     return std::string();
                 },
                 [](const Holdings& b, const Holdings& a) {
                     // The box pays twice at most (its video, then its claim).
                     return AtMost(b, a, Keys::Total_Diamond, 2 * b[Keys::RND_Diamond_Box]);
                 }});

    p.push_back({"daily reward",
                 [] {
                     Setup(10);
                     Persist::WriteBool(Keys::DailyRewardFirstTime, false);
                     Persist::WriteInt(Keys::DailyRewardDate, 0);
                 },
                 [](Game& g) {
                     OpenArea(g);
                     auto* popup = g.d().findOf<Daily_Reward>();
                     if (!popup) return true;  // the day is spent
                     g.d().advance(2.0);
                     g.d().tapNode(popup->back(1));
                     g.d().advance(3.4);
                     g.TapWhenReady(popup->claimButton());
                     g.d().advance(4.0);
                     return true;
                 },
                 [](const Holdings& b, const Holdings& a) {
                     return PrizeKept(b, a, Keys::DailyRewardDate);
                 },
                 [](const Holdings& b, const Holdings& a) {
                     const events::Prize& prize = Daily_Reward::PrizeOf(1);
                     const char* key = Inventory::key(prize.counter);
                     return AtMost(b, a, key, prize.amount);
                 }});

    p.push_back(
        {"lucky wheel", [] { Setup(20); },
         [](Game& g) {
             auto* area = OpenArea(g);
             if (!area) return false;
             if (StampAge(Keys::SpinGameStamp, kSpinCooldownPeriod).running) return true;
             auto* wheel = Screen::OpenPopup<Spin_Screen>(area);
             if (!wheel) return false;
             // The spin is paid for by a video.
             g.TapWhenReady(wheel->spinButton());
             g.EarnVideo();
             g.d().stepUntil([&] { return wheel->claimButton() != nullptr; }, 12.0);
             g.TapWhenReady(wheel->claimButton());
             g.d().advance(4.0);
             return true;
         },
         [](const Holdings& b, const Holdings& a) { return PrizeKept(b, a, "SpinGameDate"); },
         [](const Holdings& b, const Holdings& a) {
             int rising = 0;
             for (const char* k : kCounters) rising += Gain(b, a, k) > 0 ? 1 : 0;
             if (rising > 1) return std::string("two prizes paid");
             return std::string();
         }});

    p.push_back({"claim ladder",
                 [] {
                     Setup(20);
                     Persist::WriteInt(Keys::SelectedSequenceType, 1);
                     Persist::WriteInt(Keys::SelectedSequenceNo, 1);
                 },
                 [](Game& g) {
                     auto* area = OpenArea(g);
                     if (!area) return false;
                     auto* ladder = Screen::OpenPopup<Sequence_Popup>(area);
                     if (!ladder) return false;
                     g.d().advance(3.0);
                     const int step = ladder->step();
                     if (step < 1 || step > 2) return true;
                     g.TapWhenReady(ladder->stepButton(step));
                     g.d().stepUntil([&] { return ladder->claimButton() != nullptr; }, 4.0);
                     g.TapWhenReady(ladder->claimButton());
                     g.d().advance(4.0);
                     return true;
                 },
                 [](const Holdings& b, const Holdings& a) {
                     return PrizeKept(b, a, Keys::SelectedSequenceNo);
                 },
                 [](const Holdings& b, const Holdings& a) {
                     // Steps 1 and 2 of layout 1: 300, then 500 coins, each paid with its step.
                     const int steps = a[Keys::SelectedSequenceNo] - b[Keys::SelectedSequenceNo];
                     return AtMost(b, a, Keys::Total_Coin, steps >= 2 ? 800 : steps * 300);
                 }});

    p.push_back({"box ladder",
                 [] {
                     Setup(20);
                     Persist::WriteInt(Keys::SelectedHalloween, 1);
                 },
                 [](Game& g) {
                     auto* area = OpenArea(g);
                     if (!area) return false;
                     auto* ladder = Screen::OpenPopup<Halloween_Popup>(area);
                     if (!ladder) return false;
                     if (ladder->step() > 1) return true;
                     g.d().advance(3.0);
                     g.d().tapNode(ladder->videoButton());
                     g.EarnVideo();
                     g.d().advance(6.0);
                     return true;
                 },
                 [](const Holdings& b, const Holdings& a) {
                     return PrizeKept(b, a, Keys::SelectedHalloween);
                 },
                 [](const Holdings& b, const Holdings& a) {
                     const int steps = a[Keys::SelectedHalloween] - b[Keys::SelectedHalloween];
                     const events::Prize& prize = Halloween_Popup::PrizeOf(1);
                     return AtMost(b, a, Inventory::key(prize.counter), steps * prize.amount);
                 }});

    p.push_back({"mini-game stage and its reward",
                 [] {
                     Setup(20);
                     Persist::WriteBool(Keys::FirstTimeIndiMGZQ, true);
                     Persist::WriteInt(Keys::MG_LevelNO, 1);
                     Persist::WriteInt(Keys::MG_Level_Open, 2);
                     Persist::WriteInt("CoinDate", 0);
                 },
                 [](Game& g) {
                     if (StampAge(Keys::CoinStamp, kCoinCooldownPeriod).running) return true;
                     GameGlobals::SelectedLevelScreen = 1;
                     g.d().run(MiniGame_PlayArea::createScene());
                     auto* board = g.d().waitFor<MiniGame_PlayArea>(2.0);
                     if (!board) return false;
                     g.d().advance(board->flyInDelay() + 0.6);
                     PlayBoard(g, board);
                     g.d().advance(1.0);
                     auto* gift = g.d().waitFor<MiniGame_GiftOpen>(6.0);
                     if (!gift) return Persist::ReadInt(Keys::MG_Level_Open) == 2;
                     g.TapWhenReady(gift->claimButton(), 10.0);
                     g.d().advance(4.0);
                     return true;
                 },
                 [](const Holdings& b, const Holdings& a) { return NoneDown(b, a, kEverything); },
                 [](const Holdings& b, const Holdings& a) {
                     // One stage, one reward: 400 coins and 25 diamonds.
                     if (auto problem = AtMost(b, a, Keys::Total_Coin, 400); !problem.empty())
                         return problem;
                     return AtMost(b, a, Keys::Total_Diamond, 25);
                 }});

    p.push_back({"booster offer by buy and by video",
                 [] {
                     Setup(3);
                     Persist::WriteInt(Keys::TotalHint, 0);
                     Persist::WriteInt(Keys::TotalUndo, 0);
                 },
                 [](Game& g) {
                     EnterLevel(g);
                     Tile_PlayArea* level = g.d().waitFor<Tile_PlayArea>(3.0);
                     if (!level) return false;
                     g.d().advance(level->entranceDelay() + 1.3);
                     // The magnet bought with diamonds, the undo for a video.
                     for (const bool video : {false, true}) {
                         const char* key = video ? Keys::TotalUndo : Keys::TotalHint;
                         if (Persist::ReadInt(key) >= 1) continue;
                         eng::Sprite* button = video ? level->undoButton() : level->magnetButton();
                         g.d().tap(level->boardNode()->convertToWorldSpace(button->getPosition()));
                         auto* offer = g.d().waitFor<WatchAds_Popup>(2.0);
                         if (!offer) return false;
                         g.d().advance(1.6);
                         if (video) {
                             g.d().tapNode(offer->videoButton());
                             g.EarnVideo();
                             if (offer->claimButton()) g.TapWhenReady(offer->claimButton());
                         } else if (offer->buyButton()) {
                             g.TapWhenReady(offer->buyButton());
                         }
                         g.d().advance(2.5);
                         if (auto* still = g.d().findOf<WatchAds_Popup>())
                             g.TapWhenReady(still->closeButton());
                         g.d().advance(1.0);
                     }
                     return true;
                 },
                 [](const Holdings& b, const Holdings& a) {
                     if (auto problem =
                             NoneDown(b, a, {Keys::Total_Coin, Keys::Level_Open, "items"});
                         !problem.empty())
                         return problem;
                     if (a[Keys::Total_Diamond] < b[Keys::Total_Diamond] &&
                         a[Keys::TotalHint] <= b[Keys::TotalHint])
                         return std::string("diamonds paid and no booster");
                     return std::string();
                 },
                 [](const Holdings&, const Holdings&) { return std::string(); }});
    return p;
}

// --- the sweep --------------------------------------------------------------------------------

bool IntegrityOk(const std::string& file, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "can't open";
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        ok = r && std::strcmp(r, "ok") == 0;
        if (!ok) why = r ? r : "no answer";
    } else {
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// What a kill just after the commit leaves on disk: the database and its write-ahead log.
void CopyAsKilled(const std::string& store, const fs::path& to) {
    fs::create_directories(to);
    fs::copy_file(store, to / "settings.db", fs::copy_options::overwrite_existing);
    const fs::path wal = store + "-wal";
    if (fs::exists(wal))
        fs::copy_file(wal, to / "settings.db-wal", fs::copy_options::overwrite_existing);
}

struct Totals {
    int paths = 0, killPoints = 0, lost = 0, twice = 0, broken = 0;
};

void Sweep(const Path& path, const fs::path& root, bool quick, bool verbose, Totals& totals) {
    const fs::path dir = root / std::to_string(totals.paths);
    fs::create_directories(dir);
    const std::string store = (dir / "settings.db").string();
    Holdings before;
    std::vector<fs::path> copies;
    bool played = false;
    {
        Game g(store, false);
        path.setup();
        Inventory::reloadAll();
        before = Read();
        auto& s = eng::SettingsStore::instance();
        size_t logged = s.log().size();
        s.setCommitHook([&](uint64_t n) {
            const fs::path to = dir / ("kill-" + std::to_string(n));
            CopyAsKilled(store, to);
            copies.push_back(to);
            if (verbose) {
                std::string keys;
                for (size_t i = logged; i < s.log().size(); ++i)
                    if (!s.log()[i].isFlush) keys += " " + s.log()[i].key;
                logged = s.log().size();
                std::printf("  %s commit %zu:%s\n", path.name, copies.size(), keys.c_str());
            }
        });
        played = path.play(g);
        s.setCommitHook(nullptr);
    }
    ++totals.paths;
    int lost = 0, twice = 0, checked = 0;
    std::string firstProblem;
    for (size_t k = 0; k < copies.size(); ++k) {
        if (quick && k % 3 != 0 && k + 1 != copies.size()) continue;
        ++checked;
        const std::string copy = (copies[k] / "settings.db").string();
        std::string why;
        if (!IntegrityOk(copy, why)) {
            ++lost;
            if (firstProblem.empty()) firstProblem = "kill " + std::to_string(k + 1) + ": " + why;
            continue;
        }
        Game g(copy, true);
        // The launch walks the splash and the title to the stored area and its opening.
        g.d().advance(9.0);
        const Holdings reopened = Read();
        std::string problem = path.lost(before, reopened);
        if (problem.empty()) {
            path.play(g);
            g.d().advance(1.0);
            const Holdings after = Read();
            problem = path.lost(before, after);
            if (problem.empty()) {
                if (std::string t = path.paidTwice(before, after); !t.empty()) {
                    ++twice;
                    if (firstProblem.empty())
                        firstProblem = "kill " + std::to_string(k + 1) + ": paid twice: " + t;
                }
                continue;
            }
        }
        ++lost;
        if (firstProblem.empty())
            firstProblem = "kill " + std::to_string(k + 1) + ": lost: " + problem;
    }
    totals.killPoints += checked;
    totals.lost += lost;
    totals.twice += twice;
    if (!played || copies.empty()) ++totals.broken;
    std::printf("%-34s %3zu commits, %3d kill points, %d lost, %d paid twice%s%s%s\n", path.name,
                copies.size(), checked, lost, twice, played ? "" : ", NOT PLAYED TO ITS END",
                firstProblem.empty() ? "" : "; first: ", firstProblem.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = std::getenv("TILECOVE_QUICK") != nullptr;
    std::string only;
    std::string keep;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
            keep = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: storesweep [--quick] [--verbose] [--only NAME] [--keep DIR]\n");
            return 2;
        }
    }
    const fs::path root =
        keep.empty() ? fs::temp_directory_path() / ("storesweep-" + std::to_string(::getpid()))
                     : fs::path(keep);
    fs::create_directories(root);
    Totals totals;
    for (const Path& p : Paths()) {
        if (!only.empty() && only != p.name) continue;
        Sweep(p, root, quick, verbose, totals);
    }
    if (keep.empty()) {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::printf("storesweep: %d paths, %d kill points, %d lost, %d paid twice\n", totals.paths,
                totals.killPoints, totals.lost, totals.twice);
    if (totals.lost || totals.twice) return 1;
    return totals.broken ? 2 : 0;
}
