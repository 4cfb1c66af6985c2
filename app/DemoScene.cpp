/*
 * Builds a self-running scene from one layer, with no game state behind it. The layer's init()
 * places everything from the visible size, so the layout follows the window's shape, and starts
 * endless actions that need no update code. The z-orders run from -1 for the backdrop to 4 for the
 * menu and decide what covers what. After that only input changes anything: a press on the button
 * or a released key.
 */
#include "app/DemoScene.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/action/Actions.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Log.h"

namespace tilecove_app {

using namespace eng;

namespace {

class DemoLayer : public Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        Size v = Director::instance().getVisibleSize();
        addChild(ColorLayer::create({34, 52, 84, 255}), -1);

        Sprite* panel = Sprite::create("Demo_Panel.png");
        panel->setPosition(v.width * 0.5f, v.height * 0.55f);
        addChild(panel, 0);

        Label* title = Label::createWithTTF("Tilecove", "Demo_Title.ttf", 64);
        title->setPosition(v.width * 0.5f, v.height * 0.85f);
        title->setTextColor({255, 236, 170, 255});
        title->enableOutline({60, 30, 10, 255}, 3);
        addChild(title, 2);

        for (int i = 0; i < 5; ++i) {
            Sprite* tile = Sprite::create("Demo_Tile.png");
            // The offset i - 2 centres the row of five: x is -240, -120, 0, 120 and 240 from the
            // middle.
            tile->setPosition(v.width * 0.5f + (i - 2) * 120.f, v.height * 0.55f);
            addChild(tile, 1);
            // Each tile gets its own period, from 1.5 s for i = 0 to 2.7 s for i = 4, so the loops
            // drift apart.
            float t = 1.5f + 0.3f * i;
            if (i % 2 == 0) {
                tile->runAction(RepeatForever::create(RotateBy::create(t, 360.f)));
            } else {
                // Two half turns of t * 0.5 seconds make one loop of t, 1.8 s for i = 1. The
                // second starts at the 180 degrees where the first ends, so there is no jump.
                tile->runAction(RepeatForever::create(Sequence::create(
                    {TurnY::create(t * 0.5f, 0.f, 180.f), TurnY::create(t * 0.5f, 180.f, 180.f)})));
            }
        }

        ProgressBar* bar = ProgressBar::create("Demo_Bar.png");
        bar->setPosition(v.width * 0.5f, v.height * 0.3f);
        // A midpoint at x = 0 with a change rate of {1, 0} makes the bar fill from its left edge,
        // in width only.
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        addChild(bar, 1);
        bar->runAction(RepeatForever::create(ProgressFromTo::create(3.f, 0.f, 100.f)));

        ParticleSystem* sparkle = ParticleSystem::create("Demo_Sparkle.plist");
        sparkle->setPosition(v.width * 0.5f, v.height * 0.55f);
        addChild(sparkle, 3);

        MenuItemImage* button = MenuItemImage::create("Demo_Button.png", [](MenuItem* item) {
            Audio::instance().playEffect("Demo_Tap.mp3");
            // The dip takes 0.2 s in all and ends on the absolute scale 1, so repeated taps don't
            // shrink the button.
            item->runAction(
                Sequence::create({ScaleTo::create(0.08f, 0.9f), ScaleTo::create(0.12f, 1.f)}));
            logf(LogLevel::Info, "demo button pressed");
        });
        button->setPosition(v.width * 0.5f, v.height * 0.14f);
        Menu* menu = Menu::createWithItems({button});
        // With the menu at the origin, the button's position counts in the layer's own
        // coordinates.
        menu->setPosition(0, 0);
        addChild(menu, 4);

        Label* hint = Label::createWithTTF("Left button: tap.  Esc / Backspace: back.  F3: stats.",
                                           "Demo_Title.ttf", 20);
        hint->setPosition(v.width * 0.5f, 24.f);
        addChild(hint, 2);

        setKeyboardEnabled(true);
        return true;
    }

    void onKeyReleased(int keyCode) override {
        if (keyCode == kKeyBack) logf(LogLevel::Info, "demo: back key");
    }
};

}  // namespace

// Returns null when no scene could be made, and a scene without content when only the layer is
// missing.
Scene* createDemoScene() {
    Scene* scene = Scene::create();
    auto* layer = makeNode<DemoLayer>();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

}  // namespace tilecove_app
