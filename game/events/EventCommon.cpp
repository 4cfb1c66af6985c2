/*
 * Draws the reward header, pays prizes and plays the closing animation of the full-screen reward
 * popups. Payment and display are separate: the grant functions change the Inventory without
 * touching a label, and the header shows a new count only when it is told to refresh. The finale
 * grants nothing; it launches icons by timers on the owner node, refreshes the header and then
 * returns to the area. RewardHeader must be built before its other methods run, since they use its
 * panels and labels unchecked.
 */
#include "game/events/EventCommon.h"
#include "game/frame/HeaderText.h"

#include <memory>
#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/services/Settings.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/ReturnToArea.h"
#include "game/frame/Screen.h"
#include "host/ObjClass.h"

namespace events {

namespace {

eng::Label* PanelLabel(eng::Sprite* panel, const std::string& text, eng::Vec2 at) {
    eng::Label* label = eng::Label::createWithTTF(text, kRewardFont, 30);
    StyleHeaderCounter(label);
    label->setPosition(at);
    panel->addChild(label, 10);
    return label;
}

}  // namespace

// The booster panel gets its place even while hidden, because TargetOf reads that position. Each
// count is a child of its panel, so hiding the booster panel hides its number too.
void RewardHeader::Build(eng::Node* parent) {
    booster = eng::Sprite::create("DR_3Tile_Panel.png");
    booster->setPosition(FitPos(256, 603));
    booster->setVisible(false);
    parent->addChild(booster, 10);
    boosterLabel = PanelLabel(booster, "0", {93, 21});

    coin = eng::Sprite::create("PA_CoinPnl.png");
    coin->setPosition({FitPos(1099, 603).x - 125, FitPos(1099, 603).y});
    parent->addChild(coin, 10);
    coinLabel = PanelLabel(coin, std::to_string(GameGlobals::Total_Coin), {99, 24});

    diamond = eng::Sprite::create("PA_DiamondPnl.png");
    diamond->setPosition(FitPos(90, 603));
    parent->addChild(diamond, 10);
    diamondLabel = PanelLabel(diamond, std::to_string(GameGlobals::Total_Diamond), {99, 30});
}

// The count comes from the caller, not the Inventory, so a popup that has already paid can still
// show the old number until Refresh. A coin or diamond prize leaves the panel as it is.
void RewardHeader::ShowBooster(const Prize& prize, int count) {
    if (!prize.boosterPanel) return;
    booster->setPicture(prize.boosterPanel);
    booster->setVisible(true);
    boosterLabel->setString(std::to_string(count));
}

// With a null prize only the coin and diamond labels change.
void RewardHeader::Refresh(const Prize* prize) {
    coinLabel->setString(std::to_string(GameGlobals::Total_Coin));
    diamondLabel->setString(std::to_string(GameGlobals::Total_Diamond));
    if (prize && prize->boosterPanel) ShowBooster(*prize, Inventory::mirror(prize->counter));
}

eng::Vec2 RewardHeader::TargetOf(const Prize& prize) const {
    // Coins and diamonds land on the panel's icon at its left end, not over its number.
    auto iconOf = [](const eng::Sprite* panel) {
        // Half the height in from the left edge: for a panel 200 wide and 60 high the offset is
        // (60 - 200) / 2 = -70, which is 30 from the edge at -100.
        const eng::Size s = panel->getContentSize();
        return panel->getPosition() + eng::Vec2{(s.height - s.width) / 2, 0};
    };
    switch (prize.target) {
        case IconTarget::Coin:
            return iconOf(coin);
        case IconTarget::Diamond:
            return iconOf(diamond);
        case IconTarget::Booster:
            break;
    }
    return booster->getPosition();
}

void Grant(const Prize& prize) {
    Inventory::add(prize.counter, prize.amount);
}

void GrantWithStep(const Prize& prize, const char* stepKey, int step) {
    // The step is set without a flush; the grant's flush commits the two together.
    eng::SettingsStore::instance().setInteger(stepKey, step);
    // Brings the mirror to the stored count first, so the prize is not added to a stale number.
    Inventory::reload(prize.counter);
    Grant(prize);
}

int LaunchIcon(eng::Node* owner, const Prize& prize, eng::Vec2 from, const RewardHeader& header) {
    eng::Sprite* icon = eng::Sprite::create(prize.icon);
    icon->setPosition(from);
    icon->setScale(0.6f);
    owner->addChild(icon, 100);
    icon->runAction(eng::Sequence::create({
        eng::EaseBackOut::create(eng::MoveTo::create(1.5f, header.TargetOf(prize))),
        eng::RemoveSelf::create(),
    }));
    return prize.target == IconTarget::Booster ? 11 : 1;
}

namespace {

// Shared by the timer callbacks, which keep it alive between flights. The prize is a copy, but
// owner and header are plain pointers and must outlast the timers.
struct Finale {
    eng::Node* owner;
    Prize prize;
    eng::Vec2 from;
    RewardHeader* header;
    int flights = 0;
};

void FlyNextIcon(const std::shared_ptr<Finale>& f) {
    f->flights += LaunchIcon(f->owner, f->prize, f->from, *f->header);
    Inventory::reload(Inventory::Total_Coin);
    Inventory::reload(Inventory::Total_Diamond);
    // A coin prize goes on at counts 1 to 10 and stops at 11, so eleven icons fly, the last 1.5 s
    // after the first. A booster reaches 11 at once and flies one.
    if (f->flights <= 10) {
        f->owner->scheduleOnce([f](float) { FlyNextIcon(f); }, 0.15f, "CallAnimation");
        return;
    }
    // Both timers below start at the last launch, not at its landing.
    f->owner->scheduleOnce(
        [f](float) {
            f->header->Refresh(&f->prize);
            for (Inventory::Counter c : {Inventory::TotalHint, Inventory::TotalShuffle,
                                         Inventory::TotalUndo, Inventory::TotalThreeUndo})
                Inventory::reload(c);
        },
        0.5f, "HeaderRefresh");
    eng::Node* owner = f->owner;
    owner->scheduleOnce(
        [owner](float) {
            eng::Audio::instance().stopAllEffects();
            Screen::OpenPopup<Banner_Hide>(owner, kNoticeDepth);
            GameGlobals::isPlayAreaOpen = false;
            ObjClass::MultiTouchEnable();
            AreaReturn::Home();
        },
        1.5f, "Return");
}

}  // namespace

void PlayPrizeFinale(eng::Node* owner, const Prize& prize, eng::Vec2 from, RewardHeader& header) {
    FlyNextIcon(std::make_shared<Finale>(Finale{owner, prize, from, &header}));
}

}  // namespace events
