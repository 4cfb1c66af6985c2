#include "game/frame/Privacy_Popup.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/Story_View.h"
#include "game/frame/WebPages.h"
#include "host/ObjClass.h"

namespace {

ScreenStyle PrivacyStyle() {
    // The backdrop and the panel are the popup's own (the panel picture is the content node),
    // so the skeleton's popup steps are not used.
    ScreenStyle s = ScreenStyle::Full();
    s.gating = InputGating::NoKeyBackOn;
    return s;
}

}  // namespace

Privacy_Popup::Privacy_Popup() : Screen(PrivacyStyle()) {}

bool Privacy_Popup::build() {
    const float fx = FitScaleX();
    const float fy = FitScaleY();

    // Takes every touch no button takes, so nothing under the popup reacts.
    MakeBackdrop(this, 200, FitPos(568, 320));

    panel_ = AddSprite(this, "Privacy_Popup.png", FitPos(568, 320));
    panel_->setScale(0);
    panel_->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(1.0f, fx, fy)));
    setContent(panel_);

    Kit::PlayOnce(kPopupOpenSound);

    const float w = panel_->getContentSize().width;
    agree_ = eng::MenuItemImage::create("Privacy_Agree.png", "Privacy_Agree.png",
                                        [this](eng::MenuItem*) { CallContinue(); });
    agree_->setName("Privacy_Agree");
    agree_->setPosition(w / 2, 15);
    link_ = eng::MenuItemImage::create("Privacy_Text.png", "Privacy_Text.png",
                                       [this](eng::MenuItem*) { CallPrivacy(); });
    link_->setName("Privacy_Text");
    link_->setPosition(w / 2, 115);
    link_->setScale(fx, fy);
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(agree_);
    menu->addChild(link_);
    panel_->addChild(menu);

    agree_->setScale(0);
    agree_->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5f),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, fx, fy)),
    }));
    return true;
}

void Privacy_Popup::Touch_Enable() {
    eng::Director::instance().getEventDispatcher().setEnabled(true);
}

void Privacy_Popup::CallPrivacy() {
    link_->runAction(Kit::Wobble(link_));
    ObjClass::MoreGameLink(WebPages::PrivacyPolicyUrl());
}

void Privacy_Popup::CallContinue() {
    // The wobble leaves touches on, so a second tap can land before the story takes over:
    // the player agrees once.
    if (agreed_) return;
    agreed_ = true;
    // The agreement is kept the moment it is given: from now on the title goes past the popup.
    Persist::WriteBool(Keys::FirstTimeComeMS, true);
    Kit::PlayOnce(kAgreeSound);
    agree_->runAction(eng::Sequence::create({
        Kit::Wobble(agree_),
        eng::CallFunc::create(
            [] { eng::Director::instance().replaceScene(Story_View::createScene()); }),
    }));
}
