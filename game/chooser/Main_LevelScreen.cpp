/*
 * Builds the area chooser and answers its touches. Creation reloads the counts, then makes the
 * header, the scroll view and the cards, and only then starts the first scroll and the life
 * countdown, which need those nodes. The stored area progress decides which cards are locked, and
 * from then on a card's opacity carries that fact. Card taps arrive through the menu items and
 * header taps through the touch handler; both act after a short press animation.
 */
#include "game/chooser/Main_LevelScreen.h"
#include "game/frame/HeaderText.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "engine/services/Log.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/Router.h"
#include "game/frame/Setting_Popup.h"

namespace {

// The label becomes a child of the panel, so pos is measured in the panel's space and the label
// moves with it.
eng::Label* AddPanelLabel(eng::Sprite* panel, const std::string& text, float size, eng::Vec2 pos) {
    eng::Label* label = eng::Label::createWithTTF(text, Main_LevelScreen::kFont, size);
    StyleHeaderCounter(label);
    label->setPosition(pos);
    panel->addChild(label);
    return label;
}

// Area progress: area n is reached when the stored value is n or more (4: all areas done).
int AreaProgress() {
    // The value is returned as stored, and the cards only compare with it: 0 locks all three, 2
    // opens cards 1 and 2, 4 opens all.
    return Persist::ReadInt(Keys::MS_LevelOpen);
}

}  // namespace

// --- creation ---------------------------------------------------------------------------------

bool Main_LevelScreen::build() {
    // The header shows the stored counts as they are now.
    Inventory::reload(Inventory::Total_Coin);
    // The reloads must come before BuildHeader, which prints the totals into its labels.
    Inventory::reload(Inventory::Total_Life);
    Inventory::reload(Inventory::Total_Diamond);

    // A value out of range is reported but not corrected, and creation goes on.
    const int progress = AreaProgress();
    if (progress < 1 || progress > 4) {
        eng::logf(eng::LogLevel::Warning,
                  "area chooser: stored area progress %d is outside 1..4; cards %s", progress,
                  progress < 1 ? "all locked" : "all open");
    }

    CoverVisibleArea(AddSprite(this, kBackground, FitPos(568, 320), 0), Cover::Fill);
    centre_ = eng::Node::create();
    centre_->setPosition(FitPos(568, 320));
    addChild(centre_, 0);
    AddSprite(centre_, kTitle, {0, 270});
    // Moved touches are kept in the centre node's space.
    setContent(centre_);

    BuildHeader();

    scroll_ = eng::ScrollView::create({kScrollWidth, kScrollHeight});
    // Its left edge at the left edge of the visible area.
    scroll_->setPosition(-FitPos(568, 320).x, -320);
    centre_->addChild(scroll_);

    BuildCards();
    FirstScroll();
    StartLifeCountdown();
    return true;
}

void Main_LevelScreen::BuildHeader() {
    // Made first because the coin panel takes its x from this button.
    settings_ = AddSprite(this, kSettings, FitPos(1099, 603), 10);

    coinPanel_ =
        AddSprite(this, kCoinPanel, {settings_->getPositionX() - 125, FitPos(0, 603).y}, 10);
    coinLabel_ = AddPanelLabel(coinPanel_, Format("%d", GameGlobals::Total_Coin), 30, {99, 24});

    lifePanel_ = AddSprite(this, kLifePanel, FitPos(90, 603), 10);
    // A zero is put before the count, so 5 lives read 05.
    lifeLabel_ = AddPanelLabel(lifePanel_, Format("0%d", GameGlobals::Total_Life), 25, {96, 31});

    diamondPanel_ = AddSprite(this, kDiamondPanel, {FitPos(90, 0).x + 200, FitPos(0, 603).y}, 10);
    diamondLabel_ =
        AddPanelLabel(diamondPanel_, Format("%d", GameGlobals::Total_Diamond), 30, {99, 30});
}

void Main_LevelScreen::BuildCards() {
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    scroll_->getInnerContainer()->addChild(menu);

    for (int n = 1; n <= kAreaCount; ++n) {
        const bool locked = n > AreaProgress();
        const std::string picture = Persist::Key(locked ? kLockedCard : kOpenCard, n);
        // Normal and selected state use the same picture; the visible response to a tap comes from
        // the press or pulse animation. The menu item calls back once the tap is complete, hence
        // the fixed Ended.
        eng::MenuItemImage* card = eng::MenuItemImage::create(
            picture, picture,
            [this](eng::MenuItem* sender) { onButtonClick(sender, CardTouch::Ended); });
        card->setOpacity(locked ? kLockedOpacity : 255);
        // onButtonClick reads the card's number back from this tag.
        card->setTag(n);
        menu->addChild(card);
        cards_[n - 1] = card;

        eng::Sprite* hint = eng::Sprite::create(kHint);
        // With the anchor at its top left corner, the hint grows out of that corner when ShowHint
        // scales it up from 0.
        hint->setAnchorPoint({0, 1});
        hint->setPosition(328, 142);
        hint->setScale(0);
        card->addChild(hint);
        hints_[n - 1] = hint;
    }

    const eng::Size first = cards_[0]->getContentSize();
    // Three cards get the width of four, which leaves room for the margin and gaps. With cards 400
    // wide the inner width is 1600, the centres stand at 260, 690 and 1120, and the last card ends
    // at 1320.
    innerSize_ = {4 * first.width, first.height};
    scroll_->setInnerContainerSize(innerSize_);
    layoutY_ = static_cast<int>(first.height * 0.5f + 80);
    layoutX_ = static_cast<int>(first.width * 0.5f + 60);
    for (int i = 0; i < kAreaCount; ++i) {
        cards_[i]->setPosition(static_cast<float>(layoutX_), static_cast<float>(layoutY_));
        layoutX_ =
            static_cast<int>(static_cast<float>(layoutX_) + cards_[i]->getContentSize().width + 30);
    }
}

void Main_LevelScreen::FirstScroll() {
    // Progress 2 or 3 glides towards the card of that area; 1, 4 and values out of range take the
    // default branch.
    switch (AreaProgress()) {
        case 2:
            scroll_->scrollToPercentHorizontal(43.91f, 1.0f, true);
            break;
        case 3:
            scroll_->scrollToPercentHorizontal(95.99f, 1.0f, true);
            break;
        default:
            // Show the far end first, then glide back to the first card.
            scroll_->scrollToPercentHorizontal(100.f, 0.f, true);
            scheduleOnce([this](float) { scroll_->scrollToPercentHorizontal(0.f, 1.0f, true); },
                         0.1f, "FirstScroll");
            break;
    }
}

// --- life countdown -----------------------------------------------------------------------------

void Main_LevelScreen::StartLifeCountdown() {
    // The countdown needs the screen and the life label before it opens, so this has to follow
    // BuildHeader.
    lifeCountdown_.Attach(this, lifeLabel_);
    lifeCountdown_.AtOpening();
}

void Main_LevelScreen::ScheduleMGTimeMethod() {
    lifeCountdown_.Tick();
}

void Main_LevelScreen::AfterResume() {
    lifeCountdown_.AfterResume();
}

bool Main_LevelScreen::isLifeCountdownRunning() const {
    return lifeCountdown_.running();
}

// --- cards ---------------------------------------------------------------------------------------

eng::MenuItemImage* Main_LevelScreen::card(int n) const {
    return n >= 1 && n <= kAreaCount ? cards_[n - 1] : nullptr;
}

eng::Sprite* Main_LevelScreen::hint(int n) const {
    return n >= 1 && n <= kAreaCount ? hints_[n - 1] : nullptr;
}

// A number without a card also gives false, so false alone does not mean open; onButtonClick
// checks the card first.
bool Main_LevelScreen::isCardLocked(int n) const {
    const eng::MenuItemImage* c = card(n);
    return c && c->getOpacity() != 255;
}

void Main_LevelScreen::onButtonClick(eng::Node* sender, CardTouch type) {
    if (type != CardTouch::Ended || !sender) return;
    eng::logf(eng::LogLevel::Info, "Button clicked ENDED");
    const int n = sender->getTag();
    eng::MenuItemImage* c = card(n);
    if (!c) return;
    if (isCardLocked(n)) {
        PressLockedCard(c);
        ShowHint(n);
        return;
    }
    // Input comes back before the area is entered, so the chooser still responds if the router
    // can't build the area and the player stays here.
    Press(c, [this, n] {
        Touch_Enable();
        EnterArea(n);
    });
}

void Main_LevelScreen::PressLockedCard(eng::Node* c) {
    Kit::PlayOnce(kLockedSound);
    // The hint doesn't wait for this pulse: onButtonClick calls ShowHint straight after starting
    // it.
    RunHeld(c, Kit::Pulse(c), [this] { Touch_Enable(); });
}

void Main_LevelScreen::ShowHint(int n) {
    eng::Sprite* h = hint(n);
    if (!h) return;
    // A tap while the hint is up starts it over, so the earlier run can't close the new one.
    h->stopActionByTag(kHintActionTag);
    h->setScale(0);
    auto show = eng::Sequence::create({
        eng::EaseBackOut::create(eng::ScaleTo::create(0.5f, 1.0f)),
        eng::DelayTime::create(kHintSeconds),
        eng::EaseBackIn::create(eng::ScaleTo::create(0.2f, 0.0f)),
    });
    // The tag lets the next tap find and stop this run. Growing, staying and shrinking take 0.5 +
    // 5 + 0.2 = 5.7 s in all.
    show->setTag(kHintActionTag);
    h->runAction(show);
}

void Main_LevelScreen::EnterArea(int n) {
    if (!Router::Go(Destination::Area, n))
        eng::logf(eng::LogLevel::Warning, "area chooser: area %d could not be built; staying", n);
}

// --- header --------------------------------------------------------------------------------------

void Main_LevelScreen::onTouchesEnded(eng::Touch& touch) {
    Screen::onTouchesEnded(touch);
    // The panels are direct children of the screen, so their bounding boxes are in its space and
    // the touch must be converted to match.
    const eng::Vec2 p = convertToNodeSpace(touch.getLocation());
    if (lifePanel_->getBoundingBox().containsPoint(p)) {
        PressThen(lifePanel_, [this] { OpenLifePanel(); });
        return;
    }
    // The diamond panel is a display only, but it still takes the touch.
    if (diamondPanel_->getBoundingBox().containsPoint(p)) return;
    if (settings_->getBoundingBox().containsPoint(p))
        PressThen(settings_, [this] { OpenSettings(); });
}

void Main_LevelScreen::OpenLifePanel() {
    // The popup opens only with no life left and while no play area is marked as open; otherwise
    // the tap ends with the press animation.
    if (GameGlobals::isPlayAreaOpen) return;
    if (GameGlobals::Total_Life >= 1) return;
    // The out-of-lives popup; it calls nothing back here (the countdown above goes on).
    if (!Router::OpenPopup(PopupRoute::RefillLife, this, kPopupDepth))
        eng::logf(eng::LogLevel::Warning, "area chooser: the out-of-lives popup could not open");
}

void Main_LevelScreen::OpenSettings() {
    Screen::OpenPopup<Setting_Popup>(this, kPopupDepth);
}
