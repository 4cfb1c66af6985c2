// Mouse and keyboard events of the window as the game's touches and back key.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/run/Director.h"
#include "engine/run/Input.h"
#include "engine/sdl/InputMapper.h"
#include "engine/testing/Driver.h"

using namespace eng;

namespace {

// Feeds hand-made SDL events to an InputMapper and checks which touches and keys reach a layer in
// a running scene. The fixture's helpers build the events, the Recorder notes what its two touch
// listeners and key handlers receive, and the checks on it come after d_.step(). Time is never
// waited for: the wheel's pause is measured between event timestamps and the value passed to
// update(). SDL's modifier state is global, so it is cleared around each test.
struct Seen {
    std::string what;  // "began 0", "moved 1", "ended 0", "cancelled 0", "key down 6", ...
    // Stays at zero for keys, which have no position.
    Vec2 at;
};

// A layer that records every touch (one by one and all at once) and the back key.
class Recorder : public Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        auto one = TouchListener::create();
        one->onTouchBegan = [this](Touch& t) {
            seen.push_back({"began " + std::to_string(t.id), t.location});
            return true;
        };
        one->onTouchMoved = [this](Touch& t) {
            seen.push_back({"moved " + std::to_string(t.id), t.location});
        };
        one->onTouchEnded = [this](Touch& t) {
            seen.push_back({"ended " + std::to_string(t.id), t.location});
        };
        one->onTouchCancelled = [this](Touch& t) {
            seen.push_back({"cancelled " + std::to_string(t.id), t.location});
        };
        addEventListener(one);
        auto all = MultiTouchListener::create();
        all->onTouchesMoved = [this](const std::vector<Touch*>& ts) {
            // The id is used directly as an index, so this layer can follow fingers 0 and 1 and no
            // others.
            for (Touch* t : ts) positions[t->id] = t->location;
        };
        // Sharing the handler records a finger's position from the moment it goes down, even if it
        // never moves.
        all->onTouchesBegan = all->onTouchesMoved;
        all->onTouchesEnded = [this](const std::vector<Touch*>& ts) {
            for (Touch* t : ts) ++lifted[t->id];
        };
        // Ends and cancels are counted together here; the one-by-one listener is what tells them
        // apart.
        all->onTouchesCancelled = all->onTouchesEnded;
        addEventListener(all);
        setKeyboardEnabled(true);
        return true;
    }
    void onKeyPressed(int code) override {
        seen.push_back({"key down " + std::to_string(code), {}});
    }
    void onKeyReleased(int code) override {
        seen.push_back({"key up " + std::to_string(code), {}});
    }

    bool saw(const std::string& what) const {
        for (const Seen& s : seen)
            if (s.what == what) return true;
        return false;
    }
    // Counts by prefix, so "ended" covers both fingers while "ended 0" covers one.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const Seen& s : seen)
            if (s.what.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    std::vector<Seen> seen;
    Vec2 positions[2];
    int lifted[2] = {0, 0};  // ends (or cancels) the all-at-once listener saw
};

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetModState(KMOD_NONE);
        Scene* scene = Scene::create();
        rec_ = makeNode<Recorder>();
        scene->addChild(rec_);
        d_.run(scene);
    }
    void TearDown() override { SDL_SetModState(KMOD_NONE); }

    // Window pixel (y down) to the design point the game sees.
    static Vec2 design(int x, int y) {
        // Window and design units are the same size here and only y is flipped: pixel (100, 40)
        // becomes (100, 600).
        return {static_cast<float>(x), 640.f - static_cast<float>(y)};
    }

    void button(bool down, int x, int y) {
        // The braces zero the whole event, so fields a helper doesn't set are 0 and not leftovers.
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        map_.handle(e);
    }
    void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        map_.handle(e);
    }
    void wheel(int notches, uint32_t atMs) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        // In milliseconds, on the same clock as the values the tests pass to update().
        e.wheel.timestamp = atMs;
        map_.handle(e);
    }
    sdl::InputMapper::Result key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        return map_.handle(e);
    }
    float fingerDistance() const { return rec_->positions[0].distance(rec_->positions[1]); }

    eng::testing::Driver d_;
    sdl::InputMapper map_;
    Recorder* rec_ = nullptr;
};

TEST_F(InputTest, TheLeftButtonIsOneFinger) {
    button(true, 100, 40);
    motion(130, 60);
    button(false, 150, 80);
    d_.step();
    // Stops the test if too little arrived, since front() and back() need a non-empty list.
    ASSERT_GE(rec_->seen.size(), 3u);
    EXPECT_EQ(rec_->seen.front().what, "began 0");
    EXPECT_EQ(rec_->seen.front().at, design(100, 40));
    EXPECT_TRUE(rec_->saw("moved 0"));
    EXPECT_EQ(rec_->seen.back().what, "ended 0");
    EXPECT_EQ(rec_->seen.back().at, design(150, 80));
    EXPECT_EQ(rec_->count("began 1"), 0);

    // Moving without a button down, and the other buttons, touch nothing.
    rec_->seen.clear();
    motion(300, 300);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    map_.handle(right);
    d_.step();
    EXPECT_TRUE(rec_->seen.empty());
}

TEST_F(InputTest, TheWheelPinchesWithTwoFingersAndLetsGoAfterAPause) {
    // Places the pointer first, because the wheel event carries no position and the pinch opens
    // around the pointer.
    motion(568, 320);
    wheel(1, 1000);
    d_.step();
    EXPECT_TRUE(rec_->saw("began 0"));
    EXPECT_TRUE(rec_->saw("began 1"));
    float opened = fingerDistance();
    // One notch forward opens the fingers to the starting spread times one step.
    EXPECT_NEAR(opened, sdl::InputMapper::kWheelSpread * sdl::InputMapper::kWheelStep, 0.5f);
    // Centred on the pointer.
    Vec2 mid = (rec_->positions[0] + rec_->positions[1]) * 0.5f;
    EXPECT_NEAR(mid.x, 568.f, 0.5f);
    EXPECT_NEAR(mid.y, 320.f, 0.5f);

    // Two notches back bring the fingers closer than they were after the first one. The later
    // timestamp also restarts the pause, which now runs from 1100 and not from 1000.
    wheel(-2, 1100);
    d_.step();
    EXPECT_LT(fingerDistance(), opened);

    // One millisecond short of the pause, so neither listener may have seen a finger lift.
    map_.update(1100 + sdl::InputMapper::kWheelEndMs - 1);
    d_.step();
    EXPECT_EQ(rec_->count("ended") + rec_->count("cancelled") + rec_->lifted[0] + rec_->lifted[1],
              0);
    // The limit itself counts as over: exactly kWheelEndMs after the last notch the fingers go.
    map_.update(1100 + sdl::InputMapper::kWheelEndMs);
    d_.step();
    // Made-up fingers lift without tapping: the pinch sees them go, nothing else is tapped.
    EXPECT_TRUE(rec_->saw("cancelled 0"));
    EXPECT_TRUE(rec_->saw("cancelled 1"));
    EXPECT_EQ(rec_->lifted[0], 1);
    EXPECT_EQ(rec_->lifted[1], 1);
    EXPECT_EQ(rec_->count("ended"), 0);
}

TEST_F(InputTest, TheWheelAddsASecondFingerToAHeldOne) {
    button(true, 200, 200);
    wheel(3, 500);
    d_.step();
    // The wheel must not press finger 0 again, as the button already holds it; it adds only finger
    // 1.
    EXPECT_EQ(rec_->count("began 0"), 1);
    EXPECT_EQ(rec_->count("began 1"), 1);
    EXPECT_EQ(rec_->positions[0], design(200, 200)) << "the held finger stays put";
    // With one finger fixed, the distance can grow only by placing the second one farther away.
    EXPECT_GT(fingerDistance(), sdl::InputMapper::kWheelSpread);
    map_.update(500 + sdl::InputMapper::kWheelEndMs);
    d_.step();
    EXPECT_TRUE(rec_->saw("cancelled 1"));
    EXPECT_FALSE(rec_->saw("cancelled 0")) << "the button still holds the first finger";
    button(false, 200, 200);
    d_.step();
    // The real finger took part in the pinch: it lifts without a tap.
    EXPECT_TRUE(rec_->saw("cancelled 0"));
    EXPECT_EQ(rec_->lifted[0], 1);
    EXPECT_EQ(rec_->count("ended"), 0);
}

TEST_F(InputTest, CtrlDragMirrorsASecondFingerAboutTheCentre) {
    // Mouse events carry no modifier keys, so Ctrl has to be set in SDL's own state.
    SDL_SetModState(KMOD_LCTRL);
    button(true, 468, 320);
    motion(368, 320);
    d_.step();
    EXPECT_TRUE(rec_->saw("began 1"));
    EXPECT_EQ(rec_->positions[0], design(368, 320));
    // The centre is at x 568. The pointer at 368 is 200 to its left, so the mirrored finger is 200
    // to its right, at 768; y 320 is the middle and mirrors onto itself.
    EXPECT_EQ(rec_->positions[1], design(768, 320));
    button(false, 368, 320);
    d_.step();
    EXPECT_TRUE(rec_->saw("cancelled 1"));
    // A finger that was part of a pinch is cancelled and not ended, so letting go can't count as a
    // tap.
    EXPECT_TRUE(rec_->saw("cancelled 0"));
    EXPECT_EQ(rec_->count("ended"), 0);
}

TEST_F(InputTest, MultitouchOffMakesNoSecondFinger) {
    map_.setMultitouchEnabled(false);
    wheel(1, 100);
    SDL_SetModState(KMOD_LCTRL);
    button(true, 100, 100);
    motion(120, 100);
    button(false, 120, 100);
    d_.step();
    EXPECT_EQ(rec_->count("began 1"), 0);
    // The one "began 0" is from the button: with multitouch off, the wheel before it pressed
    // nothing.
    EXPECT_EQ(rec_->count("began 0"), 1);

    // Switching it off while two fingers are down lifts the second one.
    map_.setMultitouchEnabled(true);
    // Ctrl is released so that the second finger below comes from the wheel alone.
    SDL_SetModState(KMOD_NONE);
    rec_->seen.clear();
    button(true, 100, 100);
    wheel(1, 2000);
    d_.step();
    ASSERT_EQ(rec_->count("began 1"), 1);
    // No update() follows, so the second finger goes because of the switch and not because the
    // wheel's pause ran out.
    map_.setMultitouchEnabled(false);
    d_.step();
    EXPECT_TRUE(rec_->saw("cancelled 1"));
    EXPECT_FALSE(rec_->saw("cancelled 0"));
    EXPECT_EQ(rec_->count("ended"), 0);
}

TEST_F(InputTest, EscapeAndBackspaceAreTheBackKey) {
    // Both keys must arrive as the same code, 6, for the press and for the release.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        rec_->seen.clear();
        key(k, true);
        key(k, false);
        d_.step();
        EXPECT_TRUE(rec_->saw("key down 6")) << SDL_GetKeyName(k);
        EXPECT_TRUE(rec_->saw("key up 6")) << SDL_GetKeyName(k);
    }
    rec_->seen.clear();
    // F3 is answered through the returned result and never reaches the layer, which is why the
    // list is still empty at the end.
    EXPECT_TRUE(key(SDLK_F3, true).toggleStats);
    key(SDLK_a, true);
    key(SDLK_a, false);
    d_.step();
    EXPECT_TRUE(rec_->seen.empty());
}

TEST_F(InputTest, LosingTheWindowCancelsHeldFingers) {
    button(true, 50, 50);
    wheel(1, 10);
    // Lifts the button's finger and the wheel's finger in one go, though the button is still down
    // and the pause has not passed.
    map_.cancelAll();
    d_.step();
    EXPECT_TRUE(rec_->saw("cancelled 0"));
    EXPECT_FALSE(map_.isTouchDown(0));
    EXPECT_FALSE(map_.isTouchDown(1));
    // The release that follows is not a second end.
    button(false, 50, 50);
    d_.step();
    EXPECT_EQ(rec_->count("ended 0"), 0);
}

}  // namespace
