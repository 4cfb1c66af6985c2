// The autoplayer: plays a level headless through taps on free tiles, by the fair player's rule
// (FairRule.h) or by a plan of taps given for the level's deal (a solver's sequence), until the
// level-won or level-lost popup opens. After every move the level screen's nodes must
// say what its board model holds, or the run stops with the difference as its problem. Used by
// the autoplay tool and by its test.
//
// With boosters on, the player starts each level holding a few of each and taps the bar's
// buttons as a player would: the wild card whenever it lights, the magnet when no tap
// completes a kind and the rack runs short of room (or no tile can be taken), the shuffle when
// no tap matches anything in a nearly full rack. Off by default, so clear rates can be compared.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/testing/Driver.h"
#include "game/GameRoutes.h"
#include "game/board/BoardAssets.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "game/outcome/Key_Collect_Gift.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/Level_Failed.h"
#include "tools/autoplay/FairRule.h"

namespace autoplay {

struct Options {
    uint32_t seed = 1;
    // Frame length while waiting; the game's timers and actions take long frames in their stride.
    float frame = 0.05f;
    // Game seconds after which a level that has not ended counts as hung.
    double limitSeconds = 1800;
    // Game seconds without any change to the board while input is on (no tile can be taken, or
    // the screen refuses every tap the player tries) after which it counts as stuck.
    double stuckSeconds = 20;
    // Game seconds with touch input off and the board unchanged after which it counts as stuck.
    double inputOffSeconds = 60;
    // Use the booster bar (each level starts with this many of each booster).
    bool boosters = false;
    int boosterStock = 3;
    // A plan: given the deal seed the level screen dealt from, the tiles to tap in order. Set,
    // the player taps these instead of following its rule, and a planned tile that cannot be
    // tapped ends the run with that as its problem.
    std::function<std::vector<int>(uint32_t dealSeed)> plan;
};

// One tap of a run: the tile aimed at, the engine step whose input it was, and the board as the
// player saw it just before (rack kinds of slots 1..10; '1' for each tile a tap would act on).
struct TapRecord {
    int step = 0;  // index into Result::steps
    int tile = 0;
    std::array<int, 10> rack{};
    std::string takeable;
};

struct Result {
    int level = 0;
    bool won = false;
    bool ended = false;  // a won or lost popup opened
    int moves = 0;
    int boostersUsed = 0;   // taps on the booster bar and the wild card
    uint32_t dealSeed = 0;  // the seed the level screen dealt from
    uint32_t specials = 0;  // the special tiles the screen set up (bits of board::SpecialKind)
    double gameSeconds = 0;
    std::string problem;  // why it did not end
    // Why the level was lost, in a few words; empty when it was won. Every run ends won or lost:
    // the lost popup says why (a full rack, a bomb, a frozen board), and a run the player had to
    // stop (a hung level, a board where nothing could be taken) is lost with what stopped it.
    std::string reason;
    // A board on which every free tile is kept by a special (a player would need a booster):
    // the run stops there as lost, and this names what kept the tiles.
    std::string blockedBy;
    // The run as a replay needs it: the clock at the end of every engine step from the level's
    // start, and the taps.
    std::vector<double> steps;
    std::vector<TapRecord> taps;
    // The level's tutorial opened the eighth rack slot before the first tap (level 12).
    bool extraSlot = false;
};

// The seed of one level's run: a different deal per level, the same for the same seed.
inline uint32_t LevelSeed(uint32_t seed, int level) {
    return seed * 1000003u + static_cast<uint32_t>(level) * 7919u;
}

class Player {
  public:
    explicit Player(Options options) : options_(options) {}

    Result Play(int level) {
        Result r;
        r.level = level;
        GameGlobals::reset();
        eng::testing::Options o;
        o.seed = LevelSeed(options_.seed, level);
        driver_ = std::make_unique<eng::testing::Driver>(o);
        RegisterGameRoutes();
        FirstRun::RunBlocks();
        MarkAidsShown();
        if (options_.boosters) {
            for (auto c : {Inventory::TotalHint, Inventory::TotalUndo, Inventory::TotalShuffle,
                           Inventory::TotalThreeUndo}) {
                Inventory::store(c, options_.boosterStock);
            }
        }
        GameGlobals::SelectedPlayArea = level;
        driver_->run(Tile_PlayArea::createScene());
        board_ = driver_->findOf<Tile_PlayArea>();
        if (!board_) {
            r.problem = "no level screen";
            r.reason = LossReason(r);
            Finish();
            return r;
        }
        r.dealSeed = board_->dealSeed();
        r.specials = Tile_PlayArea::kShownSpecials;
        plan_.clear();
        planned_ = 0;
        const bool planned = static_cast<bool>(options_.plan);
        if (planned) plan_ = options_.plan(r.dealSeed);
        const double start = driver_->now();
        start_ = start;
        steps_ = &r.steps;
        double idle = 0;
        int seenMoves = -1;  // the board's move count when the player last looked
        int tapsSince = 0;   // taps since then
        Step(board_->entranceDelay() + 1.2);
        // A tutorial that holds the tiles (level 12's extra slot, on every play): its button is
        // tapped as a player taps it.
        if (eng::Sprite* button = board_->unlockTutorialButton();
            button && board_->unlockPointerShown()) {
            for (double waited = 0; !driver_->inputOn() && waited < 3.0; waited += options_.frame) {
                Step(options_.frame);
            }
            driver_->tap(board_->boardNode()->convertToWorldSpace(button->getPosition()));
            Step(0.5);
            r.extraSlot = board_->extraSlotOpen();
        }
        while (driver_->now() - start < options_.limitSeconds) {
            if (HasChild<Level_Completed>() || HasChild<Key_Collect_Gift>()) {
                r.won = r.ended = true;
                break;
            }
            if (HasChild<Level_Failed>()) {
                r.ended = true;
                // A board that froze (no tile left could be taken) is lost as a full rack is;
                // the line names what kept the tiles.
                if (board_->lostFrozen()) r.blockedBy = BlockedBy();
                break;
            }
            // The board changed since the last look: the player is not stuck (a tap that the
            // board does not follow does not count: a glued pair takes a moment to tear, but a
            // screen that refuses every tap must not keep the player tapping for ever).
            if (const int moves = board_->model().moveCount(); moves != seenMoves) {
                seenMoves = moves;
                idle = 0;
                tapsSince = 0;
            }
            if (!driver_->inputOn()) {
                idle += options_.frame;
                if (idle > options_.inputOffSeconds) {
                    r.problem = "touch input stayed off for " +
                                std::to_string(int(options_.inputOffSeconds)) + " s";
                    break;
                }
                Step(options_.frame);
                continue;
            }
            // After every move the nodes show what the model holds.
            if (const std::string differs = board_->NodesDisagree(); !differs.empty()) {
                r.problem = "after " + std::to_string(r.moves) + " moves: " + differs;
                break;
            }
            int tile = 0;
            std::optional<eng::Vec2> tap;
            if (planned) {
                if (planned_ >= plan_.size()) {
                    idle += options_.frame;
                    if (idle > options_.stuckSeconds) {
                        r.problem = "the plan ended before the level";
                        break;
                    }
                    Step(options_.frame);
                    continue;
                }
                tile = plan_[planned_];
                if (board_->isTakeable(tile) || board_->takeableGluePartner(tile) != 0)
                    tap = TapPointFor(tile);
                if (!tap) {
                    // The last move's reactions may still be on their way (a mystery box
                    // opens after the flight): a player waits a moment for them.
                    idle += options_.frame;
                    if (idle > 2.0) {
                        r.problem = "planned tap " + std::to_string(planned_ + 1) + " on tile " +
                                    std::to_string(tile) + " cannot be made";
                        break;
                    }
                    Step(options_.frame);
                    continue;
                }
                ++planned_;
            } else {
                tap = ChooseTap(&tile);
                if (options_.boosters) {
                    if (std::optional<eng::Vec2> b = ChooseBooster(tap.has_value())) {
                        if (idle > options_.stuckSeconds) {
                            r.problem = "the board took none of the last " +
                                        std::to_string(tapsSince) + " taps (the last a booster)";
                            break;
                        }
                        idle += options_.frame;
                        ++tapsSince;
                        driver_->tap(*b);
                        r.steps.push_back(driver_->now() - start);
                        ++r.boostersUsed;
                        Step(options_.frame);
                        continue;
                    }
                }
            }
            if (!tap) {
                idle += options_.frame;
                if (idle > options_.stuckSeconds) {
                    r.blockedBy = BlockedBy();
                    if (r.blockedBy.empty()) r.problem = "no tile can be taken";
                    break;
                }
                Step(options_.frame);
                continue;
            }
            if (planned) {
                idle = 0;
            } else if (idle > options_.stuckSeconds) {
                r.problem = "the board took none of the last " + std::to_string(tapsSince) +
                            " taps (the last on tile " + std::to_string(tile) + ")";
                break;
            } else {
                idle += options_.frame;
                ++tapsSince;
            }
            TapRecord record = Seen(tile);
            driver_->tap(*tap);
            r.steps.push_back(driver_->now() - start);
            record.step = static_cast<int>(r.steps.size()) - 1;
            r.taps.push_back(std::move(record));
            ++r.moves;
            // Planned taps come at a player's pace: the last move's reactions (the creatures'
            // jumps, the mystery boxes) have run before the next tap.
            Step(planned ? 0.3 : options_.frame);
        }
        if (!r.ended && r.problem.empty() && r.blockedBy.empty()) {
            r.problem = "the level had not ended after " +
                        std::to_string(int(options_.limitSeconds)) + " s";
        }
        r.reason = LossReason(r);
        r.gameSeconds = driver_->now() - start;
        steps_ = nullptr;
        Finish();
        return r;
    }

  private:
    // Every first-time aid as shown: the level plays as a plain board.
    static void MarkAidsShown() {
        for (const char* key : {Keys::Tile_PlayAreaFirstIndication, Keys::UndoUnLock,
                                Keys::ShuffleUnLock, Keys::HintUnLock, Keys::ThreeUndoUnLock}) {
            Persist::WriteBool(key, true);
        }
        for (int l : {13, 22, 32, 41, 66, 71, 81, 96, 111, 126, 141, 156, 171}) {
            Persist::WriteBool(Persist::Key(Keys::Tile_PlayAreaFirstIndication_d, l), true);
        }
    }

    void Finish() {
        board_ = nullptr;
        driver_.reset();
        GameGlobals::reset();
    }

    void Step(double seconds) {
        for (double left = seconds; left > 1e-6; left -= options_.frame) {
            driver_->step(static_cast<float>(std::min<double>(left, options_.frame)));
            if (steps_) steps_->push_back(driver_->now() - start_);
        }
    }

    // Why run `r` was lost (empty when won): the board's own end, else what stopped the player.
    std::string LossReason(const Result& r) const {
        if (r.won) return {};
        if (!r.blockedBy.empty()) return "every free tile is kept by " + r.blockedBy;
        if (!r.problem.empty()) return r.problem;
        switch (board_ ? board_->model().end() : board::EndState::None) {
            case board::EndState::LostRack:
                return "the rack is full";
            case board::EndState::LostBomb:
                return "a bomb went off";
            case board::EndState::LostFrozen:
                return "no tile could be taken";
            default:
                return "the level-lost popup opened";
        }
    }

    // What keeps the free tiles on the board from a tap, the most frequent first; empty when no
    // free tile is kept by a special.
    std::string BlockedBy() const {
        const board::BoardModel& m = board_->model();
        std::map<std::string, int> count;
        for (int k = 1; k <= m.tileCount(); ++k) {
            const board::Tile& t = m.tile(k);
            if (!board::IsOnBoard(t.state) || !m.isFree(k)) continue;
            const board::TileSpecials& sp = t.sp;
            const char* why = t.held                          ? "a red bug or the sheep"
                              : sp.fog != board::Fog::None    ? "fog"
                              : sp.mysteryClosed              ? "a mystery box"
                              : sp.curtainShut                ? "a curtain"
                              : sp.wool                       ? "wool"
                              : sp.glue == board::Glue::Glued ? "glue"
                              : sp.cover > 0                  ? (sp.gift ? "a gift" : "ice")
                              : sp.grass > 0                  ? "grass"
                              : sp.chain > 0                  ? "a chain"
                              : sp.makerBadge                 ? "a tile maker"
                                                              : nullptr;
            if (why) ++count[why];
        }
        std::string out;
        int best = 0;
        for (const auto& [why, n] : count) {
            if (n > best) {
                best = n;
                out = why;
            }
        }
        return out;
    }

    template <class T>
    bool HasChild() const {
        for (eng::Node* n : board_->getChildren()) {
            if (dynamic_cast<T*>(n)) return true;
        }
        return false;
    }

    TapRecord Seen(int tile) const {
        TapRecord t;
        t.tile = tile;
        for (int s = 1; s <= 10; ++s) t.rack[static_cast<size_t>(s - 1)] = board_->rackKind(s);
        for (int k = 1; k <= board_->tileCount(); ++k) t.takeable += Intercepts(k) ? '1' : '0';
        return t;
    }

    // A tap would act on the first tile, in number order, whose box holds the point and that
    // passes a tap test (a glued one without a takeable partner swallows the tap).
    bool Intercepts(int tile) const {
        return board_->isTakeable(tile) || board_->isGluedTakeable(tile);
    }

    // A point in `tile`'s box that no lower intercepting tile and no button covers.
    std::optional<eng::Vec2> TapPointFor(int tile) const {
        const eng::Rect box = board_->tileSprite(tile)->getBoundingBox();
        const eng::Rect pause = board_->pauseButton()->getBoundingBox();
        constexpr int kGrid = 5;
        for (int iy = 0; iy < kGrid; ++iy) {
            for (int ix = 0; ix < kGrid; ++ix) {
                // From the centre outwards.
                const float fx = 0.5f + (ix % 2 ? 1.f : -1.f) * float((ix + 1) / 2) / kGrid * 0.9f;
                const float fy = 0.5f + (iy % 2 ? 1.f : -1.f) * float((iy + 1) / 2) / kGrid * 0.9f;
                const eng::Vec2 p{box.minX() + fx * box.size.width,
                                  box.minY() + fy * box.size.height};
                if (pause.containsPoint(p)) continue;
                bool covered = false;
                for (int j = 1; j < tile && !covered; ++j) {
                    covered =
                        Intercepts(j) && board_->tileSprite(j)->getBoundingBox().containsPoint(p);
                }
                if (!covered) return board_->boardNode()->convertToWorldSpace(p);
            }
        }
        return std::nullopt;
    }

    // A booster button to tap now, or none. `canTap`: some tile can be taken.
    std::optional<eng::Vec2> ChooseBooster(bool canTap) const {
        auto at = [this](const eng::Node* button) {
            return board_->boardNode()->convertToWorldSpace(button->getPosition());
        };
        const eng::Sprite* card = board_->wildCardButton();
        if (card->isVisible() && card->getOpacity() == 255 && card->getPositionX() < 5000.f)
            return at(card);
        const board::BoardModel& m = board_->model();
        const int room = board_->rackCapacity() - m.rackCount();
        bool completes = false;  // a free tile makes a triple
        bool matches = false;    // a free tile joins a kind of the rack
        for (int k = 1; k <= board_->tileCount(); ++k) {
            if (!board_->isTakeable(k)) continue;
            int inRack = 0;
            for (int s = 1; s <= board_->rackCapacity(); ++s)
                inRack += board_->rackKind(s) == board_->kindOf(k) ? 1 : 0;
            completes = completes || inRack >= 2;
            matches = matches || inRack >= 1;
        }
        if (completes) return std::nullopt;
        if ((room <= 2 || !canTap) && GameGlobals::TotalHint > 0 &&
            board_->magnetButton()->getOpacity() == 255) {
            board::BoardModel trial = m;
            if (trial.Magnet().placedCount > 0) return at(board_->magnetButton());
        }
        if (canTap && !matches && room <= 2 && GameGlobals::TotalShuffle > 0 &&
            board_->shuffleButton()->getOpacity() == 255)
            return at(board_->shuffleButton());
        return std::nullopt;
    }

    // The point to tap and the tile it takes: the fair rule's first choice that a tap can reach.
    std::optional<eng::Vec2> ChooseTap(int* tile) const {
        for (int k : FairOrder(board_->model())) {
            if (auto p = TapPointFor(k)) {
                *tile = k;
                return p;
            }
        }
        return std::nullopt;
    }

    Options options_;
    std::vector<int> plan_;
    size_t planned_ = 0;
    double start_ = 0;
    std::vector<double>* steps_ = nullptr;
    std::unique_ptr<eng::testing::Driver> driver_;
    Tile_PlayArea* board_ = nullptr;
};

}  // namespace autoplay
