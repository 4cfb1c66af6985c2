#include "game/frame/Screen.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "host/ObjClass.h"

namespace {

eng::EventDispatcher& dispatcher() {
    return eng::Director::instance().getEventDispatcher();
}

void playOnce(const char* sound) {
    eng::Audio::instance().playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

Screen::Screen(ScreenStyle style) : style_(style) {}

bool Screen::init() {
    if (!Layer::init()) return false;

    // 1. Single touches from the host while this screen is up.
    if (style_.multiTouchOff) ObjClass::MultiTouchDisable();

    if (style_.popup) {
        // 2. The dim backdrop: a menu item, so it takes every touch that lands on it.
        backdrop_ = MakeBackdrop(this, style_.backdropOpacity, FitPos(568, 320));
        // 3. The panel, popping in.
        content_ = eng::Node::create();
        content_->setPosition(FitPos(style_.contentPos));
        addChild(content_);
        if (style_.popInSeconds > 0) {
            content_->setScale(0);
            content_->runAction(eng::EaseBackOut::create(
                eng::ScaleTo::create(style_.popInSeconds, FitScaleX(), FitScaleY())));
        } else {
            content_->setScale(FitScaleX(), FitScaleY());
        }
    }
    // 4.
    if (style_.openSound) playOnce(kPopupOpenSound);

    // 5. The class's own content.
    if (!build()) return false;

    startInputGating();
    return true;
}

void Screen::startInputGating() {
    // A one-by-one listener bound to the touch handlers, in drawing order, not swallowing.
    setTouchEnabled(true, false);
    switch (style_.gating) {
        case InputGating::Standard:
            scheduleOnce([this](float) { KeyBackOn(); }, 2.0f, kKeyBackOnKey);
            dispatcher().setEnabled(false);
            scheduleOnce([this](float) { Touch_Enable(); }, 1.0f, kTouchEnableKey);
            break;
        case InputGating::NoKeyBackOn:
            dispatcher().setEnabled(false);
            scheduleOnce([this](float) { Touch_Enable(); }, 1.0f, kTouchEnableKey);
            break;
        case InputGating::TouchesOffOnly:
            dispatcher().setEnabled(false);
            break;
        case InputGating::KeyBackOnOnly:
            scheduleOnce([this](float) { KeyBackOn(); }, 2.0f, kKeyBackOnKey);
            break;
    }
}

void Screen::KeyBackOn() {
    setKeyboardEnabled(true);
}

void Screen::Touch_Enable() {
    // Under LockInput nothing switches input on, not even a re-enable that was already pending
    // when the lock began (it would let one frame of touches through before the lock's next call).
    if (isScheduled(kInputLockKey)) return;
    dispatcher().setEnabled(true);
    setKeyboardEnabled(true);
}

void Screen::Touch_Disable() {
    dispatcher().setEnabled(false);
    setKeyboardEnabled(false);
}

void Screen::LockInput() {
    Touch_Disable();
    schedule([this](float) { Touch_Disable(); }, kInputLockKey, 0.f);
}

void Screen::UnlockInput() {
    unschedule(kInputLockKey);
}

bool Screen::onTouchesBegan(eng::Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.getLocation());
    return true;
}

void Screen::onTouchesMoved(eng::Touch& touch) {
    eng::Node* space = content_ ? content_ : this;
    touchPoint_ = space->convertToNodeSpace(touch.getLocation());
}

void Screen::onTouchesEnded(eng::Touch& touch) {
    eng::Node* space = content_ ? content_ : this;
    touchPoint_ = space->convertToNodeSpace(touch.getLocation());
}

void Screen::onKeyReleased(int keyCode) {
    if (keyCode == eng::kKeyBack) setKeyboardEnabled(false);
}

// --- press animation and closes ---------------------------------------------------------------

void Screen::Press(eng::Node* button, std::function<void()> step) {
    playOnce(kTapSound);
    Touch_Disable();
    if (!button) {
        if (step) step();
        return;
    }
    const float sx = button->getScaleX();
    const float sy = button->getScaleY();
    button->runAction(eng::Sequence::create({
        eng::ScaleTo::create(0.1f, sx * 0.9f, sy * 0.9f),
        eng::ScaleTo::create(0.1f, sx, sy),
        eng::CallFunc::create([step] {
            if (step) step();
        }),
    }));
}

void Screen::PressThen(eng::Node* button, std::function<void()> work) {
    Press(button, [this, work] {
        Touch_Enable();
        if (work) work();
    });
}

namespace {
std::function<void()> orCloseStep(Screen* s, std::function<void()> closeStep) {
    if (closeStep) return closeStep;
    return [s] { s->CloseStep(); };
}
}  // namespace

void Screen::PanelClose(std::function<void()> closeStep) {
    playOnce(kTapSound);
    Touch_Disable();
    auto done = orCloseStep(this, std::move(closeStep));
    if (!content_) {
        done();
        return;
    }
    content_->runAction(eng::Sequence::create({
        eng::EaseBackIn::create(eng::ScaleTo::create(0.5f, 0.f)),
        eng::CallFunc::create(done),
    }));
}

void Screen::PopOutClose(eng::Node* closeButton, std::function<void()> closeStep) {
    playOnce(kTapSound);
    Touch_Disable();
    auto done = orCloseStep(this, std::move(closeStep));
    if (!closeButton) {
        done();
        return;
    }
    const float sx = closeButton->getScaleX();
    const float sy = closeButton->getScaleY();
    closeButton->runAction(eng::Sequence::create({
        eng::ScaleTo::create(0.1f, sx * 1.2f, sy * 1.2f),
        eng::ScaleTo::create(0.1f, 0.f),
        eng::CallFunc::create(done),
    }));
}

void Screen::SwellClose(eng::Node* closeButton, std::function<void()> closeStep) {
    playOnce(kTapSound);
    Touch_Disable();
    auto done = orCloseStep(this, std::move(closeStep));
    if (closeButton) {
        const float sx = closeButton->getScaleX();
        const float sy = closeButton->getScaleY();
        closeButton->runAction(eng::Sequence::create({
            eng::ScaleTo::create(0.1f, sx * 0.9f, sy),
            eng::ScaleTo::create(0.1f, sx, sy * 0.9f),
            eng::ScaleTo::create(0.1f, sx, sy),
        }));
    }
    eng::Node* panel = content_ ? content_ : closeButton;
    if (!panel) {
        playOnce(kPopupCloseSound);
        done();
        return;
    }
    const float px = panel->getScaleX();
    const float py = panel->getScaleY();
    panel->runAction(eng::Sequence::create({
        eng::ScaleTo::create(0.2f, px * 1.1f, py * 1.1f),
        eng::CallFunc::create([] { playOnce(kPopupCloseSound); }),
        eng::ScaleTo::create(0.2f, 0.f),
        eng::CallFunc::create(done),
    }));
}

void Screen::CloseStep(bool closeSound) {
    if (closeSound) playOnce(kPopupCloseSound);
    Touch_Enable();
    ObjClass::MultiTouchEnable();
    removeFromParent();
}

// --- building helpers ---------------------------------------------------------------------------

eng::Sprite* Screen::AddSprite(eng::Node* parent, const std::string& picture, eng::Vec2 pos,
                               int z) {
    eng::Sprite* s = eng::Sprite::create(picture);
    s->setPosition(pos);
    if (parent) parent->addChild(s, z);
    return s;
}

eng::MenuItemImage* Screen::AddButton(eng::Node* parent, const std::string& normal, eng::Vec2 pos,
                                      std::function<void()> work, const std::string& selected,
                                      int z) {
    return AddItem(
        parent, normal, pos, [this, work](eng::MenuItem* item) { PressThen(item, work); }, selected,
        z);
}

eng::MenuItemImage* Screen::AddItem(eng::Node* parent, const std::string& normal, eng::Vec2 pos,
                                    std::function<void(eng::MenuItem*)> onRelease,
                                    const std::string& selected, int z) {
    eng::MenuItemImage* item = eng::MenuItemImage::create(normal, selected, std::move(onRelease));
    item->setPosition(pos);
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(item);
    if (parent) parent->addChild(menu, z);
    return item;
}

eng::MenuItemImage* Screen::MakeBackdrop(eng::Node* parent, uint8_t opacity, eng::Vec2 at, int z) {
    eng::MenuItemImage* item = eng::MenuItemImage::create(kBackdropPicture, kBackdropPicture);
    item->setScale(FitScaleX(), FitScaleY());
    item->setOpacity(opacity);
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(at);
    menu->addChild(item);
    if (parent) parent->addChild(menu, z);
    return item;
}

void Screen::ApplyPendingFit() {
    GameApplication::ApplyPendingFit();
}
