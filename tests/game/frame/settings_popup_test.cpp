// The settings popup: the sound and music switches over the values the store may hold, the
// music restart, the rate button, the close, and the input gating of its first second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Settings.h"
#include "game/frame/MainScreen.h"
#include "game/frame/Setting_Popup.h"
#include "game/frame/WebPages.h"
#include "opener_test_support.h"

namespace {

using opener_test::dispatcher;
using opener_test::OpenerTest;
using opener_test::plays;

// The content node sits at the centre of the screen.
const eng::Vec2 kSound{568 - 70, 320 + 75};
const eng::Vec2 kMusic{568 + 70, 320 + 75};
const eng::Vec2 kRate{568, 320 - 24};
const eng::Vec2 kClose{568 + 170, 320 + 177};

class SettingsTest : public OpenerTest {
  protected:
    // Opens the popup over a hub screen, with the store holding these switch values.
    Setting_Popup* Open(int sound, int music) {
        Persist::WriteInt(Keys::SoudONOFF, sound);
        Persist::WriteInt(Keys::MusicONOFF, music);
        RunOpener();
        eng::Audio::instance().clearCalls();
        eng::SettingsStore::instance().clearLog();
        th->clearCalls();
        popup = Screen::OpenPopup<Setting_Popup>(opener);
        return popup;
    }
    void Ready() { d().advance(1.1); }
    // Calls of one kind since the popup opened.
    std::vector<eng::Audio::Call> Calls(const std::string& op) {
        std::vector<eng::Audio::Call> out;
        for (const auto& c : eng::Audio::instance().calls())
            if (c.op == op) out.push_back(c);
        return out;
    }
    // The writes since the popup opened, and whether the store was flushed after the last one.
    bool LastWriteFlushed() {
        const auto& log = eng::SettingsStore::instance().log();
        return !log.empty() && log.back().isFlush;
    }
    Setting_Popup* popup = nullptr;
};

// --- the two switches over stored values 0, 1 and 2 ----------------------------------------------

struct SwitchCase {
    bool music;  // the music switch, else the sound switch
    int stored;  // the key's value when the popup opens
    const char* shownAtOpen;
    int storedAfterPress;
    const char* shownAfterPress;
    float volumeAfterPress;  // effects volume (sound) or background-music volume (music)
};

const SwitchCase kSwitchCases[] = {
    {false, 0, "Setting_Sound_off.png", 1, "Setting_Sound_on.png", 1.0f},
    {false, 1, "Setting_Sound_on.png", 0, "Setting_Sound_off.png", 0.0000001f},
    {false, 2, "Setting_Sound_on.png", 0, "Setting_Sound_off.png", 0.0000001f},
    {true, 0, "Setting_Music_off.png", 1, "Setting_Music_on.png", 0.8f},
    {true, 1, "Setting_Music_on.png", 0, "Setting_Music_off.png", 0.000001f},
    {true, 2, "Setting_Music_on.png", 0, "Setting_Music_off.png", 0.000001f},
};

TEST_F(SettingsTest, SwitchTableOverStoredValues) {
    for (const SwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(testing::Message() << (c.music ? "music " : "sound ") << c.stored);
        start({});
        Launched();
        const int other = 1;
        Setting_Popup* p = c.music ? Open(other, c.stored) : Open(c.stored, other);
        ASSERT_NE(p, nullptr);
        eng::MenuItemImage* button = c.music ? p->musicButton() : p->soundButton();
        eng::MenuItemImage* otherButton = c.music ? p->soundButton() : p->musicButton();
        const char* key = c.music ? Keys::MusicONOFF : Keys::SoudONOFF;
        EXPECT_EQ(button->getNormalImage(), c.shownAtOpen);
        EXPECT_EQ(otherButton->getNormalImage(),
                  c.music ? "Setting_Sound_on.png" : "Setting_Music_on.png");
        // Opening reads the keys and leaves them as they are.
        EXPECT_EQ(Persist::ReadInt(key), c.stored);
        EXPECT_TRUE(eng::SettingsStore::instance().writes().empty());

        Ready();
        d().tap(c.music ? kMusic : kSound);
        EXPECT_EQ(Persist::ReadInt(key), c.storedAfterPress);
        EXPECT_EQ(c.music ? GameGlobals::MusicONOFF : GameGlobals::SoudONOFF, c.storedAfterPress);
        EXPECT_TRUE(LastWriteFlushed());
        EXPECT_EQ(button->getNormalImage(), c.shownAfterPress);
        const auto& audio = eng::Audio::instance();
        EXPECT_FLOAT_EQ(c.music ? audio.backgroundMusicVolume() : audio.effectsVolume(),
                        c.volumeAfterPress);
        EXPECT_EQ(plays(kTapSound), 1);
        // The popup stays; the other switch is untouched.
        EXPECT_EQ(popup->getParent(), opener);
        EXPECT_EQ(Persist::ReadInt(c.music ? Keys::SoudONOFF : Keys::MusicONOFF), other);

        // A second press turns it back.
        d().advance(0.4);
        d().tap(c.music ? kMusic : kSound);
        EXPECT_EQ(Persist::ReadInt(key), 1 - c.storedAfterPress);
        EXPECT_TRUE(d().missingAssets().empty());
    }
}

TEST_F(SettingsTest, TapSoundPlaysBeforeTheVolumeChanges) {
    Open(1, 1);
    Ready();
    d().tap(kSound);  // off: the tap is heard
    d().advance(0.4);
    d().tap(kSound);  // on: the tap is played still muted
    std::vector<std::string> ops;
    for (const auto& c : eng::Audio::instance().calls())
        if (c.op == "setEffectsVolume" || (c.op == "playEffect" && c.name == kTapSound))
            ops.push_back(c.op);
    const std::vector<std::string> expected{"playEffect", "setEffectsVolume", "playEffect",
                                            "setEffectsVolume"};
    EXPECT_EQ(ops, expected);
}

TEST_F(SettingsTest, SoundOffSilencesTheMusicButLeavesItRunning) {
    Open(1, 1);
    GameGlobals::BGMusicNO = eng::Audio::instance().playEffect(Setting_Popup::kMusic, true);
    const unsigned music = GameGlobals::BGMusicNO;
    Ready();
    d().tap(kSound);
    EXPECT_FLOAT_EQ(eng::Audio::instance().effectsVolume(), Setting_Popup::kMutedEffectsVolume);
    EXPECT_EQ(popup->musicButton()->getNormalImage(), "Setting_Music_on.png");
    EXPECT_TRUE(Calls("stopEffect").empty());
    d().advance(0.4);
    d().tap(kSound);
    EXPECT_FLOAT_EQ(eng::Audio::instance().effectsVolume(), 1.0f);
    EXPECT_EQ(GameGlobals::BGMusicNO, music);
    EXPECT_EQ(plays(Setting_Popup::kMusic), 1);
}

TEST_F(SettingsTest, MusicOffThenOnRestartsItUnderANewId) {
    Open(1, 1);
    GameGlobals::BGMusicNO = eng::Audio::instance().playEffect(Setting_Popup::kMusic, true);
    const unsigned first = GameGlobals::BGMusicNO;
    Ready();
    d().tap(kMusic);
    auto stops = Calls("stopEffect");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, first);
    d().advance(0.4);
    d().tap(kMusic);
    auto musicPlays = Calls("playEffect");
    unsigned second = 0;
    int loops = 0;
    for (const auto& c : musicPlays)
        if (c.name == Setting_Popup::kMusic) {
            EXPECT_TRUE(c.loop);
            second = c.id;
            ++loops;
        }
    EXPECT_EQ(loops, 2);
    EXPECT_NE(second, first);
    EXPECT_EQ(GameGlobals::BGMusicNO, second);
    EXPECT_FLOAT_EQ(eng::Audio::instance().backgroundMusicVolume(), 0.8f);
}

// The music's id is an unsigned audio id of any size. Past 2^24 a float would round it onto a
// neighbour (here a looping sound of its own): the id the title keeps in BGMusicNO must stop
// the music itself when the settings popup switches it off, and so must the id of the music
// the popup starts again.
TEST_F(SettingsTest, MusicIdsPastTwoToTheTwentyFourthStopTheMusicItself) {
    auto& audio = eng::Audio::instance();
    Persist::WriteInt(Keys::MusicONOFF, 1);
    GameGlobals::MusicONOFF = 1;
    audio.reset(1u << 24);
    const unsigned neighbour = audio.playEffect("Popup_Open.mp3", true);
    d().run(MainScreen::createScene());
    const unsigned music = GameGlobals::BGMusicNO;
    ASSERT_EQ(music, (1u << 24) + 1);
    ASSERT_NE(static_cast<unsigned>(static_cast<float>(music)), music);
    EXPECT_EQ(audio.calls().back().name, MainScreen::kMusic);
    EXPECT_EQ(audio.calls().back().id, music);

    Open(1, 1);  // the title gives way to a hub; the music plays on
    EXPECT_EQ(GameGlobals::BGMusicNO, music);
    Ready();
    d().tap(kMusic);
    auto stops = Calls("stopEffect");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, music);
    d().advance(0.4);
    d().tap(kMusic);
    unsigned again = 0;
    for (const auto& c : Calls("playEffect"))
        if (c.name == Setting_Popup::kMusic) again = c.id;
    EXPECT_GT(again, music);
    EXPECT_EQ(GameGlobals::BGMusicNO, again);
    d().advance(0.4);
    d().tap(kMusic);
    stops = Calls("stopEffect");
    EXPECT_EQ(stops.back().id, again);
    for (const auto& c : stops) EXPECT_NE(c.id, neighbour);
}

TEST_F(SettingsTest, MusicOnWhileSoundIsOffStartsItInaudibly) {
    Open(0, 0);
    Ready();
    d().tap(kMusic);
    EXPECT_EQ(plays(Setting_Popup::kMusic), 1);
    EXPECT_NE(GameGlobals::BGMusicNO, 0u);
    // The effects volume was not touched: still what the launch set for "SoudONOFF" 0.
    EXPECT_TRUE(Calls("setEffectsVolume").empty());
}

TEST_F(SettingsTest, RateOpensTheStorePageOnEveryPressAndStays) {
    Open(1, 1);
    Ready();
    d().tap(kRate);
    d().advance(0.6);
    d().tap(kRate);
    d().advance(0.6);
    ASSERT_EQ(d().openedUrls().size(), 2u);
    EXPECT_EQ(d().openedUrls()[0], WebPages::StorePageUrl());
    EXPECT_EQ(plays(kTapSound), 2);
    EXPECT_EQ(popup->getParent(), opener);
    EXPECT_FLOAT_EQ(popup->rateButton()->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(popup->rateButton()->getScaleY(), 1.f);
}

TEST_F(SettingsTest, NoInputReachesThePopupInItsFirstSecond) {
    Open(1, 1);
    EXPECT_EQ(th->count("MultitouchDisable"), 1);
    EXPECT_EQ(plays(kPopupOpenSound), 1);
    d().advance(0.5);
    d().tap(kSound);
    d().advance(0.4);
    d().tap(kMusic);
    d().tap(kRate);
    d().tap(kClose);
    d().back();
    EXPECT_EQ(Persist::ReadInt(Keys::SoudONOFF), 1);
    EXPECT_EQ(Persist::ReadInt(Keys::MusicONOFF), 1);
    EXPECT_TRUE(d().openedUrls().empty());
    EXPECT_EQ(plays(kTapSound), 0);
    EXPECT_EQ(popup->getParent(), opener);
    // From 1.0 s on the switches work.
    d().advance(0.2);
    d().tap(kSound);
    EXPECT_EQ(Persist::ReadInt(Keys::SoudONOFF), 0);
}

TEST_F(SettingsTest, CloseSwellsShrinksAndRemovesItWithInputBackOn) {
    Open(1, 1);
    Ready();
    d().tap(kClose);
    EXPECT_EQ(plays(kTapSound), 1);
    EXPECT_FALSE(dispatcher().isEnabled());
    // No button reacts once the close was pressed.
    d().tap(kSound);
    EXPECT_EQ(Persist::ReadInt(Keys::SoudONOFF), 1);
    d().advance(0.15);
    EXPECT_GT(popup->content()->getScaleX(), 1.0f);
    EXPECT_EQ(plays(kPopupCloseSound), 0);
    d().advance(0.1);
    EXPECT_EQ(plays(kPopupCloseSound), 1);
    d().advance(0.25);
    EXPECT_EQ(d().findOf<Setting_Popup>(), nullptr);
    EXPECT_TRUE(dispatcher().isEnabled());
    EXPECT_EQ(th->count("MultitouchEnable"), 1);
    // The hub under it is usable again.
    d().tap(opener_test::kOpenerButton);
    d().advance(0.3);
    EXPECT_EQ(opener->presses, 1);
}

TEST_F(SettingsTest, BackdropKeepsTouchesFromTheOpener) {
    Open(1, 1);
    Ready();
    d().tap(opener_test::kOpenerButton);
    d().tap({100, 600});
    d().advance(0.5);
    EXPECT_EQ(opener->presses, 0);
    EXPECT_EQ(plays(kTapSound), 0);
    d().back();
    EXPECT_FALSE(popup->isKeyboardEnabled());
    EXPECT_EQ(popup->getParent(), opener);
}

}  // namespace
