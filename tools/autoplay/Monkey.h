// The random tapper: plays a level by tapping at random, as an impatient player would: free and
// covered tiles, every booster (all unlocked and stocked), the wild card, the pause button and
// its close, the lost popup's play-on, at random moments (the entrance's flight and the moment
// after a triple included). It looks for the states a player cannot leave:
//
//   - after every frame the level screen's nodes must say what its board model holds;
//   - the rack never holds a tile past its slots (a glued pair may stand one past them for a
//     moment), and on a board at rest never more tiles than slots nor a gap before a tile;
//   - whenever nothing moves, either a tile can be taken, a booster can act, or the level ends:
//     a board that stays like that is a dead board.
//
// A run is fixed by its level and seed: the same pair replays the same taps, so a dead board's
// tap log (printed with it) can be followed step by step.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/testing/Driver.h"
#include "game/GameRoutes.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "game/outcome/Booster_UnLock.h"
#include "game/outcome/Key_Collect_Gift.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/Level_Failed.h"
#include "game/outcome/Quit_Level.h"
#include "game/outcome/WatchAds_Popup.h"
#include "tools/autoplay/AutoPlayer.h"

namespace autoplay {

struct MonkeyOptions {
    uint32_t seed = 1;
    float frame = 0.05f;
    // Game seconds after which a level that has not ended counts as a dead board.
    double limitSeconds = 1200;
    // Game seconds a board may stand still with nothing to do before it counts as dead.
    double deadSeconds = 6;
    // Plays on after a loss this many times, then gives the level up.
    int continues = 2;
    int boosterStock = 40;
};

struct MonkeyTap {
    double at = 0;     // game seconds from the level's start
    std::string what;  // "tile 12", "magnet", "pause", ...
};

struct MonkeyResult {
    int level = 0;
    bool won = false;
    bool ended = false;
    int taps = 0;
    double gameSeconds = 0;
    bool dead = false;
    std::string deadWhy;
    int rackFaults = 0;
    std::string rackFault;  // the first
    int disagreements = 0;
    std::string disagreement;  // the first
    std::vector<MonkeyTap> log;
};

class Monkey {
  public:
    explicit Monkey(MonkeyOptions options) : options_(options) {}

    MonkeyResult Play(int level) {
        MonkeyResult r;
        r.level = level;
        rng_.seed(LevelSeed(options_.seed, level) ^ 0x9E3779B9u);
        GameGlobals::reset();
        eng::testing::Options o;
        o.seed = LevelSeed(options_.seed, level);
        driver_ = std::make_unique<eng::testing::Driver>(o);
        RegisterGameRoutes();
        FirstRun::RunBlocks();
        PrepareStore(level);
        GameGlobals::SelectedPlayArea = level;
        driver_->run(Tile_PlayArea::createScene());
        board_ = driver_->findOf<Tile_PlayArea>();
        if (!board_) {
            r.dead = true;
            r.deadWhy = "no level screen";
            Finish();
            return r;
        }
        start_ = driver_->now();
        double still = 0;      // seconds the board has stood with nothing to do
        double nextTap = 0.5;  // when the next random tap comes
        int continuesLeft = options_.continues;
        while (Now() < options_.limitSeconds) {
            Prune();
            if (Has<Level_Completed>() || Has<Key_Collect_Gift>()) {
                r.won = r.ended = true;
                break;
            }
            if (Level_Failed* failed = Find<Level_Failed>()) {
                if (continuesLeft == 0) {
                    r.ended = true;
                    break;
                }
                // Its buttons wake after their entrance; then play on.
                if (failed->playOnButton()->getScale() >= 0.99f && Age(failed) > 2.6) {
                    --continuesLeft;
                    TapOnce(r, failed->playOnButton(), "play on");
                } else {
                    Step();
                }
                continue;
            }
            // Offers and the pause popup are closed again (the monkey does not shop).
            if (WatchAds_Popup* offer = Find<WatchAds_Popup>()) {
                if (Age(offer) > 1.2) {
                    TapOnce(r, offer->closeButton(), "offer close");
                } else {
                    Step();
                }
                continue;
            }
            if (Booster_UnLock* notice = Find<Booster_UnLock>()) {
                if (Age(notice) > 1.2) {
                    TapOnce(r, Chance(0.5) ? notice->closeButton() : notice->playButton(),
                            "notice close");
                } else {
                    Step();
                }
                continue;
            }
            if (Quit_Level* quit = Find<Quit_Level>()) {
                if (Age(quit) > pauseFor_) {
                    TapOnce(r, quit->closeButton(), "pause close");
                } else {
                    Step();
                }
                continue;
            }

            Check(r);

            // The moment after a triple (the rack has its gap) draws taps more than others.
            const bool afterTriple = RackHasGap();
            if (Now() >= nextTap || (afterTriple && Chance(0.5))) {
                RandomTap(r);
                nextTap = Now() + Uniform(0.0, 0.35);
                continue;
            }

            // Nothing moves and nothing can be done: how long has it been so?
            if (NothingToDo())
                still += options_.frame;
            else
                still = 0;
            if (still > options_.deadSeconds) {
                r.dead = true;
                r.deadWhy = "nothing moves and nothing can be done";
                break;
            }
            Step();
        }
        if (!r.ended && !r.dead) {
            r.dead = true;
            r.deadWhy =
                "the level did not end in " + std::to_string(int(options_.limitSeconds)) + " s";
        }
        r.gameSeconds = Now();
        Finish();
        return r;
    }

  private:
    double Now() const { return driver_->now() - start_; }

    void PrepareStore(int level) {
        // Boosters unlocked, but the level that introduces one may show its notice.
        struct Unlock {
            const char* key;
            int level;
        };
        for (const Unlock u : {Unlock{Keys::UndoUnLock, 6}, Unlock{Keys::ShuffleUnLock, 7},
                               Unlock{Keys::HintUnLock, 9}, Unlock{Keys::ThreeUndoUnLock, 10}}) {
            Persist::WriteBool(u.key, u.level != level || Chance(0.5));
        }
        Persist::WriteBool(Keys::Tile_PlayAreaFirstIndication, level != 1 || Chance(0.5));
        for (int l : {13, 22, 32, 41, 66, 71, 81, 96, 111, 126, 141, 156, 171}) {
            Persist::WriteBool(Persist::Key(Keys::Tile_PlayAreaFirstIndication_d, l),
                               l != level || Chance(0.5));
        }
        for (auto c : {Inventory::TotalHint, Inventory::TotalUndo, Inventory::TotalShuffle,
                       Inventory::TotalThreeUndo}) {
            Inventory::store(c, options_.boosterStock);
        }
        Inventory::store(Inventory::Total_Diamond, 10000);
    }

    void Finish() {
        board_ = nullptr;
        lastPopupButton_ = nullptr;
        opened_.clear();
        driver_.reset();
        GameGlobals::reset();
    }

    void Step() { driver_->step(options_.frame); }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    double Uniform(double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng_);
    }
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    template <class T>
    T* Find() const {
        for (eng::Node* n : board_->getChildren()) {
            if (auto* t = dynamic_cast<T*>(n)) return t;
        }
        return nullptr;
    }
    template <class T>
    bool Has() const {
        return Find<T>() != nullptr;
    }
    // Game seconds since a popup was first seen.
    double Age(const eng::Node* popup) {
        for (const auto& [node, at] : opened_) {
            if (node == popup) return Now() - at;
        }
        opened_.push_back({popup, Now()});
        return 0;
    }

    // Forgets the popups that have gone.
    void Prune() {
        std::erase_if(opened_, [this](const auto& entry) {
            for (eng::Node* n : board_->getChildren()) {
                if (n == entry.first) return false;
            }
            return true;
        });
    }

    // A popup's button, once: a closing popup is left to close.
    void TapOnce(MonkeyResult& r, const eng::Node* button, std::string what) {
        if (button == lastPopupButton_ && Now() - lastPopupTap_ < 1.0) {
            Step();
            return;
        }
        lastPopupButton_ = button;
        lastPopupTap_ = Now();
        Tap(r, driver_->centreOf(button), std::move(what));
    }

    void Tap(MonkeyResult& r, eng::Vec2 p, std::string what) {
        r.log.push_back({Now(), std::move(what)});
        ++r.taps;
        driver_->tap(p);
    }

    eng::Vec2 OnBoard(const eng::Node* n) const {
        return board_->boardNode()->convertToWorldSpace(n->getPosition());
    }

    void RandomTap(MonkeyResult& r) {
        const double roll = Uniform(0, 1);
        const int n = board_->tileCount();
        if (roll < 0.45) {
            // A free tile, if there is one.
            std::vector<int> free;
            for (int k = 1; k <= n; ++k) {
                if (board_->isFree(k) && board::IsOnBoard(board_->model().stateOf(k)))
                    free.push_back(k);
            }
            if (!free.empty()) {
                const int k = free[static_cast<size_t>(Pick(0, int(free.size()) - 1))];
                Tap(r, board_->tileTapPoint(k), "tile " + std::to_string(k));
                return;
            }
        }
        if (roll < 0.7 && n > 0) {
            // Any tile on the board, covered or not.
            const int k = Pick(1, n);
            if (!board::IsDone(board_->model().stateOf(k))) {
                Tap(r, board_->tileTapPoint(k), "tile " + std::to_string(k));
                return;
            }
        }
        if (roll < 0.92) {
            struct Button {
                const eng::Node* node;
                const char* name;
            };
            const Button buttons[] = {
                {board_->undoButton(), "undo"},          {board_->shuffleButton(), "shuffle"},
                {board_->magnetButton(), "magnet"},      {board_->threeUndoButton(), "three-undo"},
                {board_->wildCardButton(), "wild card"}, {board_->extraSlotButton(), "extra slot"},
            };
            const Button& b = buttons[static_cast<size_t>(Pick(0, 5))];
            // The extra slot's offer is left alone but for the level-12 tutorial.
            if (b.node == board_->extraSlotButton() &&
                board_->unlockTutorialButton() != board_->extraSlotButton()) {
                Step();
                return;
            }
            if (b.node->getPositionX() > 5000.f) {  // parked
                Step();
                return;
            }
            Tap(r, OnBoard(b.node), b.name);
            return;
        }
        if (roll < 0.95) {
            pauseFor_ = Uniform(1.1, 2.5);
            Tap(r, OnBoard(board_->pauseButton()), "pause");
            return;
        }
        // Anywhere on the screen (an introduction's or a notice's close takes any touch).
        Tap(r, {float(Pick(0, 1136)), float(Pick(0, 640))}, "screen");
    }

    bool RackHasGap() const {
        const board::BoardModel& m = board_->model();
        bool empty = false;
        for (int s = 1; s < board::kModelRackEntries; ++s) {
            if (m.rackKind(s) == 0) {
                empty = true;
            } else if (empty) {
                return true;
            }
        }
        return false;
    }

    void Check(MonkeyResult& r) {
        if (const std::string d = board_->NodesDisagree(); !d.empty()) {
            if (r.disagreements++ == 0) r.disagreement = "at " + Seconds(Now()) + ": " + d;
        }
        const board::BoardModel& m = board_->model();
        const int k = m.rackCapacity();
        int last = 0, count = 0;
        for (int s = 1; s < board::kModelRackEntries; ++s) {
            if (m.rackKind(s) != 0 || m.rackTile(s) != 0) {
                last = s;
                ++count;
            }
        }
        std::string fault;
        if (last > k + 1) {
            fault = "a tile in slot " + std::to_string(last) + " of " + std::to_string(k);
        } else if (board_->BoardAtRest() && (last > k || count > k)) {
            fault = std::to_string(count) + " tiles in " + std::to_string(k) + " slots at rest";
        } else if (board_->BoardAtRest() && RackHasGap()) {
            fault = "a gap before a tile at rest";
        }
        if (!fault.empty()) {
            if (r.rackFaults++ == 0) r.rackFault = "at " + Seconds(Now()) + ": " + fault + Rack();
        }
    }

    std::string Rack() const {
        std::string s = " (rack";
        for (int i = 1; i <= 10; ++i) s += " " + std::to_string(board_->model().rackKind(i));
        return s + ")";
    }

    // The board stands still, input is on, the level has not ended, no tile can be taken and no
    // booster would change that.
    bool NothingToDo() const {
        if (!eng::Director::instance().getEventDispatcher().isEnabled()) return false;
        const board::BoardModel& m = board_->model();
        if (m.end() != board::EndState::None || !m.freeRuleOn()) return false;
        if (board_->unlockTutorialActive() || board_->continueButton()->isVisible()) return false;
        if (m.CanTakeAny()) return false;
        board::BoardModel trial = m;
        if (trial.Magnet().placedCount > 0) return false;
        trial = m;
        if (trial.Undo(1).returnedCount > 0) return false;
        return true;
    }

    static std::string Seconds(double t) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f s", t);
        return buf;
    }

    MonkeyOptions options_;
    std::mt19937 rng_;
    std::unique_ptr<eng::testing::Driver> driver_;
    Tile_PlayArea* board_ = nullptr;
    double start_ = 0;
    double pauseFor_ = 1.5;
    const eng::Node* lastPopupButton_ = nullptr;
    double lastPopupTap_ = -10;
    std::vector<std::pair<const eng::Node*, double>> opened_;
};

}  // namespace autoplay
