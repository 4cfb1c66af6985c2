// Setting_Popup: the settings popup of the hub screens (the three areas and the chooser). The
// opener's settings action switches input on and adds it at depth 1000:
//     Screen::OpenPopup<Setting_Popup>(this, kPopupDepth);
// It calls nothing on its opener and removes itself when closed.
//
// The sound and music switches are the only place where the player changes "SoudONOFF" and
// "MusicONOFF" after the first run (each change stored and flushed at once); the music switch
// stops and restarts the looping music (GameGlobals::BGMusicNO). The rate button opens the
// game's store page (WebPages) and leaves the popup open. A stored switch value other than 0 or
// 1 counts as on; the next press of that switch stores 0.
#pragma once

#include "game/frame/Screen.h"

class Setting_Popup : public Screen {
  public:
    TILECOVE_SCREEN(Setting_Popup)
    Setting_Popup();

    void SoundMethod();
    void MusicMethod();
    void RateUsMethod();
    void CloseAction();

    eng::MenuItemImage* closeButton() const { return close_; }
    eng::MenuItemImage* soundButton() const { return sound_; }
    eng::MenuItemImage* musicButton() const { return music_; }
    eng::MenuItemImage* rateButton() const { return rate_; }

    static constexpr const char* kMusic = "Tile_Tavolune_BG_Music.mp3";
    static constexpr float kMutedEffectsVolume = 0.0000001f;
    static constexpr float kMutedMusicVolume = 0.000001f;
    static constexpr float kMusicVolume = 0.8f;

  protected:
    bool build() override;

  private:
    eng::MenuItemImage* close_ = nullptr;
    eng::MenuItemImage* sound_ = nullptr;
    eng::MenuItemImage* music_ = nullptr;
    eng::MenuItemImage* rate_ = nullptr;
};
