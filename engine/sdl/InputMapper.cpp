/*
 * Turns SDL mouse, wheel and key events into touches 0 and 1 and the back key, queued on the
 * director's dispatcher. The handler picks the gesture, and small helpers begin, move and end
 * touches while keeping the down flags and last positions in step with what was queued. The Ctrl
 * pinch and the wheel pinch share touch 1, so one is never started while the other runs. A wheel
 * has no release event, so its pinch ends by time in the per-frame update.
 */
#include "engine/sdl/InputMapper.h"

#include <cmath>

#include "engine/run/Director.h"
#include "engine/run/Input.h"

namespace eng::sdl {

namespace {

EventDispatcher& dispatcher() {
    return Director::instance().getEventDispatcher();
}

bool isBackKey(SDL_Keycode k) {
    return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
}

}  // namespace

Vec2 InputMapper::toDesign(float x, float y) const {
    return Director::instance().windowToDesign({x, y});
}

// The middle of the director's frame, mapped to design units like any pointer position.
Vec2 InputMapper::windowCentre() const {
    Size f = Director::instance().getFrameSize();
    return toDesign(f.width * 0.5f, f.height * 0.5f);
}

// Remembers the position as well, so that the touch can later be lifted where it was without an
// event to give a place. Any id but 0 is taken as touch 1.
void InputMapper::begin(int id, Vec2 p) {
    (id == 0 ? first_ : second_) = true;
    (id == 0 ? firstAt_ : secondAt_) = p;
    dispatcher().queueTouchBegan(id, p);
}

void InputMapper::move(int id, Vec2 p) {
    if (!isTouchDown(id)) return;
    (id == 0 ? firstAt_ : secondAt_) = p;
    dispatcher().queueTouchMoved(id, p);
}

void InputMapper::end(int id, Vec2 p, bool cancelled) {
    // Ending a touch that is already up queues nothing, so callers can lift both fingers without
    // checking.
    if (!isTouchDown(id)) return;
    (id == 0 ? first_ : second_) = false;
    if (cancelled)
        dispatcher().queueTouchCancelled(id, p);
    else
        dispatcher().queueTouchEnded(id, p);
}

void InputMapper::setMultitouchEnabled(bool on) {
    multitouch_ = on;
    if (!on) {
        // A second finger that is down lifts (made up: it taps nothing).
        if (wheel_) endWheel();
        if (second_) end(1, secondAt_, true);
        // A held button keeps its touch 0 and its pinchGesture_ mark, so that press still lifts
        // without tapping.
        ctrlPinch_ = false;
    }
}

// Fingers the wheel made sit evenly about the centre: a distance of 176 puts them 88 to either
// side. With a held button, touch 0 is left alone and touch 1 is placed to its right.
void InputMapper::placeWheelFingers() {
    if (wheelOwnsFirst_) {
        move(0, wheelCentre_ - Vec2{wheelDistance_ * 0.5f, 0});
        move(1, wheelCentre_ + Vec2{wheelDistance_ * 0.5f, 0});
    } else {
        move(1, firstAt_ + Vec2{wheelDistance_, 0});
    }
}

void InputMapper::endWheel() {
    if (!wheel_) return;
    wheel_ = false;
    // The wheel's fingers are made up: they lift without tapping anything.
    end(1, secondAt_, true);
    // A finger held by the mouse button isn't the wheel's to lift and stays down.
    if (wheelOwnsFirst_) end(0, firstAt_, true);
    wheelOwnsFirst_ = false;
}

void InputMapper::cancelAll() {
    wheel_ = false;
    wheelOwnsFirst_ = false;
    ctrlPinch_ = false;
    pinchGesture_ = false;
    // With this cleared, the button release that may still arrive is ignored instead of ending a
    // touch twice.
    mouseDown_ = false;
    end(1, secondAt_, true);
    end(0, firstAt_, true);
}

void InputMapper::update(uint32_t nowMs) {
    nowMs_ = nowMs;
    // nowMs must run on the same clock as SDL's event timestamps, as lastWheelMs_ is normally
    // taken from one.
    if (wheel_ && nowMs - lastWheelMs_ >= kWheelEndMs) endWheel();
}

InputMapper::Result InputMapper::handle(const SDL_Event& e) {
    Result r;
    switch (e.type) {
        case SDL_QUIT:
            r.quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN: {
            // SDL also reports real touches as mouse events under SDL_TOUCH_MOUSEID; those are
            // skipped here and in the motion and release cases.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            // Frees touches 0 and 1 before the press claims them.
            if (wheel_) endWheel();
            Vec2 p = toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            lastMouse_ = p;
            hasMouse_ = true;
            mouseDown_ = true;
            // Touch 0 can still be down if an earlier release never arrived; it is lifted so that
            // the new press starts a fresh touch.
            if (first_) end(0, firstAt_);
            begin(0, p);
            // Ctrl makes the press a pinch: it never taps, even where there is no second finger
            // to mirror (multitouch off).
            pinchGesture_ = (SDL_GetModState() & KMOD_CTRL) != 0;
            ctrlPinch_ = multitouch_ && pinchGesture_;
            // Mirrors the press about the centre: with the centre at (568, 320), a press at (500,
            // 300) puts touch 1 at (636, 340).
            if (ctrlPinch_) begin(1, windowCentre() * 2.f - p);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p = toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            lastMouse_ = p;
            hasMouse_ = true;
            // The position is noted even with no button down, so that a wheel pinch can open
            // around the pointer.
            if (!mouseDown_) break;
            move(0, p);
            if (ctrlPinch_) move(1, windowCentre() * 2.f - p);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_ ||
                e.button.which == SDL_TOUCH_MOUSEID)
                break;
            Vec2 p = toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            mouseDown_ = false;
            // The mirrored finger is made up: it lifts without tapping (and the real one, part
            // of a pinch, taps nothing either).
            if (ctrlPinch_) end(1, windowCentre() * 2.f - p, true);
            ctrlPinch_ = false;
            // Brings the touch to the release point first, in case the pointer moved since the
            // last motion event.
            move(0, p);
            end(0, p, pinchGesture_);
            pinchGesture_ = false;
            break;
        }
        case SDL_MOUSEWHEEL: {
            // The wheel turned while the button holds a finger down makes that press a pinch,
            // which never taps, even where no second finger can be made (multitouch off).
            if (e.wheel.y != 0 && mouseDown_) pinchGesture_ = true;
            // During a Ctrl pinch touch 1 is already in use, so the wheel adds nothing.
            if (!multitouch_ || e.wheel.y == 0 || ctrlPinch_) break;
            if (!wheel_) {
                wheel_ = true;
                wheelDistance_ = kWheelSpread;
                if (first_) {
                    // The held finger stays; the second one lands beside it.
                    wheelOwnsFirst_ = false;
                    begin(1, firstAt_ + Vec2{wheelDistance_, 0});
                } else {
                    wheelOwnsFirst_ = true;
                    // Fixed for the whole pinch, even if the pointer moves on; the window centre
                    // serves until the pointer has been seen.
                    wheelCentre_ = hasMouse_ ? lastMouse_ : windowCentre();
                    begin(0, wheelCentre_ - Vec2{wheelDistance_ * 0.5f, 0});
                    begin(1, wheelCentre_ + Vec2{wheelDistance_ * 0.5f, 0});
                }
            }
            // A flipped wheel reports the opposite sign; negating it makes the same turn zoom the
            // same way.
            int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            // Two notches up take 160 to 193.6, one down to about 145.5. The limits below keep the
            // fingers from meeting or running far off.
            wheelDistance_ *= std::pow(kWheelStep, static_cast<float>(notches));
            wheelDistance_ = std::fmax(8.f, std::fmin(wheelDistance_, 4000.f));
            placeWheelFingers();
            // An event without a timestamp uses the time of the last update.
            lastWheelMs_ = e.wheel.timestamp ? e.wheel.timestamp : nowMs_;
            break;
        }
        case SDL_KEYDOWN:
            // Holding a key repeats the event; only the first counts, so the back key is pressed
            // once per release.
            if (e.key.repeat) break;
            if (isBackKey(e.key.keysym.sym))
                dispatcher().queueKey(kKeyBack, true);
            else if (e.key.keysym.sym == SDLK_F3)
                r.toggleStats = true;
            break;
        case SDL_KEYUP:
            if (isBackKey(e.key.keysym.sym)) dispatcher().queueKey(kKeyBack, false);
            break;
        default:
            break;
    }
    return r;
}

}  // namespace eng::sdl
