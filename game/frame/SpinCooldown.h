// SpinCooldown: the lucky wheel rests 30 minutes after a spin. The spin's moment is the wheel's
// stamp ("SpinGameDate", "SpinGameHours", "SpinGameMinutes", "SpinGameSeconds"). Area 1 and the
// event bar of areas 2 and 3 run this one countdown on their wheel button: the check when the
// screen opens, then a tick every 1.0 s into the button's caption, on the shared pair
// GameGlobals::SpinTimeMinutes / SpinTimeSeconds.
//
//   spinCooldown_.Attach(this, spinLabel_, spin_);
//   spinCooldown_.AtOpening();
//
// Ready: the stamp cleared, the caption reads "Spin" and the pictures are fully opaque (they take
// a tap). Waiting: the pictures at 254, which looks the same but refuses taps, and the caption
// shows the time left in "mm:ss".
#pragma once

#include <span>

#include "game/frame/Stamps.h"

namespace eng {
class Label;
class Node;
class Sprite;
}  // namespace eng

class SpinCooldown {
  public:
    // Timer key of the tick on the owner, and of the clock watch beside it.
    static constexpr const char* kTickKey = "ScheduleSpinTimeMethod";
    static constexpr const char* kWatchKey = "ScheduleSpinTimeMethod:clock";

    // The screen whose timer ticks, the wheel button's caption and pictures. All live as long as
    // the screen, and so does this countdown (a member of the screen).
    void Attach(eng::Node* owner, eng::Label* caption, std::span<eng::Sprite* const> pictures);

    // The check while the screen is built: an expired stamp makes the wheel ready; a running one
    // sets the pair, ticks once at once and, unless that ended it, every 1.0 s after.
    void AtOpening();
    // One tick. False when the cooldown ended on it (the wheel is ready, the ticking stopped).
    bool Tick();
    // Back from the background, or the clock ran on while no frame did (watched every frame): a
    // running countdown is set anew from its stamp and ticks at once.
    void AfterResume();

  private:
    // The pair anew from the stamp, then a tick (only while the countdown ticks).
    void CatchUp();
    void Ready();
    void Stop();

    eng::Node* owner_ = nullptr;
    eng::Label* caption_ = nullptr;
    std::span<eng::Sprite* const> pictures_;
    ClockWatch watch_;
};
