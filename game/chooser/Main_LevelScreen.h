// Main_LevelScreen: the area chooser. A full screen with the coin, life and diamond header, the
// settings button and a horizontal scroll of three area cards. An open card leads into its area;
// a locked card (its area not reached yet, by "MS_LevelOpen") shows an unlock hint for 5 s. The
// life panel shows the lives or the out-of-lives countdown and opens the out-of-lives popup
// when no life is left.
//
//   eng::Director::instance().replaceScene(Main_LevelScreen::createScene(), 0.5f);
//
// Entered from the areas' home buttons, from the title screen once all areas are done and from
// the area-done popup; it leaves only by entering an area.
#pragma once

#include <array>
#include <cstdint>

#include "game/frame/LifeRefillCountdown.h"
#include "game/frame/Screen.h"

namespace eng {
class Label;
class ScrollView;
class Sprite;
}  // namespace eng

class Main_LevelScreen : public Screen {
  public:
    TILECOVE_SCREEN(Main_LevelScreen)
    Main_LevelScreen() : Screen(ScreenStyle::Full()) {}

    static constexpr int kAreaCount = 3;

    // The touch phases a card reports; only Ended acts.
    enum class CardTouch { Began, Moved, Ended, Canceled };

    // One tick of the life countdown (every 1.0 s while it runs).
    void ScheduleMGTimeMethod();
    // Back from the background: the life countdown catches up with its stamp.
    void AfterResume() override;
    // A card's touch handler: on Ended, a locked card shows its hint, an open one enters its area.
    virtual void onButtonClick(eng::Node* sender, CardTouch type);
    // The life panel's action (after its press): the out-of-lives popup when no life is left.
    void OpenLifePanel();

    // Header hit test on release: the life panel, the diamond panel, the settings button, in
    // that order; the first hit acts.
    void onTouchesEnded(eng::Touch& touch) override;

    // --- what tests and other screens look at ---------------------------------------------------
    // Card n (1..3) and its unlock hint; null outside 1..3.
    eng::MenuItemImage* card(int n) const;
    eng::Sprite* hint(int n) const;
    bool isCardLocked(int n) const;
    eng::ScrollView* scroll() const { return scroll_; }
    eng::Sprite* lifePanel() const { return lifePanel_; }
    eng::Sprite* diamondPanel() const { return diamondPanel_; }
    eng::Sprite* coinPanel() const { return coinPanel_; }
    eng::Sprite* settingsButton() const { return settings_; }
    eng::Label* lifeLabel() const { return lifeLabel_; }
    eng::Label* coinLabel() const { return coinLabel_; }
    eng::Label* diamondLabel() const { return diamondLabel_; }
    bool isLifeCountdownRunning() const;

    // Asset names and layout of the screen.
    static constexpr const char* kBackground = "MLS_BG.png";
    static constexpr const char* kTitle = "MLS_Title.png";
    static constexpr const char* kSettings = "PA_Setting.png";
    static constexpr const char* kCoinPanel = "PA_CoinPnl.png";
    static constexpr const char* kLifePanel = "PA_LifePnl.png";
    static constexpr const char* kDiamondPanel = "PA_DiamondPnl.png";
    static constexpr const char* kHint = "MLS_Instruction.png";
    static constexpr const char* kOpenCard = "MLS_Item_%d.png";
    static constexpr const char* kLockedCard = "MLS_Lock_Item_%d.png";
    static constexpr const char* kFont = "MOHRROUNDED-BOLDIT.TTF";
    static constexpr const char* kLockedSound = "Bubble_pop.mp3";
    // Opacity of a locked card (looks like 255; a card acts as open only at 255).
    static constexpr uint8_t kLockedOpacity = 254;
    static constexpr float kScrollWidth = 1500, kScrollHeight = 550;
    static constexpr float kHintSeconds = 5.0f;
    // Timer key of the life countdown, action tag of the hint animation.
    static constexpr const char* kLifeTickKey = LifeRefillCountdown::kTickKey;
    static constexpr int kHintActionTag = 61;

  protected:
    bool build() override;

  private:
    void BuildHeader();
    void BuildCards();
    void FirstScroll();
    void StartLifeCountdown();
    void ShowHint(int n);
    void PressLockedCard(eng::Node* card);
    void EnterArea(int n);
    void OpenSettings();

    eng::Node* centre_ = nullptr;
    eng::Sprite* settings_ = nullptr;
    eng::Sprite* coinPanel_ = nullptr;
    eng::Sprite* lifePanel_ = nullptr;
    eng::Sprite* diamondPanel_ = nullptr;
    eng::Label* coinLabel_ = nullptr;
    eng::Label* lifeLabel_ = nullptr;
    eng::Label* diamondLabel_ = nullptr;
    eng::ScrollView* scroll_ = nullptr;
    std::array<eng::MenuItemImage*, kAreaCount> cards_{};
    std::array<eng::Sprite*, kAreaCount> hints_{};
    // Card layout: running x, common y, inner container size.
    int layoutX_ = 0, layoutY_ = 0;
    eng::Size innerSize_{0, 0};
    // The out-of-lives countdown on the life panel's label.
    LifeRefillCountdown lifeCountdown_;
};
