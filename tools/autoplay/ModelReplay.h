// The model-only replay: the taps of a run of the level screen played again on the board model
// alone, with the screen's timing (the close-up the move time after a placement and again 0.2 s
// after each triple, the win test, a glued pair placed 0.3 s after its tap, the after-flight
// reactions), stepped on the run's own engine steps. Before every tap the model's rack and its
// takeable tiles are held against what the player saw; at the end its outcome against the
// screen's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board/BoardModel.h"
#include "tools/autoplay/AutoPlayer.h"

namespace autoplay {

struct ModelOutcome {
    bool won = false;
    bool ended = false;
    int moves = 0;        // taps the model took
    std::string problem;  // a tap the model refused, with the step
};

class ModelReplay {
  public:
    // Replays `run` of `level`, whose screen was dealt from `dealSeed`.
    static ModelOutcome Play(int level, uint32_t dealSeed, const Result& run) {
        ModelReplay replay(level, dealSeed, run.specials);
        return replay.Run(run);
    }

  private:
    using Timing = board::BoardModel::Timing;

    // Engine timers: one per key, rescheduling moves it; equal due times fire in the order they
    // were scheduled. The after-flight reactions are actions and run after the frame's timers.
    enum class Event { CloseUp, Win, Pair };
    struct Timer {
        bool pending = false;
        double due = 0;
        uint64_t seq = 0;
        int tile = 0;
    };

    ModelReplay(int level, uint32_t dealSeed, uint32_t specials) {
        board::SetupOptions o;
        o.level = level;
        o.seed = dealSeed;
        o.specials = specials;
        model_.Setup(o);
        // The first pass and the level start step run before the first tap.
        model_.SettleEntrance();
        model_.LevelStart();
    }

    void Schedule(Event e, double due, int tile = 0) {
        Timer& t = timers_[static_cast<size_t>(e)];
        t.pending = true;
        t.due = due;
        t.seq = ++seq_;
        t.tile = tile;
    }

    // A placement's follow-ups: its close-up and win test after the move time, its reactions
    // after the flight.
    void Placed(const board::MoveResult& r, double now, float moveTime) {
        if (r.placedCount == 0) return;
        Schedule(Event::CloseUp, now + moveTime);
        Schedule(Event::Win, now + moveTime);
        for (int i = 0; i < r.placedCount; ++i) flights_.push_back(now + moveTime + 0.05);
    }

    void Fire(double now) {
        for (;;) {
            Timer* next = nullptr;
            for (Timer& t : timers_) {
                if (!t.pending || t.due > now + 1e-6) continue;
                if (!next || t.due < next->due - 1e-6 ||
                    (std::abs(t.due - next->due) <= 1e-6 && t.seq < next->seq)) {
                    next = &t;
                }
            }
            if (!next) break;
            next->pending = false;
            const auto e = static_cast<Event>(next - timers_);
            if (e == Event::CloseUp) {
                if (model_.CloseUp().tripleCount > 0) Schedule(Event::CloseUp, now + 0.2);
            } else if (e == Event::Win) {
                model_.CheckWin();
            } else {
                Placed(model_.Take(next->tile, Timing::Staged), now, 0.5f);
            }
        }
        for (size_t i = 0; i < flights_.size();) {
            if (flights_[i] <= now + 1e-6) {
                model_.AfterFlight();
                flights_.erase(flights_.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }

    ModelOutcome Run(const Result& run) {
        ModelOutcome out;
        size_t tap = 0;
        if (run.extraSlot) model_.OpenExtraSlot();
        for (size_t step = 0; step < run.steps.size(); ++step) {
            const double now = run.steps[step];
            if (tap < run.taps.size() && run.taps[tap].step == static_cast<int>(step)) {
                const TapRecord& seen = run.taps[tap++];
                const int k = seen.tile;
                if (const std::string differs = Differs(seen); !differs.empty()) {
                    out.problem = "before tap " + std::to_string(tap) + " at " +
                                  std::to_string(now) + " s " + differs;
                    break;
                }
                if (model_.end() == board::EndState::None && !Tap(k, now)) {
                    out.problem = "the model refused tile " + std::to_string(k) + " at " +
                                  std::to_string(now) + " s";
                    break;
                }
                ++out.moves;
            }
            Fire(now);
        }
        // The run's last popup opened a while after its end; let the model's timers run out.
        const double last = run.steps.empty() ? 0 : run.steps.back();
        for (int i = 1; i <= 200; ++i) Fire(last + i * 0.05);
        out.won = model_.end() == board::EndState::Won;
        out.ended = model_.end() != board::EndState::None;
        return out;
    }

    // Where the model's board differs from what the player saw, or empty.
    std::string Differs(const TapRecord& seen) const {
        for (int s = 1; s <= 10; ++s) {
            if (model_.rackKind(s) != seen.rack[static_cast<size_t>(s - 1)]) {
                return "the rack differs at slot " + std::to_string(s);
            }
        }
        for (size_t i = 0; i < seen.takeable.size(); ++i) {
            const int k = static_cast<int>(i) + 1;
            const bool takeable = model_.isTakeable(k) || model_.isGluedTakeable(k);
            if (takeable != (seen.takeable[i] == '1')) {
                return "tile " + std::to_string(k) + (takeable ? " is" : " is not") +
                       " takeable in the model";
            }
        }
        return {};
    }

    bool Tap(int k, double now) {
        if (model_.isTakeable(k)) {
            const board::MoveResult r = model_.Take(k, Timing::Staged);
            if (!r.ok()) return false;
            Placed(r, now, 0.1f);
            return true;
        }
        // A glued pair tears first and is placed 0.3 s later.
        if (model_.takeableGluePartner(k) == 0) return false;
        Schedule(Event::Pair, now + 0.3, k);
        return true;
    }

    board::BoardModel model_;
    Timer timers_[3];
    uint64_t seq_ = 0;
    std::vector<double> flights_;
};

}  // namespace autoplay
