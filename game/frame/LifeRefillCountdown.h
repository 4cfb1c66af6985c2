// LifeRefillCountdown: all five lives come back 30 minutes after they ran out. The moment they
// ran out is the out-of-lives stamp ("GameDate", "GameHours", "GameMinutes", "GameSeconds"),
// written by the lost and leave popups. Every screen with a lives label (the three areas and the
// area chooser) runs this one countdown: the check when it opens, then a tick every 1.0 s into
// its lives label, on the shared pair GameGlobals::MGTimeMinutes / MGTimeSeconds (the refill
// popup shows that pair).
//
//   lifeCountdown_.Attach(this, lifeLabel_);
//   lifeCountdown_.AtOpening();                 // after the lives mirror was reloaded
//   ...
//   lifeCountdown_.Stop();                      // lives refilled over the screen
//
// Opening: an expired stamp (none, another day, 1800 s or more) is cleared and no lives become
// five; the label reads "Full" or "0%d". A running one sets the pair (29:60 at age 0), ticks
// once at once and then every 1.0 s. Tick: the time in "mm:ss" with leading zeros; at 0:00 the
// stamp is cleared, no lives become five, the label shows the lives and the tick stops.
#pragma once

#include <string>

#include "game/frame/Stamps.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

class LifeRefillCountdown {
  public:
    // Timer key of the tick on the owner, and of the clock watch beside it.
    static constexpr const char* kTickKey = "ScheduleMGTimeMethod";
    static constexpr const char* kWatchKey = "ScheduleMGTimeMethod:clock";

    // The screen whose timer ticks and the lives label it writes. Both live as long as the
    // screen, and so does this countdown (a member of the screen).
    void Attach(eng::Node* owner, eng::Label* livesLabel);

    // The check while the screen is built. True when the countdown runs on.
    bool AtOpening();
    // One tick (the screen's ScheduleMGTimeMethod).
    void Tick();
    // A refill over the screen: the tick stops; the pair keeps its values.
    void Stop();
    // Back from the background, or the clock ran on while no frame did (watched every frame):
    // the pair is set anew from the stamp and a tick runs at once.
    void AfterResume();
    bool running() const;

    // What a lives label reads for `lives`: "Full" at 5 or more, else "0%d" ("03").
    static std::string LivesText(int lives);

  private:
    // The countdown is over: stamp cleared, no lives become five, the label shows the lives.
    void Expire();
    void Show(const std::string& text);

    // The pair anew from the stamp, then a tick.
    void CatchUp();

    eng::Node* owner_ = nullptr;
    eng::Label* label_ = nullptr;
    ClockWatch watch_;
};
