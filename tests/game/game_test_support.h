// The set-up every game test shares: a headless driver with the manual clock, fresh globals,
// a recording host, and (unless a test asks otherwise) the first-run defaults in the store.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/services/Settings.h"
#include "engine/testing/Driver.h"
#include "game/GameRoutes.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "tests/support/TestHost.h"

namespace game_test {

// The store of a player who has been through area 1's first-run tutorial: the first item's
// lesson and the zoom step after the first level are behind them, so area 1 opens as the hub.
// Keys the store already holds keep their values.
inline void AreaTutorialDone() {
    auto& store = eng::SettingsStore::instance();
    if (!store.hasKey(Keys::FirstTimeLSIndication))
        Persist::WriteBool(Keys::FirstTimeLSIndication, true);
    if (!store.hasKey(Keys::PAFirstTimeOpen)) Persist::WriteInt(Keys::PAFirstTimeOpen, 3);
}

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override { Launch({}); }

    // A running scene holding a plain layer as the opener of a popup under test.
    eng::Layer* RunPlainOpener() {
        eng::Scene* scene = eng::Scene::create();
        scene->setName("Opener");
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        d().run(scene);
        return layer;
    }

    void TearDown() override {
        if (driver && checkAssets) {
            const auto missing = driver->missingAssets();
            EXPECT_TRUE(missing.empty()) << "asset names missing from the manifest, first: "
                                         << (missing.empty() ? "" : missing.front());
        }
        // Every key the game wrote is one it knows: a damaged store keeps only those.
        for (const auto& w : eng::SettingsStore::instance().writes())
            EXPECT_NE(Persist::KindOf(w.key), eng::SettingsStore::ValueKind::Unknown)
                << "the game wrote \"" << w.key << "\", a key it doesn't know";
        driver.reset();
        host::install(nullptr);
        GameGlobals::reset();
    }

    // A fresh process: a new driver (a relaunch when the options name the same store file),
    // fresh globals and a recording host. With `firstRun` the first-run defaults are written
    // where the store lacks them and the inventory mirrors loaded; the write log then starts
    // empty.
    void Launch(eng::testing::Options options, bool firstRun = true) {
        driver.reset();
        GameGlobals::reset();
        driver = std::make_unique<eng::testing::Driver>(options);
        th = host::TestHost::installNew();
        RegisterGameRoutes();
        if (!firstRun) return;
        FirstRun::RunBlocks();
        if (areaTutorialDone) AreaTutorialDone();
        Inventory::reloadAll();
        eng::SettingsStore::instance().clearLog();
    }

    eng::testing::Driver& d() { return *driver; }

    std::unique_ptr<eng::testing::Driver> driver;
    std::shared_ptr<host::TestHost> th;
    // Every test ends by checking that the game asked for no asset the manifest lacks.
    bool checkAssets = true;
    // Fixtures whose tests use area 1 as the hub set this in their constructor: every first-run
    // launch then starts from a player past area 1's tutorial (AreaTutorialDone).
    bool areaTutorialDone = false;
};

}  // namespace game_test
