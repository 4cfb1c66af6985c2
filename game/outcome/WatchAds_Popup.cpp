/*
 * Offers the booster named by GameGlobals::WatchAdsSelected for diamonds or a rewarded video.
 * Buying takes the price and tells the level once the button's wobble is over. A finished video
 * instead hides the offer and opens a second panel whose Claim button does the granting, except
 * for the extra slot, which goes straight to the level. paid_ and the closing state keep these
 * paths apart: once the video has paid, buy and close do nothing, and once a close has begun the
 * video pays nothing.
 */
#include "game/outcome/WatchAds_Popup.h"

#include "engine/action/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "game/frame/BoosterCodes.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/Openers.h"
#include "game/frame/Payout.h"
#include "game/frame/PopupKit.h"
#include "game/outcome/OutcomeCommon.h"

namespace {

// One row per booster. The item picture is used twice, on the offer and on the reward panel;
// counter is the stored count that a grant raises by 1.
struct Offer {
    OfferCode code;
    const char* title;
    const char* item;
    const char* text;
    int counter;  // an Inventory::Counter, or -1 for none
};

// Rows are found by code, so their order is free. The extra slot has no stored count: the level
// opens it itself through AfterWatchAdTile.
constexpr Offer kOffers[] = {
    {OfferCode::Magnet, "WatchAds_Title_1.png", "WatchAds_Item_1.png", "Get 1 Power Match",
     Inventory::TotalHint},
    {OfferCode::Undo, "WatchAds_Title_2.png", "WatchAds_Item_2.png", "Get 1 Undo",
     Inventory::TotalUndo},
    {OfferCode::Shuffle, "WatchAds_Title_3.png", "WatchAds_Item_3.png", "Get 1 Shuffle",
     Inventory::TotalShuffle},
    {OfferCode::ThreeUndo, "WatchAds_Title_6.png", "WatchAds_Item_6.png", "Get 1 Tile Return",
     Inventory::TotalThreeUndo},
    {OfferCode::ExtraSlot, "WatchAds_Title_7.png", "WatchAds_Item_7.png", "Get 1 Extra Slot", -1},
};

// Null when no row has the code. A found row is part of the constant table, so the pointer stays
// valid.
const Offer* FindOffer(int code) {
    for (const Offer& o : kOffers)
        if (Code(o.code) == code) return &o;
    return nullptr;
}

constexpr eng::Color4B kTextColour{166, 77, 38, 255};
constexpr eng::Color4B kOutlineBlack{0, 0, 0, 255};

}  // namespace

WatchAds_Popup::WatchAds_Popup() : VideoPopup(ScreenStyle::Popup(200, 0.f)) {}

bool WatchAds_Popup::build() {
    eng::Node* panel = content();
    Inventory::reload(Inventory::Total_Diamond);
    Inventory::reload(Inventory::TotalHint);
    Inventory::reload(Inventory::TotalShuffle);
    Inventory::reload(Inventory::TotalUndo);

    const int code = GameGlobals::WatchAdsSelected;
    const Offer* offer = FindOffer(code);
    if (!offer) {
        eng::logf(eng::LogLevel::Warning, "WatchAds_Popup: no offer for code %d; showing 1", code);
        offer = FindOffer(Code(OfferCode::Magnet));
    }

    panel->setScale(0);
    panel->runAction(eng::Sequence::create({
        eng::ScaleTo::create(0.2f, 1.1f),
        eng::CallFunc::create([] { Kit::PlayOnce(kPopupOpenSound); }),
        eng::ScaleTo::create(0.2f, 1.0f),
    }));

    eng::Sprite* frame = AddSprite(panel, "WatchAds_Popup.png", {0, 30});
    const eng::Size fs = frame->getContentSize();
    AddSprite(frame, offer->title, {fs.width / 2, fs.height / 2});
    AddSprite(panel, offer->item, {0, 68});
    eng::Label* text = eng::Label::createWithTTF(offer->text, outcome::kSemiBoldFont, 28);
    text->setTextColor(kTextColour);
    text->setPosition(0, -49);
    panel->addChild(text);

    closeButton_ = AddItem(
        panel, outcome::kCloseSmall, {180, 185}, [this](eng::MenuItem*) { CloseAction(); },
        outcome::kCloseSmall);
    closeButton_->setScale(1.3f);
    // The extra slot can be had by video only: no price or buy button is made, and the video
    // button moves from x 104 to the middle.
    const bool slotOffer = offer->code == OfferCode::ExtraSlot;
    videoButton_ = AddItem(
        panel, "WatchAds_VideoIcon.png", slotOffer ? eng::Vec2{0, -125} : eng::Vec2{104, -127},
        [this](eng::MenuItem*) { Replace_Video(); }, "WatchAds_VideoIcon.png");
    if (!slotOffer) {
        AddSprite(panel, "WatchAd_X1_Icon.png", {61, 101});
        buyButton_ = AddItem(
            panel, "WatchAds_BuyNow2.png", {-96, -127}, [this](eng::MenuItem*) { BuyAction(); },
            "WatchAds_BuyNow2.png");
        eng::Label* price = eng::Label::createWithTTF("30", outcome::kBoldFont, 25);
        price->enableOutline(kOutlineBlack, 2);
        price->setPosition(180, 40);
        buyButton_->addChild(price);
    }

    video_.Attach(
        this, this, [this] { VideoReward(); }, 200);
    return true;
}

// A commit of its own, for the claim. False means that the code has no counter and nothing was
// stored.
bool WatchAds_Popup::Grant(int code) {
    Payout grant;
    if (!AddGrant(grant, code)) return false;
    grant.Commit();
    return true;
}

// Only adds to the payout and leaves the commit to the caller, which lets BuyAction join the
// booster to its price. On false the payout is unchanged.
bool WatchAds_Popup::AddGrant(Payout& payout, int code) {
    const Offer* offer = FindOffer(code);
    if (!offer || offer->counter < 0) return false;
    // From the stored count: the level may have spent one since the mirror was last read.
    payout.Add(static_cast<Inventory::Counter>(offer->counter), 1);
    return true;
}

// The last step after a purchase, a claim or a close. The removal comes last because the popup may
// not outlive it.
void WatchAds_Popup::Finish() {
    // No banner strip is ever shown, so the level has nothing to rescale when the offer closes.
    Touch_Enable();
    removeFromParent();
}

void WatchAds_Popup::BuyAction() {
    // One purchase: input stays off from the press to the close.
    if (paid_ || !BeginClose()) return;
    // A video still pending must not pay a second booster on top of the purchase.
    video_.Stop();
    Kit::PlayOnce(kTapSound);
    if (GameGlobals::Total_Diamond < kPrice) {
        // Too few diamonds: the offer just goes, nothing paid or granted.
        removeFromParent();
        return;
    }
    // Copied into the callback below, so the level hears of the code that was bought even if the
    // global changes during the wobble.
    const int code = GameGlobals::WatchAdsSelected;
    // The price and the booster in one commit: never the diamonds without the booster.
    Payout buy;
    buy.Add(Inventory::Total_Diamond, -kPrice);
    AddGrant(buy, code);
    buy.Commit();
    RunHeld(buyButton_, Kit::Wobble(buyButton_), [this, code] {
        if (auto* level = OpenerOf<LevelOpener>(this)) level->AfterAdEffect(code);
        Finish();
    });
}

void WatchAds_Popup::VideoReward() {
    // Pays once, and only while the offer stands (a close stops the poll before it begins).
    if (paid_ || isClosing()) return;
    // The popup isn't closing yet on this path, so this flag alone keeps BuyAction and CloseAction
    // out while the reward panel is up.
    paid_ = true;
    const int code = GameGlobals::WatchAdsSelected;
    // Hidden by scale and not removed: OpenAfterReward still reads the content's position.
    content()->setScale(0);
    if (backdrop()) backdrop()->setScale(0);
    if (code == Code(OfferCode::ExtraSlot)) {
        // The eighth slot opens; the offer stays, unseen, with the level.
        BeginClose();
        if (auto* level = OpenerOf<LevelOpener>(this)) level->AfterWatchAdTile();
        return;
    }
    OpenAfterReward(code);
}

// Shows the reward only; the count goes up when Claim is pressed.
void WatchAds_Popup::OpenAfterReward(int code) {
    const Offer* offer = FindOffer(code);
    if (!offer || offer->counter < 0) {
        eng::logf(eng::LogLevel::Warning, "WatchAds_Popup: no reward for code %d", code);
        Finish();
        return;
    }
    rewardPanel_ = eng::Node::create();
    rewardPanel_->setPosition(content()->getPosition());
    rewardPanel_->setScale(FitScaleX(), FitScaleY());
    // Hung on the popup itself, because the content's scale is 0 by now and would hide its
    // children too.
    addChild(rewardPanel_, 5);
    MakeBackdrop(rewardPanel_, 230, {0, 0});
    eng::Sprite* rays = AddSprite(rewardPanel_, "AfterAds_Ray.png", {0, 75});
    // Two full turns in 7 s, so one every 3.5 s, until the panel goes.
    rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(7.0f, 720.f)));
    AddSprite(rewardPanel_, offer->item, {0, 75});
    eng::Label* amount = eng::Label::createWithTTF("x1", outcome::kBoldFont, 30);
    amount->setPosition(0, -27);
    rewardPanel_->addChild(amount);
    claimButton_ = AddItem(
        rewardPanel_, "Daily_Reward_Claim.png", {0, -127},
        [this](eng::MenuItem*) { ClaimAction(); }, "Daily_Reward_Claim.png");
}

// BeginClose is first reached here on the video path, so a second tap on Claim grants nothing
// more. paid_ is already true and can't serve as the test.
void WatchAds_Popup::ClaimAction() {
    if (!BeginClose()) return;
    Kit::PlayOnce(kTapSound);
    const int code = GameGlobals::WatchAdsSelected;
    // Stored before the level is told, so the count is already raised when AfterAdEffect runs.
    // Unlike a purchase, the level hears of it before the button's animation and not after.
    Grant(code);
    if (auto* level = OpenerOf<LevelOpener>(this)) level->AfterAdEffect(code);
    RunHeld(claimButton_, Kit::Pulse(claimButton_), [this] { Finish(); });
}

// Refused once the video has paid, since the reward panel must then end through Claim. Otherwise
// the panel swells to 1.1 and shrinks to 0, and Finish runs after 0.4 s.
void WatchAds_Popup::CloseAction() {
    if (paid_ || !BeginClose()) return;
    video_.Stop();
    closeButton_->runAction(Kit::Wobble(closeButton_));
    RunHeld(content(),
            eng::Sequence::create({
                eng::ScaleTo::create(0.2f, 1.1f),
                eng::CallFunc::create([] { Kit::PlayOnce(kPopupOpenSound); }),
                eng::ScaleTo::create(0.2f, 0.f),
            }),
            [this] { Finish(); });
}
