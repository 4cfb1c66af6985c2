// Buying items: prices and names, the purchase from the price panel's tap, the gift step, the
// flats that decide which markers show, and the design chooser's opening and closing.
#include <algorithm>
#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Label.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "game/areas/AreaAssets.h"
#include "game/areas/AreaLinks.h"
#include "game/areas/AreaScreen.h"
#include "game/areas/PlayArea_Done_Popup.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"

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
        it.newPic->setOpacity(static_cast<uint8_t>(area().item(n).doneOpacity));
        OverlayForItem(n, true);
    }
}

void AreaScreen::OverlayForItem(int n, bool always) {
    const RoomLayer* layer = area().overlay();
    if (!overlay_ || !layer || layer->item != n) return;
    if (!Persist::ReadBool(Persist::Key(area().doneKey, n))) return;
    // An overlay that comes with its item shows at once; one that goes (the dust) is swept
    // away by the purchase and only found gone at the next opening.
    if (!layer->visible || always) overlay_->setVisible(!layer->visible);
}

// The tap on a visible price panel.
void AreaScreen::PurchaseTap(int i, eng::Vec2 screenPoint) {
    PlayTap();
    pricePanelShown_ = false;
    GameGlobals::isPanelOpen = true;
    PanelOut();
    const int price = items_[static_cast<size_t>(i)].oldPic->getTag();
    if (GameGlobals::Total_Coin < price) {
        AreaLinks::OpenNotEnoughCoins(this);
        return;
    }
    PayForItem(i, screenPoint);
}

void AreaScreen::PayForItem(int i, eng::Vec2 screenPoint, const char* tutorialKey) {
    ItemNodes& it = items_[static_cast<size_t>(i)];
    const int price = it.oldPic->getTag();
    // The whole purchase is stored now, before anything moves, in one commit of the store: the
    // coins, the gift counter and the item itself. The animation that follows only shows it, so
    // a stop at any point keeps either all of it or none, never coins paid for no item.
    GameGlobals::Total_Coin = std::max(0, GameGlobals::Total_Coin - price);
    const std::string doneKey = Persist::Key(area().doneKey, i);
    if (tutorialKey) {
        // The tutorial's purchase counts for no gift box. Its end is stored in the same commit
        // as the coins and the item: a game stopped before the tutorial's last step then finds
        // both done, never an item bought by a tutorial that still waits for it.
        Persist::WriteTogether({{Keys::Total_Coin, GameGlobals::Total_Coin}},
                               {{doneKey, true}, {tutorialKey, true}});
    } else {
        giftCount_ = StoredGiftCount() + 1;
        Persist::WriteTogether(
            {{Keys::Total_Coin, GameGlobals::Total_Coin}, {Keys::PA1_UpgradeCNT, giftCount_}},
            {{doneKey, true}});
        newPurchase_ = true;
    }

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
    Kit::PlayOnce(kCoinSound);

    it.marker->setVisible(false);
    it.price.panel->runAction(
        eng::Sequence::create({eng::DelayTime::create(2.2f), eng::Hide::create()}));
    scheduleOnce([this, i](float) { PurchaseItemMethod(i); }, 2.2f, "PurchaseItemMethod");
    HoldInputFor(2.2f, kTouchEnableKey);
}

void AreaScreen::PurchaseItemMethod(int i) {
    if (i < 1 || i > ItemCNT) return;
    const RenovationItem& row = area().item(i);
    ItemNodes& it = items_[static_cast<size_t>(i)];
    longPressItem_ = i;
    selectedVariant_ = 1;
    if (row.sweepsOverlay) {
        SweepOverlay(i);
        return;
    }
    // The new picture: at once, a moment later, or growing from nothing.
    if (row.newShowDelay > 0) {
        it.newPic->runAction(
            eng::Sequence::create({eng::DelayTime::create(row.newShowDelay), eng::Show::create()}));
    } else {
        it.newPic->setVisible(true);
    }
    if (row.grows) {
        it.newPic->setScale(0);
        it.newPic->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.3f), eng::ScaleTo::create(1.0f, FitScaleX(), FitScaleY())}));
    }
    if (row.oldFadeDelay > 0) {
        it.oldPic->runAction(eng::Sequence::create(
            {eng::DelayTime::create(row.oldFadeDelay), eng::FadeTo::create(0.f, 0)}));
    } else {
        it.oldPic->runAction(eng::FadeTo::create(0.f, 0));
    }
    ShowPanelObject(i);
}

void AreaScreen::SweepOverlay(int i) {
    // The item itself was stored at the tap; this only shows the sweep.
    const eng::Vec2 lift{0, 60};
    for (const SweepParticles& p : area().sweep) {
        eng::ParticleSystem* dust = eng::ParticleSystem::create(p.file);
        dust->setPosition(p.pos);
        room_->addChild(dust, 50);
        dust->runAction(eng::MoveBy::create(1.5f, lift));
    }
    if (overlay_) {
        overlay_->runAction(eng::MoveBy::create(1.5f, lift));
        overlay_->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.5f), eng::FadeOut::create(2.0f)}));
    }
    scheduleOnce(
        [this, i](float) {
            ItemNodes& it = items_[static_cast<size_t>(i)];
            const int opacity = area().item(i).doneOpacity;
            it.oldPic->setOpacity(0);
            it.newPic->setVisible(true);
            it.newPic->setOpacity(static_cast<uint8_t>(opacity));
        },
        1.0f, "SweepShowsItem");
    scheduleOnce(
        [this](float) {
            HidePanelObject();
            ShowFlatIcon();
        },
        2.0f, "SweepDone");
    HoldInputFor(2.0f, kTouchEnableKey);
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
            // The box stays owed ("PA1_UpgradeCNT" at six) until its claim starts the count
            // again and rolls the next one: a game ended before the claim keeps it due.
            AreaLinks::OpenGiftBox(this);
            gift_.fill->runAction(eng::Sequence::create({
                eng::DelayTime::create(0.5f),
                eng::ProgressTo::create(0.f, 0.f),
            }));
        },
        3.0f, "GiftStep");
}

// --- flats --------------------------------------------------------------------------------------

int AreaScreen::FlatCounter() {
    const int flats = area().flatCount();
    const int c = Persist::ReadInt(area().flatCounterKey);
    if (c >= 0 && c <= flats) return c;
    eng::logf(eng::LogLevel::Warning,
              "%s: stored \"%s\" %d is not 0 to %d; counting the finished flats again",
              area().className, area().flatCounterKey, c, flats);
    Persist::WriteInt(area().flatCounterKey, 0);
    return 0;
}

void AreaScreen::ShowFlatIcon() {
    const int flats = area().flatCount();
    for (int k = 0; k < flats; ++k) {
        if (FlatCounter() != k) continue;
        flatPending_ = false;
        for (int i : area().flats[static_cast<size_t>(k)].items) {
            if (i < 1 || i > ItemCNT) continue;
            if (Persist::ReadBool(Persist::Key(area().doneKey, i))) continue;
            items_[static_cast<size_t>(i)].marker->setVisible(true);
            items_[static_cast<size_t>(i)].price.panel->setVisible(false);
            flatPending_ = true;
        }
        if (!flatPending_) Persist::WriteInt(area().flatCounterKey, FlatCounter() + 1);
    }
    CheckAreaComplete();
}

void AreaScreen::CheckAreaComplete() {
    if (FlatCounter() != area().flatCount()) return;
    if (Persist::ReadInt(Keys::MS_LevelOpen) != area().number) return;
    // The next area opens (the chooser's card unlocks) before anything is shown, once.
    Persist::WriteInt(Keys::MS_LevelOpen, area().number + 1);
    eng::logf(eng::LogLevel::Info, "%s: every flat is done; area %d opens", area().className,
              area().number + 1);
    Screen::OpenPopup<PlayArea_Done_Popup>(this, kPopupDepth);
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

void AreaScreen::HidePanelObject() {
    PanelIn();
    // A closed panel asks for nothing: a reward arriving later belongs to nobody here.
    video_.Stop();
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
        OverlayForItem(n, false);
        StartItemLoop(n);
        ChangeTextureExtras(n);
    }
}

void AreaScreen::StartItemLoop(int n) {
    if (!area().item(n).looping) return;
    if (!Persist::ReadBool(Persist::Key(area().doneKey, n))) return;
    eng::Sprite* pic = items_[static_cast<size_t>(n)].newPic;
    int v = Persist::ReadInt(Persist::Key(area().designKey, n));
    if (v < 1 || v > 3) v = 1;  // StoredDesignPicture has logged it
    eng::Animation frames;
    for (int f = 1; f <= 3; ++f) frames.frames.push_back(ItemLoopFrame(area(), n, v, f));
    frames.delayPerFrame = 0.2f;
    pic->stopAllActions();
    pic->runAction(eng::RepeatForever::create(eng::Animate::create(frames)));
}
