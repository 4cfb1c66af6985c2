#include "game/chooser/Theme_Selection.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"

namespace {

// Where the cards stand in the panel, and what sits on each card (offsets in the card's space).
constexpr eng::Vec2 kCardPos[Theme_Selection::kThemeCount] = {{-360, 60}, {0, 60}, {360, 60}};
constexpr eng::Vec2 kLockPos{178, -5};
constexpr eng::Vec2 kHintPos{199, -49};
// The entrance: cards one after another, then the title.
constexpr float kCardPopDelay[Theme_Selection::kThemeCount] = {0.5f, 0.7f, 0.9f};
constexpr float kTitlePopDelay = 1.1f;
constexpr float kPopSeconds = 0.5f;
// The unlock hint: fade in, stay, fade out.
constexpr float kHintFade = 0.5f;
constexpr float kHintStay = 2.0f;

// The cards' actions, by theme.
using CardAction = void (Theme_Selection::*)();
constexpr CardAction kActions[Theme_Selection::kThemeCount] = {
    &Theme_Selection::Action1, &Theme_Selection::Action2, &Theme_Selection::Action3};

bool IsTheme(int n) {
    return n >= 1 && n <= Theme_Selection::kThemeCount;
}

eng::Sprite* AddCentred(eng::Node* card, const std::string& picture) {
    const eng::Size s = card->getContentSize();
    eng::Sprite* sprite = eng::Sprite::create(picture);
    sprite->setPosition(s.width / 2, s.height / 2);
    card->addChild(sprite);
    return sprite;
}

}  // namespace

// --- creation ---------------------------------------------------------------------------------

bool Theme_Selection::build() {
    GameGlobals::SelectedTheme = Persist::ReadInt(Keys::SelectedTheme);
    GameGlobals::SelectedPlayArea = Persist::ReadInt(Keys::Level_Open);
    // The unlocks are kept for good: a theme once reached stays open.
    if (GameGlobals::SelectedPlayArea >= kTheme2Level) {
        Persist::WriteBool(Keys::Them2UnLock, true);
        if (GameGlobals::SelectedPlayArea >= kTheme3Level)
            Persist::WriteBool(Keys::Them3UnLock, true);
    }

    // The chooser's background over the whole area; it takes every touch no button takes.
    background_ = eng::MenuItemImage::create(kBackground, kBackground);
    eng::Menu* backdrop = eng::Menu::create();
    backdrop->setPosition(FitPos(568, 320));
    backdrop->addChild(background_);
    addChild(backdrop);
    CoverVisibleArea(background_, Cover::Fill);

    panel_ = eng::Node::create();
    panel_->setPosition(FitPos(568, 280));
    addChild(panel_);

    // Over the cards, whose frames reach up under it.
    title_ = AddSprite(panel_, kTitle, {0, 270}, 1);
    title_->setScale(0);

    back_ = AddItem(this, kBack, FitPos(52, 600), [this](eng::MenuItem*) { CloseAction(); });

    BuildCards();

    // The entrance.
    for (int n = 1; n <= kThemeCount; ++n) {
        auto pop = Kit::PopIn(kCardPopDelay[n - 1], kPopSeconds);
        pop->setTag(kPopInTag);
        cards_[n - 1].button->runAction(pop);
    }
    title_->runAction(Kit::PopIn(kTitlePopDelay, kPopSeconds));

    // The chosen theme and the locks.
    const int chosen = GameGlobals::SelectedTheme;
    if (!IsTheme(chosen)) {
        eng::logf(eng::LogLevel::Warning,
                  "theme popup: stored theme %d is outside 1..3; no theme is highlighted", chosen);
    }
    Highlight(chosen);
    cards_[0].lock->setVisible(false);
    if (IsTheme(chosen)) cards_[chosen - 1].lock->setVisible(false);
    if (Persist::ReadBool(Keys::Them2UnLock)) cards_[1].lock->setVisible(false);
    if (Persist::ReadBool(Keys::Them3UnLock)) cards_[2].lock->setVisible(false);
    return true;
}

void Theme_Selection::BuildCards() {
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    panel_->addChild(menu);

    for (int n = 1; n <= kThemeCount; ++n) {
        Card& c = cards_[n - 1];
        const auto action = kActions[n - 1];
        c.button = eng::MenuItemImage::create(
            kCard, kCard, [this, action](eng::MenuItem*) { (this->*action)(); });
        c.button->setPosition(kCardPos[n - 1]);
        c.button->setScale(0);
        menu->addChild(c.button);

        c.highlight = AddCentred(c.button, kHighlight);
        c.highlight->setVisible(false);
        AddCentred(c.button, Persist::Key(kIcon, n));
        AddCentred(c.button, Persist::Key(kCaption, n));
        c.lock = AddSprite(c.button, kLock, kLockPos);
        c.hint = AddSprite(c.button, Persist::Key(kHint, n), kHintPos);
        c.hint->setOpacity(0);
    }
}

// --- choosing -----------------------------------------------------------------------------------

void Theme_Selection::Choose(int n) {
    if (!IsTheme(n) || isClosing()) return;
    PressCard(cards_[n - 1].button);
    if (isThemeLocked(n)) {
        ShowHint(n);
        return;
    }
    Highlight(n);
    GameGlobals::SelectedTheme = n;
    Persist::WriteInt(Keys::SelectedTheme, n);
}

void Theme_Selection::PressCard(eng::MenuItemImage* button) {
    // A card still growing in stands at its full size, so the press returns it there.
    button->stopActionByTag(kPopInTag);
    button->setScale(1);
    Press(button, [this] { Touch_Enable(); });
}

void Theme_Selection::ShowHint(int n) {
    eng::Sprite* h = cards_[n - 1].hint;
    // A tap while the hint shows starts it over from where it stands; the earlier run would
    // otherwise fade the new one out early.
    h->stopActionByTag(kHintTag);
    auto show = eng::Sequence::create({
        eng::FadeIn::create(kHintFade),
        eng::DelayTime::create(kHintStay),
        eng::FadeOut::create(kHintFade),
    });
    show->setTag(kHintTag);
    h->runAction(show);
}

void Theme_Selection::Highlight(int n) {
    for (int k = 1; k <= kThemeCount; ++k) cards_[k - 1].highlight->setVisible(k == n);
}

// --- closing ------------------------------------------------------------------------------------

void Theme_Selection::CloseAction() {
    // Input stays off through the press, and a second tap finds the popup closing already.
    if (!BeginClose()) return;
    Press(back_, [this] { CloseStep(); });
}

// --- what tests look at -------------------------------------------------------------------------

const Theme_Selection::Card* Theme_Selection::at(int n) const {
    return IsTheme(n) ? &cards_[n - 1] : nullptr;
}

eng::MenuItemImage* Theme_Selection::card(int n) const {
    const Card* c = at(n);
    return c ? c->button : nullptr;
}

eng::Sprite* Theme_Selection::highlight(int n) const {
    const Card* c = at(n);
    return c ? c->highlight : nullptr;
}

eng::Sprite* Theme_Selection::lock(int n) const {
    const Card* c = at(n);
    return c ? c->lock : nullptr;
}

eng::Sprite* Theme_Selection::hint(int n) const {
    const Card* c = at(n);
    return c ? c->hint : nullptr;
}

bool Theme_Selection::isThemeLocked(int n) const {
    const Card* c = at(n);
    return c && c->lock->isVisible();
}

int Theme_Selection::highlightedTheme() const {
    for (int n = 1; n <= kThemeCount; ++n)
        if (cards_[n - 1].highlight->isVisible()) return n;
    return 0;
}
