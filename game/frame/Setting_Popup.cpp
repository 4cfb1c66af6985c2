/*
 * Builds the settings panel and applies each sound or music switch the moment it is tapped.
 * build() loads both stored switches into GameGlobals and picks the matching pictures; the switch
 * methods then branch on those globals and update picture, audio, global and store in one go. The
 * sound, music and rate buttons never switch input off; close does, through Screen's swell close.
 */
#include "game/frame/Setting_Popup.h"

#include "engine/action/Actions.h"
#include "engine/services/Audio.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/WebPages.h"
#include "host/ObjClass.h"

namespace {

constexpr const char* kSoundOn = "Setting_Sound_on.png";
constexpr const char* kSoundOff = "Setting_Sound_off.png";
constexpr const char* kMusicOn = "Setting_Music_on.png";
constexpr const char* kMusicOff = "Setting_Music_off.png";

}  // namespace

// The third argument asks for the opening sound, which is off by default; the other two equal the
// defaults of ScreenStyle::Popup.
Setting_Popup::Setting_Popup() : Screen(ScreenStyle::Popup(200, 1.0f, true)) {}

bool Setting_Popup::build() {
    AddSprite(content(), "Setting_Popup.png", {0, 10});

    auto item = [](const char* picture, eng::Vec2 pos, const char* name,
                   std::function<void()> action) {
        eng::MenuItemImage* b =
            eng::MenuItemImage::create(picture, picture, [action](eng::MenuItem*) { action(); });
        b->setPosition(pos);
        b->setName(name);
        return b;
    };
    close_ = item("Popup_Close_Small.png", {170, 177}, "Setting_Close", [this] { CloseAction(); });
    sound_ = item(kSoundOn, {-70, 75}, "Setting_Sound", [this] { SoundMethod(); });
    music_ = item(kMusicOn, {70, 75}, "Setting_Music", [this] { MusicMethod(); });
    rate_ = item("Setting_RateUs.png", {0, -24}, "Setting_RateUs", [this] { RateUsMethod(); });
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (eng::MenuItemImage* b : {close_, sound_, music_, rate_}) menu->addChild(b);
    // Hanging the menu under the content node makes the buttons grow in and shrink away with the
    // panel.
    content()->addChild(menu);

    // A stored value other than 0 counts as on; the key keeps what it holds until a press.
    GameGlobals::MusicONOFF = Persist::ReadInt(Keys::MusicONOFF);
    // The buttons are created with their on pictures, so only a stored 0 needs a swap, and the
    // items must exist before this point.
    if (GameGlobals::MusicONOFF != 0)
        GameGlobals::MusicONOFF = 1;
    else
        music_->setNormalImage(kMusicOff);
    GameGlobals::SoudONOFF = Persist::ReadInt(Keys::SoudONOFF);
    if (GameGlobals::SoudONOFF != 0)
        GameGlobals::SoudONOFF = 1;
    else
        sound_->setNormalImage(kSoundOff);
    return true;
}

void Setting_Popup::SoundMethod() {
    // The tap sounds at the volume in force before the switch.
    Kit::PlayOnce(kTapSound);
    sound_->runAction(Kit::Wobble(sound_));
    auto& audio = eng::Audio::instance();
    if (GameGlobals::SoudONOFF != 0) {
        sound_->setNormalImage(kSoundOff);
        audio.setEffectsVolume(kMutedEffectsVolume);
        GameGlobals::SoudONOFF = 0;
        Persist::WriteInt(Keys::SoudONOFF, 0);
    } else {
        sound_->setNormalImage(kSoundOn);
        audio.setEffectsVolume(1.0f);
        GameGlobals::SoudONOFF = 1;
        Persist::WriteInt(Keys::SoudONOFF, 1);
    }
}

void Setting_Popup::MusicMethod() {
    Kit::PlayOnce(kTapSound);
    music_->runAction(Kit::Wobble(music_));
    auto& audio = eng::Audio::instance();
    if (GameGlobals::MusicONOFF != 0) {
        music_->setNormalImage(kMusicOff);
        audio.setBackgroundMusicVolume(kMutedMusicVolume);
        // An id of 0 is taken as no music started. The id is kept after the stop.
        if (GameGlobals::BGMusicNO != 0) audio.stopEffect(GameGlobals::BGMusicNO);
        GameGlobals::MusicONOFF = 0;
        Persist::WriteInt(Keys::MusicONOFF, 0);
    } else {
        music_->setNormalImage(kMusicOn);
        audio.setBackgroundMusicVolume(kMusicVolume);
        GameGlobals::MusicONOFF = 1;
        // The music is a looping effect: it starts again from its beginning under a new id.
        if (GameGlobals::BGMusicNO != 0) audio.stopEffect(GameGlobals::BGMusicNO);
        // The new id must be stored, as it is the handle by which a later switch-off stops this
        // loop.
        GameGlobals::BGMusicNO = audio.playEffect(kMusic, true, 1.0f, 0.0f, 1.0f);
        Persist::WriteInt(Keys::MusicONOFF, 1);
    }
}

void Setting_Popup::RateUsMethod() {
    ObjClass::MoreGameLink(WebPages::StorePageUrl());
    Kit::PlayOnce(kTapSound);
    rate_->runAction(Kit::DoubleWobble(rate_));
}

// SwellClose plays the tap sound itself, and with no step given it ends in CloseStep(), which
// switches input on and removes the popup.
void Setting_Popup::CloseAction() {
    SwellClose(close_);
}
