// Shared pieces of the tests of the ad break, the return to the area, the privacy popup, the
// story and the settings popup: a hub-like opener screen with a button of its own, and counters
// over the recorded audio and log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "frame_test_support.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Screen.h"

namespace opener_test {

// A full screen standing for a popup's opener (an area, the title); its button at (200, 200)
// counts presses, so a test sees whether a touch got past a popup's backdrop.
class Opener_Screen : public Screen {
  public:
    TILECOVE_SCREEN(Opener_Screen)
    int presses = 0;

  protected:
    bool build() override {
        AddButton(this, "frame_test_button.png", FitPos(200, 200), [this] { ++presses; });
        return true;
    }
};

inline const eng::Vec2 kOpenerButton{200, 200};

inline eng::EventDispatcher& dispatcher() {
    return eng::Director::instance().getEventDispatcher();
}

inline int plays(const std::string& sound) {
    return eng::Audio::instance().playCount(sound);
}

// How often `name` became the running scene.
inline int timesShown(const std::vector<std::string>& scenes, const std::string& name) {
    int n = 0;
    for (const auto& s : scenes)
        if (s == name) ++n;
    return n;
}

class OpenerTest : public frame_test::FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        Launched();
    }
    // What the launch leaves behind for the screens: fitted screen, first-run defaults.
    void Launched() {
        GameApplication::FitScreen({1136, 640});
        FirstRun::RunBlocks();
    }
    // Runs the opener and lets its own input gating pass.
    Opener_Screen* RunOpener() {
        d().run(Opener_Screen::createScene());
        opener = d().findOf<Opener_Screen>();
        d().advance(2.5);
        return opener;
    }
    bool ReplacementIgnored() { return d().logContains("scene replacement ignored"); }

    Opener_Screen* opener = nullptr;
};

}  // namespace opener_test
