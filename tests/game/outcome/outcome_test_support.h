// Shared set-up of the level popup tests: a headless driver with first-run defaults, a recording
// host, and openers to put the popups on (a real level screen, an area stand-in, a plain layer).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/run/Director.h"
#include "engine/services/Settings.h"
#include "engine/testing/Driver.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/Openers.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Screen.h"
#include "game/outcome/Not_Enough_Coins_Popup.h"
#include "tests/game/game_test_support.h"
#include "tests/support/TestHost.h"

namespace outcome_test {

// An area stand-in that records the shortage popup's callback.
class RecordingArea : public eng::Layer, public AreaOpener {
  public:
    static RecordingArea* create() { return eng::makeNode<RecordingArea>(); }
    void AfterCloseEnoughPopup() override { ++closeCalls; }
    void LifeAnimation() override { ++lifeCalls; }
    int closeCalls = 0;
    int lifeCalls = 0;
};

class OutcomeTest : public game_test::GameTest {
  protected:
    OutcomeTest() { areaTutorialDone = true; }
    void SetUp() override {
        Launch({});
        GameGlobals::SelectedLevelScreen = 1;
    }

    void TearDown() override {
        for (eng::Node* n : held_) n->release();
        held_.clear();
        GameTest::TearDown();
    }

    RecordingArea* RunRecordingArea() {
        eng::Scene* scene = eng::Scene::create();
        scene->setName("RecordingArea");
        RecordingArea* area = RecordingArea::create();
        scene->addChild(area);
        d().run(scene);
        return area;
    }

    // A running level screen for `level`, settled (its entrance over, input on).
    Tile_PlayArea* RunLevel(int level) {
        GameGlobals::SelectedPlayArea = level;
        d().run(Tile_PlayArea::createScene());
        d().advance(6.0);
        Tile_PlayArea* screen = d().findOf<Tile_PlayArea>();
        eng::SettingsStore::instance().clearLog();
        th->clearCalls();
        return screen;
    }

    // Opens popup T on `opener` at `z` and steps one frame. The popup is kept alive until the
    // end of the test, so that a test can still look at it after it has gone from the screen.
    template <class T>
    T* Open(eng::Node* opener, int z = kPopupDepth) {
        T* popup = Screen::OpenPopup<T>(opener, z);
        if (popup) {
            popup->retain();
            held_.push_back(popup);
        }
        d().step();
        return popup;
    }

    // Sets of one key in the store's write log since the last clear.
    int WritesOf(const std::string& key) const {
        int n = 0;
        for (const auto& w : eng::SettingsStore::instance().writes())
            if (w.key == key) ++n;
        return n;
    }
    size_t WriteCount() const { return eng::SettingsStore::instance().writes().size(); }
    // Writes of the progress a popup could wrongly touch (an area that opens writes its own
    // keys, so a return is judged by these).
    int ProgressWrites() const {
        return WritesOf("Total_Coin") + WritesOf("Total_Diamond") + WritesOf("Total_Life") +
               WritesOf("Level_Open");
    }

    static int Stored(const char* key) { return Persist::ReadInt(key); }

    // A design point of a popup's content node (which sits at `centre`).
    static eng::Vec2 At(eng::Vec2 offset, eng::Vec2 centre = {568, 320}) {
        return {centre.x + offset.x, centre.y + offset.y};
    }

  private:
    std::vector<eng::Node*> held_;
};

}  // namespace outcome_test
