// The header and hub buttons over the room, the gift progress bar, their idle and attention
// animations, and the two layouts (hub and design) they slide between.
#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "game/areas/AreaAssets.h"
#include "game/areas/AreaScreen.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/HeaderText.h"
#include "game/frame/PersistedKeys.h"

namespace {

// The horizontal half of the fit scale. Resting scales in this code are written as Fx() by Fy(),
// so a picture may stretch unevenly when the two differ.
float Fx() {
    return FitScaleX();
}
float Fy() {
    return FitScaleY();
}

// Fits the design point to the screen first and adds dx, dy afterwards, so the offsets are plain
// screen units that the fit does not touch. At(90, 603, 200) is 200 units right of wherever (90,
// 603) lands.
eng::Vec2 At(float x, float y, float dx = 0, float dy = 0) {
    return FitPos(x, y) + eng::Vec2{dx, dy};
}

// Numbered("PA_Hand_", 1) gives "PA_Hand_1.png"; the number is not padded.
std::string Numbered(const char* stem, int k) {
    return stem + std::to_string(k) + ".png";
}

// Frame pictures count from 1, not 0. Fourteen frames at 0.08 s make one pass of 1.12 s.
eng::Animation Frames(const char* stem, int count, float delay) {
    eng::Animation a;
    for (int k = 1; k <= count; ++k) a.frames.push_back(Numbered(stem, k));
    a.delayPerFrame = delay;
    return a;
}

// The hub buttons' squash: wide, tall, back, a rest, and a still half second.
eng::ActionPtr Squash(float rest) {
    // The scales are absolute and the last one is the fit scale, so each round starts where the
    // one before ended. The turn by 0 degrees changes nothing and only takes time. With a rest of
    // 2 s one round lasts 0.6 + 2 + 0.5 = 3.1 s.
    return eng::RepeatForever::create(eng::Sequence::create({
        eng::ScaleTo::create(0.2f, Fx(), Fy() * 0.9f),
        eng::ScaleTo::create(0.2f, Fx() * 0.9f, Fy()),
        eng::ScaleTo::create(0.2f, Fx(), Fy()),
        eng::DelayTime::create(rest),
        eng::RotateBy::create(0.5f, 0.f),
    }));
}

// A sway of a few degrees either way.
eng::ActionPtr Sway(float degrees) {
    // One sway takes 0.8 s and ends upright, so it can be repeated without a jump.
    return eng::Sequence::create({
        eng::RotateTo::create(0.2f, degrees),
        eng::RotateTo::create(0.2f, 0.f),
        eng::RotateTo::create(0.2f, -degrees),
        eng::RotateTo::create(0.2f, 0.f),
    });
}

// An attention pulse: up to 1.2 and back, a quarter second each.
void Pulse(eng::Node* node, float delay) {
    // Ends on the fit scale itself rather than on a scale read from the node, so repeated pulses
    // cannot make it drift. The back easing carries it a little past 1.2 before it settles.
    if (!node) return;
    node->runAction(eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, Fx() * 1.2f, Fy() * 1.2f)),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.25f, Fx(), Fy())),
    }));
}

}  // namespace

// Creates the hub nodes once and keeps them in members, which PlaceHubHidden, PanelIn and PanelOut
// then move. Labels are children of their buttons and panels, so they travel along and their
// positions are in the parent's own units.
void AreaScreen::BuildHeader() {
    // The label names the level the play button starts (a stored level below 1 plays level 1).
    const int level = Persist::LevelToPlay(GameGlobals::SelectedPlayArea);

    playBtn_ = AddHubSprite(kPlayPicture, {1000, 50}, 10);
    // Level 7 reads "07" and level 12 reads "12".
    levelLabel_ =
        eng::Label::createWithTTF(Format(level <= 9 ? "0%d" : "%d", level), kAreaAltFont, 30);
    levelLabel_->enableOutline({60, 1, 96, 255}, 2);
    levelLabel_->setPosition(58, 42);
    // Three digits need a smaller label: 0.8 of the mean of the two fit scales.
    if (level > 99) levelLabel_->setScale(0.8f * (Fx() + Fy()) / 2);
    playBtn_->addChild(levelLabel_, 10);

    designBackBtn_ = AddHubSprite(kDesignBackPicture, {100, 50}, 10);
    // Waits 300 units below its place, because it belongs to the design layout; PanelOut brings it
    // in.
    designBackBtn_->setPosition(At(100, 50, 0, -300));
    designBtn_ = AddHubSprite(kDesignPicture, {1000, 50}, 10);
    designBtn_->setPosition(At(1000, 50, -260));
    settingsBtn_ = AddHubSprite(kSettingsPicture, {1099, 603}, 10);
    homeBtn_ = AddHubSprite(kHomePicture, area().homeAtCreation, 10, 0.85f);

    coinPanel_ = AddHubSprite(kCoinPanelPicture, {1099, 603}, 10);
    // None of the layouts here moves the coin panel. It stays in view during a purchase, where
    // PayForItem starts its flying coins from this position.
    coinPanel_->setPosition(FitPos(1099, 603).x - 125, FitPos(1099, 603).y);
    coinLabel_ = eng::Label::createWithTTF(std::to_string(GameGlobals::Total_Coin), kAreaFont, 30);
    StyleHeaderCounter(coinLabel_);
    coinLabel_->setPosition(99, 24);
    coinPanel_->addChild(coinLabel_, 10);

    lifePanel_ = AddHubSprite(kLifePanelPicture, {90, 603}, 10);
    // The zero is fixed text, so this format suits a count of one digit.
    lifeLabel_ = eng::Label::createWithTTF(Format("0%d", GameGlobals::Total_Life), kAreaFont, 25);
    StyleHeaderCounter(lifeLabel_);
    lifeLabel_->setPosition(96, 31);
    lifePanel_->addChild(lifeLabel_, 0);

    diamondPanel_ = AddHubSprite(kDiamondPanelPicture, {90, 603}, 10);
    diamondPanel_->setPosition(At(90, 603, 200));
    diamondLabel_ =
        eng::Label::createWithTTF(std::to_string(GameGlobals::Total_Diamond), kAreaFont, 30);
    StyleHeaderCounter(diamondLabel_);
    diamondLabel_->setPosition(99, 30);
    diamondPanel_->addChild(diamondLabel_, 10);

    // The daily bonus: four pictures that stay transparent on the area screens.
    for (int k = 1; k <= 4; ++k) {
        eng::Sprite* s = AddHubSprite(Numbered("PA_Daily_Bonus_", k), {1080, 603}, 11);
        s->setPosition(At(1080, 603, 0, -85));
        s->setOpacity(0);
        // Picture k sits at index k - 1, here and in the challenge and theme groups; bonus_[3] is
        // therefore picture 4.
        bonus_[static_cast<size_t>(k - 1)] = s;
    }
    if (area().hubExtras) {
        eng::Sprite* fourth = bonus_[3];
        // The dimmer and the hand are children of the fourth picture, so they are placed from its
        // content size and not from the screen.
        const eng::Size sz = fourth->getContentSize();
        bonusDim_ = eng::Sprite::create(kPointerDimPicture);
        bonusDim_->setPosition(sz.width / 2, sz.height / 2);
        bonusDim_->setOpacity(220);
        bonusDim_->setVisible(false);
        fourth->addChild(bonusDim_, 11);
        bonusHand_ = eng::Sprite::create("PA_Hand_1.png");
        bonusHand_->setPosition(sz.width / 2 + 30, sz.height / 2 - 70);
        bonusHand_->setScale(Fx(), Fy());
        bonusHand_->setVisible(false);
        fourth->addChild(bonusHand_, 11);
        bonusHand_->runAction(
            eng::RepeatForever::create(eng::Animate::create(Frames("PA_Hand_", 2, 0.5f))));
    }

    // The daily challenge (the mini game), with its stage label.
    for (int k = 1; k <= 8; ++k) {
        // The eight pictures share one position and must be moved together. The third one sways
        // and the eighth carries the stage label.
        eng::Sprite* s = AddHubSprite(Numbered("PA_Daily_Challenge_", k), {1080, 603}, 10);
        s->setPosition(At(1080, 603, 0, -212));
        challenge_[static_cast<size_t>(k - 1)] = s;
    }
    stageLabel_ = eng::Label::createWithTTF("1/2", kAreaFont, 15);
    stageLabel_->enableOutline({0, 102, 88, 255}, 1);
    stageLabel_->setPosition(50, 17);
    challenge_[7]->addChild(stageLabel_, 10);

    // The theme button and its news.
    for (int k = 1; k <= 4; ++k) {
        eng::Sprite* s = AddHubSprite(Numbered("PA_Theme_Btn_", k), {63, 603}, 10);
        s->setPosition(At(63, 603, 0, -88));
        theme_[static_cast<size_t>(k - 1)] = s;
    }
    // Without the hub extras themeNews_ is not filled here, which is why StartIdleAnimations tests
    // its entry before using it.
    if (area().hubExtras) {
        for (int k = 1; k <= 2; ++k) {
            eng::Sprite* s = eng::Sprite::create(Numbered("PA_Theme_Ani_", k));
            s->setPosition(88, 93);
            s->setVisible(false);
            theme_[3]->addChild(s, 10);
            themeNews_[static_cast<size_t>(k - 1)] = s;
        }
    }

    // Visibility at opening.
    if (level <= 15) {
        // Only the opacity changes, so the pictures stay in place and keep sliding with the
        // layouts. The label is faded separately from the picture that holds it.
        for (eng::Sprite* s : challenge_) s->setOpacity(0);
        stageLabel_->setOpacity(0);
    }
    CoinCooldownStage();
    if (area().hubExtras) {
        // Levels 1 to 3 hide the theme button, level 4 shows it with its news, and from level 5 it
        // stands without the news.
        if (level == 4)
            for (eng::Sprite* s : themeNews_) s->setVisible(true);
        if (level <= 3)
            for (eng::Sprite* s : theme_) s->setOpacity(0);
    }
    // Comes last because the animations run on nodes created above.
    StartIdleAnimations();
}

void AreaScreen::StartIdleAnimations() {
    const int level = GameGlobals::SelectedPlayArea;
    playBtn_->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5f),
        eng::RepeatForever::create(eng::Sequence::create({
            eng::Animate::create(Frames("MLS_PlayBtn_", 14, 0.08f)),
            eng::DelayTime::create(3.f),
        })),
    }));
    // Runs beside the picture frames above: one changes the scale, the other the picture, so they
    // do not disturb each other.
    playBtn_->runAction(Squash(2.f));
    designBtn_->runAction(eng::Sequence::create({
        eng::DelayTime::create(1.f),
        eng::RepeatForever::create(eng::Sequence::create({
            eng::Animate::create(Frames("MLS_DesignBtn_", 16, 0.08f)),
            eng::DelayTime::create(4.f),
        })),
    }));
    designBtn_->runAction(Squash(3.f));
    // Only the third picture sways; three seconds of rest and 0.8 s of sway make one round.
    challenge_[2]->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(3.f), Sway(5.f)})));
    if (area().hubExtras && level == 4 && themeNews_[1])
        themeNews_[1]->runAction(eng::RepeatForever::create(Sway(10.f)));
}

// The fourth picture starts 0.1 s after the third, so the pulse seems to pass through the button.
void AreaScreen::ThemeAnimation() {
    Pulse(theme_[2], 0.f);
    Pulse(theme_[3], 0.1f);
}

// Changes only the scale of the second and third pictures; the opacity set in BuildHeader stays as
// it is.
void AreaScreen::DailyBonusAnimation() {
    Pulse(bonus_[1], 0.f);
    Pulse(bonus_[2], 0.1f);
}

// --- the gift progress bar ----------------------------------------------------------------------

void AreaScreen::BuildGiftProgressBar() {
    // Everything hangs on the background, so moving that one node moves the whole bar.
    // GiftBarAtOpening and GiftStep use these nodes and need them built first.
    GiftProgressBar& g = gift_;
    g.background = AddHubSprite(kGiftBarBackground, {568, 603}, 10);
    const eng::Size bg = g.background->getContentSize();
    g.fill = eng::ProgressBar::create(kGiftBarFill);
    g.fill->setType(eng::ProgressBar::Type::Bar);
    // Pins the fill to the left edge, halfway up, so it grows towards the right.
    g.fill->setMidpoint({0, 0.5f});
    g.fill->setPosition(bg.width / 2, bg.height / 2);
    g.background->addChild(g.fill, 0);
    g.giftIcon = eng::Sprite::create(kGiftBarIcon);
    g.giftIcon->setPosition(215, 31);
    g.background->addChild(g.giftIcon, 10);
    g.nextBox = eng::Sprite::create(kNextGiftBox);
    g.nextBox->setPosition(215, -27);
    g.background->addChild(g.nextBox, 10);
    // Adds its text to the next box, so positions given to it are in that picture's units.
    auto label = [&](const std::string& text, eng::Vec2 at) {
        eng::Label* l = eng::Label::createWithTTF(text, kAreaAltFont, 10);
        l->setTextColor(kHeaderBrown);
        l->setPosition(at);
        g.nextBox->addChild(l, 10);
        return l;
    };
    g.coins = label(std::to_string(Persist::ReadInt(Keys::RND_Coin_Box)), area().nextBoxCoinLabel);
    g.diamonds =
        label(Format("x%d", Persist::ReadInt(Keys::RND_Diamond_Box)), area().nextBoxDiamondLabel);
    g.booster = label("x1", {148, 14});
    // A stored type of 1 to 4 picks its own box picture; any other value keeps the default one.
    const int type = Persist::ReadInt(Keys::RND_Booster_Type);
    if (type >= 1 && type <= 4) g.nextBox->setPicture(Numbered("PA_InsBox_", type));
}

void AreaScreen::GiftBarAtOpening() {
    giftCount_ = StoredGiftCount();
    giftTarget_ = kGiftTarget;
    // Whole-number division drops the fraction before the conversion: three of six gives 50, and
    // the step before it gives 200 / 6 = 33. StoredGiftCount keeps the count within 0 to 6, so
    // this stays within 0 to 100.
    giftPercent_ = static_cast<float>(giftCount_ * 100 / giftTarget_);
    prevGiftPercent_ = static_cast<float>((giftCount_ * 100 - 100) / giftTarget_);
    // The bar shows the step before the current one; the next purchase fills it on.
    gift_.fill->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.7f),
        eng::ProgressFromTo::create(1.f, prevGiftPercent_, prevGiftPercent_),
    }));
    // Out of view above the screen until a purchase brings it down.
    gift_.background->runAction(eng::EaseBackIn::create(eng::MoveBy::create(0.f, {0, 150})));
}

// --- layouts ------------------------------------------------------------------------------------

void AreaScreen::PlaceHubHidden() {
    // Sets positions at once, without sliding, so that the next PanelIn has somewhere to slide
    // from. The design back button is left out because BuildHeader already put it below.
    playBtn_->setPosition(FitPos(area().playHidden) + eng::Vec2{0, -300});
    // When the button does not slide in, it keeps the place from BuildHeader, which equals
    // DesignButtonHubPlace; PanelIn then leaves it standing still.
    if (area().designSlidesIn) designBtn_->setPosition(At(1000, 50, -260, -300));
    settingsBtn_->setPosition(At(1099, 603, 0, 300));
    homeBtn_->setPosition(FitPos(area().homeHidden) + eng::Vec2{0, -300});
    lifePanel_->setPosition(At(90, 603, 0, 300));
    diamondPanel_->setPosition(At(90, 603, 200, 300));
    // Already at the height PanelIn uses, so the bonus comes in straight from the right.
    for (eng::Sprite* s : bonus_) s->setPosition(At(1080, 603, 250, -232));
    for (eng::Sprite* s : challenge_) s->setPosition(At(1080, 603, 250, -105));
    for (eng::Sprite* s : theme_) s->setPosition(At(58, 603, -250, -88));
}

eng::Vec2 AreaScreen::PlayButtonHubPlace() {
    return At(1000, 50);
}

eng::Vec2 AreaScreen::DesignButtonHubPlace() {
    return At(1000, 50, -260);
}

// Returns to the hub layout. The targets are fixed places, not offsets from the current ones, so
// it may be called when the hub is already in. HidePanelObject relies on it to clear the price
// panel and design flags.
void AreaScreen::PanelIn() {
    GameGlobals::isPlayAreaPnlOpen = false;
    pricePanelShown_ = false;
    designMode_ = false;
    SlideTo(designBackBtn_, At(50, 50, 0, -300));
    SlideTo(playBtn_, PlayButtonHubPlace());
    SlideTo(designBtn_, DesignButtonHubPlace());
    SlideTo(settingsBtn_, At(1099, 603));
    SlideTo(homeBtn_, At(57, 55));
    SlideTo(lifePanel_, At(90, 603));
    SlideTo(diamondPanel_, At(90, 603, 200));
    for (eng::Sprite* s : bonus_) SlideTo(s, At(1080, 603, 0, -232));
    for (eng::Sprite* s : theme_) SlideTo(s, At(58, 603, 0, -88));
    // From a stored value of 5 the challenge stands at -218, 120 units higher than the -338 it has
    // at 4 or less.
    const bool ladderDone = Persist::ReadInt(Keys::SelectedHalloween) >= 5;
    for (eng::Sprite* s : challenge_) SlideTo(s, At(1080, 603, 0, ladderDone ? -218 : -338));
    EventButtonsIn();
}

// Sends the hub off its nearest edges and brings in only the design back button. PurchaseTap calls
// it before comparing coins with the price, so it also runs when the item cannot be afforded.
void AreaScreen::PanelOut() {
    GameGlobals::isPlayAreaPnlOpen = true;
    SlideTo(designBackBtn_, At(50, 50));
    SlideTo(playBtn_, At(1000, 50, 0, -300));
    SlideTo(designBtn_, At(1000, 50, -260, -300));
    SlideTo(settingsBtn_, At(1099, 603, 0, 300));
    SlideTo(homeBtn_, At(57, 61, 0, -300));
    SlideTo(lifePanel_, At(90, 603, 0, 300));
    SlideTo(diamondPanel_, At(90, 603, 200, 300));
    for (eng::Sprite* s : bonus_) SlideTo(s, At(1080, 603, 250, -232));
    for (eng::Sprite* s : theme_) SlideTo(s, At(58, 603, -250, -88));
    for (eng::Sprite* s : challenge_) SlideTo(s, At(1080, 603, 250, -105));
    EventButtonsOut();
}
