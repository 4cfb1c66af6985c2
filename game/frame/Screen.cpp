/*
 * Provides the shared life cycle of screens and popups: building, switching input on and off,
 * closing and leaving. Init lays down the optional backdrop and panel, lets the subclass build on
 * them and then starts the input timers. Presses and closes run an animation under a named input
 * hold and continue with a step once the hold is released. Holds are tickets on the Director's one
 * event dispatcher, so they affect other screens as well, and the destructor gives back those
 * still open.
 */
#include "game/frame/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PopupKit.h"
#include "host/ObjClass.h"

namespace {

eng::EventDispatcher& dispatcher() {
    return eng::Director::instance().getEventDispatcher();
}

}  // namespace

Screen::Screen(ScreenStyle style) : style_(style) {}

Screen::~Screen() {
    // A ticket left behind would keep the dispatcher's hold count above zero, and Touch_Enable
    // would then do nothing on other screens too.
    for (const Hold& h : holds_) dispatcher().release(h.ticket);
    ReleaseGlobals();
}

bool Screen::init() {
    if (!Layer::init()) return false;

    // Single touches from the host while this screen is up.
    if (style_.multiTouchOff) ObjClass::MultiTouchDisable();

    if (style_.popup) {
        // The dim backdrop: a menu item, so it takes every touch that lands on it.
        backdrop_ = MakeBackdrop(this, style_.backdropOpacity, VisibleCentre());
        // The panel, popping in.
        content_ = eng::Node::create();
        // The content node exists before build() runs, so a subclass can add its parts to it.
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
    if (style_.openSound) Kit::PlayOnce(kPopupOpenSound);

    // The class's own content.
    if (!build()) return false;

    // Gating and the area flag come after build(), so a build that returns false starts no timers
    // and leaves the flag as it was.
    startInputGating();
    if (style_.gatesArea) GameGlobals::isPlayAreaOpen = true;
    return true;
}

void Screen::startInputGating() {
    // A one-by-one listener bound to the touch handlers, in drawing order, not swallowing.
    setTouchEnabled(true, false);
    switch (style_.gating) {
        // The opening switches input off without a hold: its opener may switch it back on
        // before the second is up (a level taken down under its leave popup).
        case InputGating::Standard:
            // Touches come on at 1.0 s and KeyBackOn follows at 2.0 s. Touch_Enable is virtual, so
            // a subclass's override decides what the first timer turns on.
            scheduleOnce([this](float) { KeyBackOn(); }, 2.0f, kKeyBackOnKey);
            dispatcher().setEnabled(false);
            scheduleOnce([this](float) { Touch_Enable(); }, 1.0f, kTouchEnableKey);
            break;
        case InputGating::NoKeyBackOn:
            dispatcher().setEnabled(false);
            scheduleOnce([this](float) { Touch_Enable(); }, 1.0f, kTouchEnableKey);
            break;
        case InputGating::TouchesOffOnly:
            // No timer is set here, so input stays off until other code enables it.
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
    // Any open hold counts, including one taken by another screen. The call is dropped, not
    // remembered, so whoever releases the last hold has to enable input again.
    if (dispatcher().holdCount() > 0) return;
    dispatcher().setEnabled(true);
    setKeyboardEnabled(true);
}

void Screen::Touch_Disable() {
    dispatcher().setEnabled(false);
    setKeyboardEnabled(false);
}

namespace {
std::string HoldTimerKey(const std::string& name) {
    return "InputHold:" + name;
}
}  // namespace

void Screen::HoldInput(const std::string& name) {
    Touch_Disable();
    // A name holds at most one ticket, so a repeated HoldInput is still ended by a single
    // ReleaseInput.
    if (isHoldingInput(name)) return;
    holds_.push_back({name, dispatcher().hold()});
}

void Screen::HoldInputFor(float seconds, const std::string& name, bool thenEnable) {
    HoldInput(name);
    scheduleOnce(
        [this, name, thenEnable](float) {
            // The release must come first, because Touch_Enable returns while a hold is open. With
            // holds A for 1 s and B for 2 s, A's enable at 1 s does nothing and B's at 2 s takes
            // effect.
            ReleaseInput(name);
            if (thenEnable) Touch_Enable();
        },
        seconds, HoldTimerKey(name));
}

void Screen::ReleaseInput(const std::string& name) {
    // An early release also cancels the timer, which could otherwise end a later hold of the same
    // name too soon.
    unschedule(HoldTimerKey(name));
    for (auto it = holds_.begin(); it != holds_.end(); ++it) {
        if (it->name != name) continue;
        dispatcher().release(it->ticket);
        holds_.erase(it);
        return;
    }
}

bool Screen::isHoldingInput(const std::string& name) const {
    for (const Hold& h : holds_)
        if (h.name == name) return true;
    return false;
}

void Screen::RunHeld(eng::Node* node, std::shared_ptr<eng::Action> action,
                     std::function<void()> then, const std::string& name) {
    // The hold lasts as long as the action and is released before the next step, so that step may
    // call Touch_Enable with effect. Releasing alone does not call it; PressThen and CloseStep do.
    HoldInput(name);
    auto end = [this, name, then] {
        ReleaseInput(name);
        if (then) then();
    };
    // With nothing to animate, the step runs at once, before RunHeld returns.
    if (!node || !action) {
        end();
        return;
    }
    node->runAction(eng::Sequence::create({std::move(action), eng::CallFunc::create(end)}));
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

void Screen::onTouchesCancelled(eng::Touch& touch) {
    eng::Node* space = content_ ? content_ : this;
    touchPoint_ = space->convertToNodeSpace(touch.getLocation());
}

void Screen::onKeyReleased(int keyCode) {
    // One back key release uses up the key input until KeyBackOn or Touch_Enable turns it on
    // again.
    if (keyCode == eng::kKeyBack) setKeyboardEnabled(false);
}

// --- leaving ---------------------------------------------------------------------------------

void Screen::LeaveScreen() {
    // Leaving can be asked for early by LeaveRunningScene and again by onExit. Only the first call
    // counts; otherwise a late onExit could clear the area flag that a newly built area screen has
    // just set.
    if (left_) return;
    left_ = true;
    if (style_.gatesArea) GameGlobals::isPlayAreaOpen = false;
    ReleaseGlobals();
}

void Screen::HoldGlobal(eng::Node*& slot, eng::Node* node) {
    slot = node;
    // The slot's address is kept, so the slot must outlive this screen.
    if (node) globals_.push_back({&slot, node});
}

void Screen::ReleaseGlobals() {
    // A slot is cleared only while it still holds this screen's node. If a newer screen has stored
    // its own node there, that pointer stays.
    for (const HeldGlobal& g : globals_)
        if (*g.slot == g.node) *g.slot = nullptr;
    globals_.clear();
}

void Screen::onExit() {
    Layer::onExit();
    LeaveScreen();
}

namespace {
void LeaveTree(eng::Node* node) {
    if (auto* screen = dynamic_cast<Screen*>(node)) screen->LeaveScreen();
    for (eng::Node* c : node->getChildren()) LeaveTree(c);
}
}  // namespace

void Screen::LeaveRunningScene() {
    eng::Director& director = eng::Director::instance();
    // During a pending replacement or a fade nothing is left early; onExit still does it for each
    // screen.
    if (director.isReplacementPending() || director.isFading()) return;
    if (eng::Scene* running = director.getRunningScene()) LeaveTree(running);
}

// --- press animation and closes ---------------------------------------------------------------

void Screen::Press(eng::Node* button, std::function<void()> step) {
    Kit::PlayOnce(kTapSound);
    RunHeld(button, button ? Kit::Pulse(button) : nullptr, std::move(step), "Press");
}

void Screen::PressThen(eng::Node* button, std::function<void()> work) {
    // Input is enabled before the work runs, so work that disables or holds input again has the
    // last word.
    Press(button, [this, work] {
        Touch_Enable();
        if (work) work();
    });
}

namespace {
std::function<void()> orCloseStep(Screen* s, std::function<void()> closeStep) {
    // A given step replaces CloseStep completely, so it has to enable input and remove the screen
    // itself if that is wanted.
    if (closeStep) return closeStep;
    return [s] { s->CloseStep(); };
}
}  // namespace

void Screen::PanelClose(std::function<void()> closeStep) {
    Kit::PlayOnce(kTapSound);
    // Without a content node there is no shrink, and the close step follows immediately.
    RunHeld(content_, content_ ? eng::EaseBackIn::create(eng::ScaleTo::create(0.5f, 0.f)) : nullptr,
            orCloseStep(this, std::move(closeStep)), "Close");
}

void Screen::PopOutClose(eng::Node* closeButton, std::function<void()> closeStep) {
    Kit::PlayOnce(kTapSound);
    RunHeld(closeButton, closeButton ? Kit::SwellOut(closeButton, 1.2f, 0.1f, 0.1f) : nullptr,
            orCloseStep(this, std::move(closeStep)), "Close");
}

void Screen::SwellClose(eng::Node* closeButton, std::function<void()> closeStep) {
    Kit::PlayOnce(kTapSound);
    if (closeButton) closeButton->runAction(Kit::Wobble(closeButton));
    eng::Node* panel = content_ ? content_ : closeButton;
    std::shared_ptr<eng::Action> swell;
    if (panel) {
        // The swell is relative to the current scale: 0.8 grows to 0.88 in 0.2 s, then shrinks to
        // 0 in another 0.2 s, with the close sound between the two.
        const float px = panel->getScaleX();
        const float py = panel->getScaleY();
        swell = eng::Sequence::create({
            eng::ScaleTo::create(0.2f, px * 1.1f, py * 1.1f),
            eng::CallFunc::create([] { Kit::PlayOnce(kPopupCloseSound); }),
            eng::ScaleTo::create(0.2f, 0.f),
        });
    } else {
        Kit::PlayOnce(kPopupCloseSound);
    }
    RunHeld(panel, swell, orCloseStep(this, std::move(closeStep)), "Close");
}

void Screen::CloseStep(bool closeSound) {
    if (closeSound) Kit::PlayOnce(kPopupCloseSound);
    Touch_Enable();
    ObjClass::MultiTouchEnable();
    // Removal comes last because the screen may be destroyed by it; no member should be used
    // afterwards.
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
    // The work is delayed until the press animation has ended, with input held meanwhile.
    return AddItem(
        parent, normal, pos, [this, work](eng::MenuItem* item) { PressThen(item, work); }, selected,
        z);
}

eng::MenuItemImage* Screen::AddItem(eng::Node* parent, const std::string& normal, eng::Vec2 pos,
                                    std::function<void(eng::MenuItem*)> onRelease,
                                    const std::string& selected, int z) {
    eng::MenuItemImage* item = eng::MenuItemImage::create(normal, selected, std::move(onRelease));
    item->setPosition(pos);
    // Each item gets its own menu at the origin, so pos is in the parent's coordinates and z
    // orders this item alone.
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
    if (parent) {
        parent->addChild(menu, z);
        // Covering needs the menu to be in the tree, since it converts through the parent's world
        // position. Without a parent the item keeps the fit scale.
        CoverVisibleArea(item, Cover::Stretch);
    }
    return item;
}

eng::Vec2 Screen::VisibleCentre() {
    const eng::Size v = eng::Director::instance().getVisibleSize();
    return {v.width * 0.5f, v.height * 0.5f};
}

void Screen::CoverVisibleArea(eng::Node* node, Cover how) {
    if (!node || !node->getParent()) return;
    const eng::Size& content = node->getContentSize();
    // An empty size would lead to a division by zero below.
    if (content.width <= 0 || content.height <= 0) return;
    // The game's nodes are laid out in design units at rest (the fit scale is 1 in both window
    // classes); a parent may still be popping in from scale 0, so only its place is read.
    const eng::Vec2 origin = node->getParent()->convertToWorldSpace({0, 0});
    const eng::Size v = eng::Director::instance().getVisibleSize();
    // The offset undoes the parent's place: with a visible size of 1136 by 640 and a parent origin
    // at (568, 320), the node goes to (0, 0).
    node->setPosition(VisibleCentre() - origin);
    // A picture that covers the area at the fit scale keeps it (a larger backdrop, or one of
    // the design's size in the design's own window): drawn as it always was.
    const float fx = FitScaleX(), fy = FitScaleY();
    if (content.width * fx >= v.width - 0.5f && content.height * fy >= v.height - 0.5f) {
        node->setScale(fx, fy);
        return;
    }
    // Stretch scales each axis alone, while Fill uses the largest factor for both and lets the
    // picture overhang. For a 1000 by 500 picture in a 1200 by 500 area at fit scale 1, Stretch
    // gives 1.2 and 1, Fill 1.2 and 1.2.
    float sx = v.width / content.width, sy = v.height / content.height;
    if (how == Cover::Fill) sx = sy = std::max({sx, sy, fx, fy});
    node->setScale(sx, sy);
}

void Screen::ApplyPendingFit() {
    GameApplication::ApplyPendingFit();
}
