#include "game/outcome/Key_Collect_Gift.h"
#include "game/frame/HeaderText.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/Format.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/outcome/Level_Completed.h"
#include "game/outcome/OutcomeCommon.h"

namespace {

constexpr const char* kClaimHold = "Claim";

struct Prize {
    Inventory::Counter counter;
    int amount;
    const char* panel;
    const char* icon;
    int icons;
    float iconScale;
    bool sound;
};

constexpr Prize kPrizes[Key_Collect_Gift::kPrizeCount] = {
    {Inventory::Total_Coin, 800, "Shop_CoinPnl.png", "LCS_Coin_Icon.png", 10, 1.0f, true},
    {Inventory::Total_Diamond, 50, "Shop_DiamondPnl.png", "MG_LCS_DiamondIcon.png", 10, 0.7f, true},
    {Inventory::TotalHint, 2, "Shop_HintPnl.png", "Key_Collect_Hint_icon.png", 2, 0.7f, false},
};

constexpr float kPrizeX[Key_Collect_Gift::kPrizeCount] = {-315, 0, 315};

// Grows a piece from 0 to full size over 0.5 s after `delay`.
void Reveal(eng::Node* n, float delay) {
    n->setScale(0);
    n->runAction(Kit::PopIn(delay, 0.5f));
}

ScreenStyle ChestStyle() {
    // The content sits at full size at once: each piece has an entrance of its own.
    return ScreenStyle::Popup(200, 0.f);
}

// Set while an owed chest is being built.
bool openingOwed = false;

}  // namespace

Key_Collect_Gift::Key_Collect_Gift() : Screen(ChestStyle()) {}

Key_Collect_Gift* Key_Collect_Gift::OpenOwed(eng::Node* area) {
    if (!Persist::ReadBool(Keys::KeyChestOwed)) return nullptr;
    openingOwed = true;
    Key_Collect_Gift* chest = OpenPopup<Key_Collect_Gift>(area, kPopupDepth);
    openingOwed = false;
    return chest;
}

bool Key_Collect_Gift::build() {
    eng::Node* panel = content();
    OpenPopup<Banner_Hide>(this, kPopupDepth);

    // The win is decided: it is kept even if the game ends on the chest, so the level can't be
    // won twice, and the chest stays owed until its prize is taken. An owed chest offered again
    // over an area has no win of its own.
    owed_ = openingOwed;
    if (!owed_) Level_Completed::StoreWin(true);

    Inventory::reload(Inventory::Total_Diamond);
    Inventory::reload(Inventory::Total_Coin);
    Inventory::reload(Inventory::TotalHint);

    eng::Sprite* ray = AddSprite(panel, "Key_Gift_Ray.png", {0, 170});
    ray->runAction(eng::RepeatForever::create(eng::RotateBy::create(5.0f, 360.f)));
    Reveal(ray, 0.5f);
    Reveal(AddSprite(panel, "Key_Gift_Jar.png", {19, 173}), 0.7f);
    Reveal(AddSprite(panel, "Key_Gift_Title.png", {0, 22}), 0.9f);
    Reveal(AddSprite(panel, "Key_Gift_ORSign.png", {-155, -134}), 1.3f);
    Reveal(AddSprite(panel, "Key_Gift_ORSign.png", {155, -134}), 1.5f);

    const eng::Vec2 panelSpot{475, FitPos(0, 275).y};
    for (int k = 0; k < kPrizeCount; ++k) {
        const Prize& p = kPrizes[k];
        prizes_[k] = AddSprite(panel, Format("Key_Gift_Icon_%d.png", k + 1), {kPrizeX[k], -117});
        Reveal(prizes_[k], 1.2f + 0.2f * static_cast<float>(k));
        claims_[k] = AddItem(panel, "Key_Gift_Claim.png", {kPrizeX[k], -250},
                             [this, k](eng::MenuItem*) { Claim(k); });
        Reveal(claims_[k], 1.8f + 0.1f * static_cast<float>(k));

        panels_[k] = AddSprite(panel, p.panel, panelSpot, 10);
        panels_[k]->setVisible(false);
        labels_[k] = eng::Label::createWithTTF(Format("%d", Inventory::mirror(p.counter)),
                                               outcome::kBoldFont, 30);
        labels_[k]->setPosition(96, 25);
        StyleHeaderCounter(labels_[k]);
        panels_[k]->addChild(labels_[k]);
    }
    return true;
}

void Key_Collect_Gift::Claim(int index) {
    if (index < 0 || index >= kPrizeCount) return;
    // One prize per chest.
    if (!BeginClose()) return;
    claimed_ = index + 1;
    const Prize& p = kPrizes[index];

    // Stored at once, with the chest no longer owed: the prize is kept even if the game ends
    // before the won popup, and paid once.
    Payout prize;
    prize.Add(p.counter, p.amount).Bool(Keys::KeyChestOwed, false);
    prize.Commit();
    const int total = prize.Value(p.counter);
    panels_[index]->setVisible(true);

    Kit::PlayOnce(kTapSound);
    // Nothing more is taken until the won popup is up (it switches input on after its second).
    HoldInput(kClaimHold);
    FlyIcons(index);

    const float count = static_cast<float>(p.icons);
    eng::Label* label = labels_[index];
    scheduleOnce([label, total](float) { label->setString(Format("%d", total)); },
                 0.7f + 0.1f * count, "PrizeLabel");

    eng::MenuItemImage* button = claims_[index];
    button->stopAllActions();
    button->setScale(1.0f);
    button->runAction(eng::Sequence::create({
        Kit::Pulse(button),
        eng::DelayTime::create(1.7f + 0.1f * count),
        eng::CallFunc::create([this] { OpenWonPopup(); }),
    }));
}

void Key_Collect_Gift::FlyIcons(int index) {
    const Prize& p = kPrizes[index];
    eng::Node* panel = content();
    const eng::Vec2 from = prizes_[index]->getPosition();
    const eng::Vec2 to = panels_[index]->getPosition();
    for (int j = 0; j < p.icons; ++j) {
        eng::Sprite* icon = AddSprite(panel, p.icon, from, 12);
        icon->setName("PrizeIcon");
        icon->setScale(p.iconScale);
        icon->setVisible(false);
        icon->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.2f + 0.1f * static_cast<float>(j)),
            eng::Show::create(),
            eng::EaseBackOut::create(eng::MoveTo::create(1.0f, to)),
            eng::RemoveSelf::create(),
        }));
        if (j == 3 && p.sound) Kit::PlayOnce("Coin_Sound.mp3");
    }
}

void Key_Collect_Gift::OpenWonPopup() {
    if (owed_) {
        // An owed chest over an area: its level was left long ago; the area takes touches again.
        ReleaseInput(kClaimHold);
        Touch_Enable();
        removeFromParent();
        return;
    }
    // The chest's pieces go for good; its dim backdrop stays under the won popup's own.
    content()->setPosition(Kit::FarAway());
    OpenPopup<Level_Completed>(this, kPopupDepth);
    ReleaseInput(kClaimHold);
}
