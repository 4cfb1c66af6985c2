// Theme_Selection: the popup that chooses the picture set (theme) of the level's tiles. Each
// area's theme button adds it over the area at depth 1000:
//     Router::OpenPopup(PopupRoute::Theme, area);
// It covers the area with the chooser's background and shows three theme cards. Theme 1 is always
// there; theme 2 opens from level 50 and theme 3 from level 120 ("Them2UnLock", "Them3UnLock",
// set when the popup opens at that level and never cleared). A card of an open theme stores its
// number at once in "SelectedTheme", which the level screen reads when it sets up its tiles
// ("CPA_PA_Icon_<theme>_<kind>.png"); a locked card shows its unlock hint for 2 s and stores
// nothing. The popup stays open after a choice and closes only through its back button; it calls
// nothing on its opener.
//
// A stored theme outside 1..3 (a hand-edited store) is logged and highlights no card; the key
// keeps its value until the player chooses, and the level screen shows theme 1 meanwhile.
#pragma once

#include <array>

#include "game/frame/Screen.h"

class Theme_Selection : public Screen {
  public:
    TILECOVE_SCREEN(Theme_Selection)
    Theme_Selection() : Screen(ScreenStyle::Full()) {}

    static constexpr int kThemeCount = 3;
    // The first levels at which themes 2 and 3 open.
    static constexpr int kTheme2Level = 50;
    static constexpr int kTheme3Level = 120;

    // The three theme cards: choose the theme, or show the hint of a locked one.
    void Action1() { Choose(1); }
    void Action2() { Choose(2); }
    void Action3() { Choose(3); }
    // The back button: after its press the popup removes itself (once, however often tapped).
    void CloseAction();

    // --- what tests look at ------------------------------------------------------------------
    // Theme n (1..3); null outside 1..3.
    eng::MenuItemImage* card(int n) const;
    eng::Sprite* highlight(int n) const;
    eng::Sprite* lock(int n) const;
    eng::Sprite* hint(int n) const;
    // A theme is locked while its lock picture shows.
    bool isThemeLocked(int n) const;
    // The card whose highlight shows, or 0 when none does.
    int highlightedTheme() const;
    eng::MenuItemImage* backButton() const { return back_; }
    eng::MenuItemImage* background() const { return background_; }
    eng::Node* panel() const { return panel_; }
    eng::Sprite* title() const { return title_; }

    // Asset names.
    static constexpr const char* kBackground = "MLS_BG.png";
    static constexpr const char* kTitle = "Theme_Title.png";
    static constexpr const char* kBack = "Shop_Back.png";
    static constexpr const char* kCard = "Theme_popup_1.png";
    static constexpr const char* kHighlight = "Theme_popup_2.png";
    static constexpr const char* kIcon = "Theme_Icon_%d.png";
    static constexpr const char* kCaption = "Theme_Text_%d.png";
    static constexpr const char* kLock = "Theme_Lock.png";
    static constexpr const char* kHint = "Theme_Instruction_%d.png";
    // Action tags: a card's entrance, a hint's fade in, stay and fade out.
    static constexpr int kPopInTag = 62;
    static constexpr int kHintTag = 63;

  protected:
    bool build() override;

  private:
    struct Card {
        eng::MenuItemImage* button = nullptr;
        eng::Sprite* highlight = nullptr;
        eng::Sprite* lock = nullptr;
        eng::Sprite* hint = nullptr;
    };

    void BuildCards();
    void Choose(int n);
    void PressCard(eng::MenuItemImage* button);
    void ShowHint(int n);
    // Shows the highlight of theme n alone (none for a number outside 1..3).
    void Highlight(int n);
    const Card* at(int n) const;

    eng::MenuItemImage* background_ = nullptr;
    eng::Node* panel_ = nullptr;
    eng::Sprite* title_ = nullptr;
    eng::MenuItemImage* back_ = nullptr;
    std::array<Card, kThemeCount> cards_{};
};
