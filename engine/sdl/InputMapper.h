// Mouse and keyboard as the game's touches and keys: the left button is one finger; the wheel,
// or a drag with Ctrl held, adds a second finger for pinching (only while multitouch is on);
// Esc and Backspace are the back key. A pinch is no tap: the made-up fingers, and a press made
// with Ctrl, lift as cancelled touches (the dispatcher also cancels any finger that was down
// together with another one).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/core/Geometry.h"

namespace eng::sdl {

class InputMapper {
  public:
    struct Result {
        bool quit = false;
        bool toggleStats = false;
    };

    // Queues the touches and keys of one SDL event on the director's dispatcher (window
    // coordinates are the drawing size's). Returns what the app itself must do.
    Result handle(const SDL_Event& e);
    // Ends a wheel pinch once the wheel has been still for a moment; call once a frame.
    void update(uint32_t nowMs);
    // Ends every touch that is down (the window lost focus).
    void cancelAll();

    // While off, the wheel and Ctrl-drag make no second touch.
    void setMultitouchEnabled(bool on);
    bool isMultitouchEnabled() const { return multitouch_; }

    // The wheel pinch: the two fingers' distance changes by this factor per notch.
    static constexpr float kWheelStep = 1.1f;
    // Start distance of the two fingers of a wheel pinch, in design units.
    static constexpr float kWheelSpread = 160.f;
    // A wheel pinch ends after this long without a notch.
    static constexpr uint32_t kWheelEndMs = 250;

    bool isTouchDown(int id) const { return id == 0 ? first_ : id == 1 ? second_ : false; }

  private:
    Vec2 toDesign(float x, float y) const;
    Vec2 windowCentre() const;
    void begin(int id, Vec2 p);
    void move(int id, Vec2 p);
    void end(int id, Vec2 p, bool cancelled = false);
    void endWheel();
    void placeWheelFingers();

    bool multitouch_ = true;
    bool first_ = false, second_ = false;  // touches 0 and 1 down
    Vec2 firstAt_, secondAt_;
    bool mouseDown_ = false;
    bool hasMouse_ = false;
    Vec2 lastMouse_;             // where the pointer was last seen (design units)
    bool ctrlPinch_ = false;     // touch 1 mirrors touch 0 about the window centre
    bool pinchGesture_ = false;  // a press made a pinch (Ctrl, the wheel): touch 0 lifts untapped
    bool wheel_ = false;         // a wheel pinch is under way
    bool wheelOwnsFirst_ = false;
    Vec2 wheelCentre_;
    float wheelDistance_ = kWheelSpread;
    uint32_t lastWheelMs_ = 0;
    uint32_t nowMs_ = 0;
};

}  // namespace eng::sdl
