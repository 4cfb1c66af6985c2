// Shared set-up of the frame tests: a headless driver, fresh globals and a recording host.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/run/Director.h"
#include "engine/testing/Driver.h"
#include "engine/testing/TempDir.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "tests/game/game_test_support.h"
#include "tests/support/TestHost.h"

namespace frame_test {

class FrameTest : public game_test::GameTest {
  protected:
    // The frame's own tests write the first-run defaults themselves when they want them.
    void SetUp() override {
        checkAssets = false;
        start({});
    }

    // A fresh driver (a relaunch when the options name the same store file).
    void start(eng::testing::Options options) { Launch(options, false); }

    // Steps frames until the running scene is `name` or `seconds` have passed; returns the
    // time it took (or -1).
    double stepUntilScene(const std::string& name, double seconds) {
        double begin = driver->now();
        while (driver->now() - begin < seconds + 1e-9) {
            if (driver->sceneName() == name) return driver->now() - begin;
            driver->step();
        }
        return driver->sceneName() == name ? driver->now() - begin : -1;
    }
};

using TempDir = eng::testing::TempDir;

}  // namespace frame_test
