// Buying items: prices and names, the purchase from the price panel's tap, the gift step, the
// flats that decide which markers show, and the design chooser's opening and closing.
#include <algorithm>
#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/services/Log.h"
#include "game/areas/AreaAssets.h"
#include "game/areas/AreaLinks.h"
#include "game/areas/AreaScreen.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"

void AreaScreen::DefineCoins() {
    for (int n = 1; n <= ItemCNT; ++n)
        items_[static_cast<size_t>(n)].oldPic->setTag(area().item(n).price);
}

void AreaScreen::SetItemName() {
    for (int n = 1; n <= ItemCNT; ++n)
        items_[static_cast<size_t>(n)].price.name->setString(area().item(n).name);
}

void AreaScreen::InitTextureItem() {
    for (int n = 1; n <= ItemCNT; ++n) {
        if (!Persist::ReadBool(Persist::Key(area().doneKey, n))) continue;
        ItemNodes& it = items_[static_cast<size_t>(n)];
        it.oldPic->setOpacity(0);
        it.newPic->setVisible(true);
    }
}

// The tap on a visible price panel.
void AreaScreen::PurchaseTap(int i, eng::Vec2 screenPoint) {
    ItemNodes& it = items_[static_cast<size_t>(i)];
    PlayTap();
    pricePanelShown_ = false;
    GameGlobals::isPanelOpen = true;
    PanelOut();
    const int price = it.oldPic->getTag();
    if (GameGlobals::Total_Coin < price) {
        if (!AreaLinks::OpenNotEnoughCoins(this)) NotBuiltYet("the not-enough-coins popup");
        return;
    }
    // The whole purchase is stored now, before anything moves: the coins, the gift counter and
    // the item itself. The animation that follows only shows it, so a stop in between loses
    // neither the coins nor the item.
    Inventory::add(Inventory::Total_Coin, -price);
    giftCount_ = StoredGiftCount() + 1;
    Persist::WriteInt(Keys::PA1_UpgradeCNT, giftCount_);
    Persist::WriteBool(Persist::Key(area().doneKey, i), true);
    newPurchase_ = true;

    // Ten coins fly from the coin panel to the finger.
    for (int k = 0; k < 10; ++k) {
        eng::Sprite* coin = eng::Sprite::create(kFlyingCoinPicture);
        coin->setPosition(coinPanel_->getPosition());
        coin->setVisible(false);
        addChild(coin, 12);
        coin->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.2f + 0.1f * static_cast<float>(k)),
            eng::Show::create(),
            eng::EaseBackOut::create(eng::MoveTo::create(1.0f, screenPoint)),
            eng::RemoveSelf::create(),
        }));
    }
    eng::Audio::instance().playEffect(kCoinSound, false, 1.0f, 0.0f, 1.0f);

    it.marker->setVisible(false);
    it.price.panel->runAction(
        eng::Sequence::create({eng::DelayTime::create(2.2f), eng::Hide::create()}));
    scheduleOnce([this, i](float) { PurchaseItemMethod(i); }, 2.2f, "PurchaseItemMethod");
    HoldInputFor(2.2f, kTouchEnableKey);
}

void AreaScreen::PurchaseItemMethod(int i) {
    if (i < 1 || i > ItemCNT) return;
    ItemNodes& it = items_[static_cast<size_t>(i)];
    longPressItem_ = i;
    selectedVariant_ = 1;
    it.newPic->setVisible(true);
    it.oldPic->runAction(eng::FadeTo::create(0.f, 0));
    ShowPanelObject(i);
}

int AreaScreen::StoredGiftCount() {
    // Above the target the box is simply due (a stop before it was handed over leaves 7);
    // only a value no purchase can make is reported.
    const int c = Persist::ReadInt(Keys::PA1_UpgradeCNT);
    if (c < 0 || c > 1000)
        eng::logf(eng::LogLevel::Warning, "stored \"PA1_UpgradeCNT\" %d is out of range; using %d",
                  c, c < 0 ? 0 : kGiftTarget);
    return std::clamp(c, 0, kGiftTarget);
}

void AreaScreen::GiftStep() {
    newPurchase_ = false;
    const int c = StoredGiftCount();
    giftCount_ = c;
    giftTarget_ = kGiftTarget;
    const float end = static_cast<float>(c * 100 / giftTarget_);
    const float start = static_cast<float>((c * 100 - 100) / giftTarget_);
    giftPercent_ = end;
    prevGiftPercent_ = start;
    // No touch until the bar has filled, whatever re-enable falls due meanwhile.
    HoldInput("GiftBar");

    gift_.background->runAction(eng::Sequence::create({
        eng::DelayTime::create(1.0f),
        eng::EaseBackIn::create(eng::MoveTo::create(0.2f, FitPos(568, 603))),
    }));
    gift_.fill->runAction(eng::Sequence::create({
        eng::DelayTime::create(1.5f),
        eng::ProgressFromTo::create(1.0f, start, end),
    }));
    const bool boxDue = c >= giftTarget_;
    scheduleOnce(
        [this, boxDue](float) {
            gift_.background->runAction(eng::EaseBackIn::create(
                eng::MoveTo::create(0.2f, gift_.background->getPosition() + eng::Vec2{0, 150})));
            ReleaseInput("GiftBar");
            Touch_Enable();
            if (!boxDue) {
                GameGlobals::isPanelOpen = false;
                ShowFlatIcon();
                return;
            }
            HidePanelObject();
            ShowFlatIcon();
            // The counter starts again only as the box is handed over, so a stop while the bar
            // fills keeps the box due for the next confirmed purchase.
            giftCount_ = 0;
            Persist::WriteInt(Keys::PA1_UpgradeCNT, 0);
            if (!AreaLinks::OpenGiftBox(this)) NotBuiltYet("the gift box");
            gift_.fill->runAction(eng::Sequence::create({
                eng::DelayTime::create(0.5f),
                eng::ProgressTo::create(0.f, 0.f),
            }));
        },
        3.0f, "GiftStep");
}

// --- flats --------------------------------------------------------------------------------------

void AreaScreen::ShowFlatIcon() {
    const int flats = static_cast<int>(area().flats.size());
    for (int k = 0; k < flats; ++k) {
        if (Persist::ReadInt(area().flatCounterKey) != k) continue;
        flatPending_ = false;
        for (int i : area().flats[static_cast<size_t>(k)].items) {
            if (i < 1 || i > ItemCNT) continue;
            if (Persist::ReadBool(Persist::Key(area().doneKey, i))) continue;
            items_[static_cast<size_t>(i)].marker->setVisible(true);
            items_[static_cast<size_t>(i)].price.panel->setVisible(false);
            flatPending_ = true;
        }
        if (!flatPending_)
            Persist::WriteInt(area().flatCounterKey, Persist::ReadInt(area().flatCounterKey) + 1);
    }
    CheckAreaComplete();
}

void AreaScreen::CheckAreaComplete() {
    const int flats = static_cast<int>(area().flats.size());
    if (Persist::ReadInt(area().flatCounterKey) != flats) return;
    if (Persist::ReadInt(Keys::MS_LevelOpen) != area().number) return;
    // The area-done popup moves the area progress on when it opens; until it is part of the
    // game the key stays, so the next call catches up.
    if (!AreaLinks::OpenAreaDone(this))
        eng::logf(eng::LogLevel::Info,
                  "%s: every flat is done; the area-done popup is not part "
                  "of the game yet",
                  area().className);
}

// --- the design chooser -------------------------------------------------------------------------

std::string AreaScreen::StoredDesignPicture(int n) const {
    int v = Persist::ReadInt(Persist::Key(area().designKey, n));
    if (v < 1 || v > 3) {
        eng::logf(eng::LogLevel::Warning,
                  "%s: stored design %d of item %d is not 1 to 3; "
                  "showing design 1",
                  area().className, v, n);
        v = 1;
    }
    return ItemDesignPicture(area(), n, v);
}

void AreaScreen::ShowPanelObject(int item) {
    // Until the design chooser is part of the game, the item is taken in its stored design at
    // once, as if that design had been confirmed.
    longPressItem_ = item;
    eng::logf(eng::LogLevel::Info,
              "%s: the design chooser for item %d is not part of the game "
              "yet; item %d keeps its stored design",
              area().className, item, item);
    selectedVariant_ = std::clamp(Persist::ReadInt(Persist::Key(area().designKey, item)), 1, 3);
    ChangeTexture();
    ItemAnimation(item, selectedVariant_);
    if (newPurchase_) {
        GiftStep();
    } else {
        HidePanelObject();
        ShowFlatIcon();
    }
}

void AreaScreen::HidePanelObject() {
    PanelIn();
    variant_.video->setVisible(false);
    longPressPending_ = false;
    GameGlobals::isPanelOpen = false;
    for (eng::Sprite* s : variant_.frames) s->setVisible(false);
    for (eng::Sprite* s : variant_.thumbs) s->setVisible(false);
    variant_.confirm->setVisible(false);
    variant_.cancel->setVisible(false);
    variant_.selection->setVisible(false);
    variant_.badge->setVisible(false);
    ChangeTexture();
}

void AreaScreen::ChangeTexture() {
    for (int n = 1; n <= ItemCNT; ++n) {
        items_[static_cast<size_t>(n)].newPic->setPicture(StoredDesignPicture(n));
        ChangeTextureExtras(n);
    }
}

void AreaScreen::SelectVariant(int variant) {
    selectedVariant_ = variant;
}

void AreaScreen::ConfirmVariant() {}

void AreaScreen::CancelVariant() {
    HidePanelObject();
    ShowFlatIcon();
}

void AreaScreen::WatchVideoForVariant() {}

void AreaScreen::ItemUnLock() {}

void AreaScreen::ItemAnimation(int, int) {}

void AreaScreen::GenerateShineParticles(int) {}
