// Shared set-up of the area tests: a headless driver with the first-run defaults, a recording
// host, and helpers that open area 1 and tap its buttons, markers and price panels where a
// player would.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Settings.h"
#include "engine/testing/Driver.h"
#include "engine/testing/TempDir.h"
#include "game/areas/AreaScreen.h"
#include "game/areas/PlayArea_1.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "tests/game/game_test_support.h"
#include "tests/support/TestHost.h"

namespace areas_test {

class AreaTest : public game_test::GameTest {
  protected:
    AreaTest() { areaTutorialDone = true; }
    // A fresh process (a relaunch when the store file is the same).
    void Start(eng::testing::Options options) { Launch(options); }

    // Opens area 1 and waits until its input is on and the hub controls are in place.
    PlayArea_1* OpenArea(double settle = 1.1) {
        d().run(PlayArea_1::createScene());
        d().advance(settle);
        return Area();
    }
    PlayArea_1* Area() const { return driver->findOf<PlayArea_1>(); }

    // A tap on a point of the room (room units), wherever the room is on screen.
    void TapRoom(eng::Vec2 roomPoint) { d().tap(Area()->room()->convertToWorldSpace(roomPoint)); }
    // A tap on a node's centre.
    void Tap(const eng::Node* node) { d().tapNode(node); }

    // The design layout with the markers of the current flat.
    void EnterDesign() {
        Tap(Area()->designButton());
        d().advance(0.3);
    }
    // Design layout, the item's marker, then its price panel.
    void BuyItem(int n) {
        if (!Area()->designMode()) EnterDesign();
        Tap(Area()->itemNodes(n).marker);
        Tap(Area()->itemNodes(n).price.panel);
    }

    // Waits for the design chooser a purchase opens (2.2 s after the tap; it takes touches 1.0 s
    // later) and confirms a design: the stored one, or the first unlocked one when that is locked.
    void ConfirmDesign() {
        AreaScreen* area = driver->findOf<AreaScreen>();
        const VariantPanel& p = area->variantPanel();
        auto& dispatcher = eng::Director::instance().getEventDispatcher();
        for (int k = 0; k < 400 && !(p.cancel->isVisible() && dispatcher.isEnabled()); ++k)
            d().step();
        d().step();
        ASSERT_TRUE(p.cancel->isVisible());
        if (!p.confirm->isVisible()) {
            for (int v = 1; v <= 3; ++v) {
                if (area->DesignLocked(area->longPressItem(), v)) continue;
                Tap(p.frames[static_cast<size_t>(v - 1)]);
                break;
            }
        }
        ASSERT_TRUE(p.confirm->isVisible());
        Tap(p.confirm);
    }
    void BuyAndConfirm(int n) {
        BuyItem(n);
        ConfirmDesign();
    }

    static int Int(const std::string& key) { return Persist::ReadInt(key); }
    static bool Bool(const std::string& key) { return Persist::ReadBool(key); }
    static std::string ItemDone(int n) { return Persist::Key(Keys::Item_done, n); }
};

using TempDir = eng::testing::TempDir;

}  // namespace areas_test
