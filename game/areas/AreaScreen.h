// The renovation area screen, written once for the three areas (PlayArea_1, PlayArea_2,
// PlayArea_3) and driven by the area's descriptor (AreaData.h). It is the game's hub: the room
// with its items, markers and price panels, the header and hub buttons, the purchase of items
// with coins, and the ways into a level, the chooser and the side popups.
//
// Each opening rebuilds everything from the settings store and GameGlobals, in a fixed order
// (build()). Steps that belong to the area's later features (the variant panel, the item
// reveal, the gift box, pan and zoom, ...) are members with the names the game gives them, so
// each feature only fills its own member.
//
// Spaces: the room picture's own space ("room space": items, markers, price panels), the
// area layer's space ("screen space": hub buttons) and the variant panel holder's space.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/services/Clock.h"
#include "game/areas/AreaData.h"
#include "game/frame/LifeRefillCountdown.h"
#include "game/frame/Openers.h"
#include "game/frame/Screen.h"
#include "game/frame/VideoExchange.h"

namespace eng {
class Label;
class ProgressBar;
}  // namespace eng
class Scroll_Scale;

// An item's price panel: name, icon and price over "LS_HammerIcon.png".
struct PricePanel {
    eng::Sprite* panel = nullptr;
    eng::Label* name = nullptr;
    eng::Sprite* icon = nullptr;
    eng::Label* price = nullptr;
};

// The nodes of one renovation item (all children of the room).
struct ItemNodes {
    eng::Sprite* oldPic = nullptr;  // shown until bought; its tag is the item's price
    eng::Sprite* newPic = nullptr;  // the renovated item in its stored design
    eng::Sprite* marker = nullptr;  // the bouncing ring (spinner and icon are its children)
    PricePanel price;
};

// The design chooser's nodes (its behaviour is the variant panel's own feature).
struct VariantPanel {
    eng::Node* holder = nullptr;  // at the screen centre; the tutorial also hangs its dims here
    eng::Sprite* confirm = nullptr;
    eng::Sprite* cancel = nullptr;
    eng::Sprite* video = nullptr;
    eng::Sprite* selection = nullptr;
    eng::Sprite* badge = nullptr;
    std::array<eng::Sprite*, 3> frames{};
    std::array<eng::Sprite*, 3> thumbs{};
    std::array<eng::Sprite*, 3> locks{};  // on the thumbnails of locked designs
};

// The gift progress bar at the top: purchases towards the next gift box.
struct GiftProgressBar {
    eng::Sprite* background = nullptr;
    eng::ProgressBar* fill = nullptr;
    eng::Sprite* giftIcon = nullptr;
    eng::Sprite* nextBox = nullptr;
    eng::Label* coins = nullptr;
    eng::Label* diamonds = nullptr;
    eng::Label* booster = nullptr;
};

class AreaScreen : public Screen, public AreaOpener {
  public:
    explicit AreaScreen(const AreaDescriptor& area);

    const AreaDescriptor& area() const { return area_; }
    int itemCount() const { return ItemCNT; }

    // --- screen skeleton ------------------------------------------------------------------
    void onKeyReleased(int keyCode) override;  // the back key only switches key input off

    // --- touch input (hub buttons, markers, price panels, long press) --------------------
    bool onTouchesBegan(eng::Touch& touch) override;
    void onTouchesMoved(eng::Touch& touch) override;
    void onTouchesEnded(eng::Touch& touch) override;
    // A called-off touch (a finger of a pinch, the window losing focus) taps nothing and ends
    // the long press it armed, so the next press can arm one again.
    void onTouchesCancelled(eng::Touch& touch) override;
    // The long-press check, 1.0 s after a press on a renovated item.
    void TouchCheckMethod();
    // The not-enough-coins popup closes: tidy up before the area is rebuilt.
    void AfterCloseEnoughPopup() override;

    // --- items and purchase ---------------------------------------------------------------
    void DefineCoins();      // each old picture's tag = its price
    void SetItemName();      // the names into the price panels
    void InitTextureItem();  // bought items drawn bought
    // After the payment animation: show the bought item and open its design chooser.
    virtual void PurchaseItemMethod(int item);
    // The gift step after a confirmed purchase: the bar fills; the sixth opens the gift box.
    void GiftStep();
    // "PA1_UpgradeCNT" as the gift bar uses it, within 0..kGiftTarget (at the target the box is
    // due); a hand-edited value no purchase can make is logged.
    static int StoredGiftCount();

    // --- flats -------------------------------------------------------------------------------
    // Shows the markers of the first flat that still has an item to restore.
    void ShowFlatIcon();

    // --- design chooser (variant panel) --------------------------------------------------
    void ShowPanelObject(int item);
    void HidePanelObject();
    void ChangeTexture();
    void ItemUnLock();
    // The chooser's controls (box v, confirm, cancel, video).
    void SelectVariant(int variant);
    void ConfirmVariant();
    void CancelVariant();
    void WatchVideoForVariant();
    // The stored design of an item (1 to 3; a value out of range reads 1).
    int StoredDesign(int item) const;
    bool DesignLocked(int item, int variant) const;
    // The area's rewarded-video exchange (the variant panel's video button).
    const VideoExchange& video() const { return video_; }
    int selectedVariant() const { return selectedVariant_; }
    void ItemAnimation(int item, int variant);
    void GenerateShineParticles(int item);

    // --- layouts ---------------------------------------------------------------------------
    void PanelIn();   // the hub layout
    void PanelOut();  // the design layout

    // --- timers and lives ------------------------------------------------------------------
    void CoinUpdate();
    void AfterReturnScreen();
    void ScheduleMGTimeMethod();
    // Back from the background: the life countdown and the coin cooldown catch up with their
    // stamps.
    void AfterResume() override;
    void ScheduleCoinTimeMethod();
    // The coin cooldown anew from its stamp, then a tick (after the background, or when the
    // clock ran on while no frame did).
    void CoinCatchUp();
    static constexpr const char* kCoinTickKey = "ScheduleCoinTimeMethod";
    static constexpr const char* kCoinWatchKey = "ScheduleCoinTimeMethod:clock";
    void LifeAnimation() override;  // the refill popup's callback after a refill
    void OpenLifePanel();
    void ThemeAnimation();
    void DailyBonusAnimation();

    // --- what tests and later features read ------------------------------------------------
    const ItemNodes& itemNodes(int n) const { return items_[static_cast<size_t>(n)]; }
    eng::Node* room() const { return room_; }
    Scroll_Scale* panLayer() const { return panLayer_; }
    eng::Sprite* probe() const { return probe_; }
    // The area's overlay (area 2's curtain, area 3's dust), or null.
    eng::Sprite* overlay() const { return overlay_; }
    // The event bar of areas 2 and 3 (GameGlobals::LB2 / LB3), or null.
    eng::Node* eventBar() const;
    eng::Sprite* playButton() const { return playBtn_; }
    eng::Sprite* designButton() const { return designBtn_; }
    eng::Sprite* designBackButton() const { return designBackBtn_; }
    eng::Sprite* homeButton() const { return homeBtn_; }
    eng::Sprite* settingsButton() const { return settingsBtn_; }
    eng::Sprite* lifePanel() const { return lifePanel_; }
    eng::Sprite* coinPanel() const { return coinPanel_; }
    eng::Sprite* diamondPanel() const { return diamondPanel_; }
    eng::Sprite* themeSprite(int k) const { return theme_[static_cast<size_t>(k - 1)]; }
    eng::Sprite* challengeSprite(int k) const { return challenge_[static_cast<size_t>(k - 1)]; }
    eng::Sprite* bonusSprite(int k) const { return bonus_[static_cast<size_t>(k - 1)]; }
    eng::Label* levelLabel() const { return levelLabel_; }
    eng::Label* coinLabel() const { return coinLabel_; }
    eng::Label* lifeLabel() const { return lifeLabel_; }
    eng::Label* diamondLabel() const { return diamondLabel_; }
    eng::Label* stageLabel() const { return stageLabel_; }
    const GiftProgressBar& giftBar() const { return gift_; }
    const VariantPanel& variantPanel() const { return variant_; }
    bool designMode() const { return designMode_; }
    bool pricePanelShown() const { return pricePanelShown_; }
    bool newPurchase() const { return newPurchase_; }
    bool longPressPending() const { return longPressPending_; }
    int longPressItem() const { return longPressItem_; }
    int giftCount() const { return giftCount_; }

  protected:
    // The opening (every step in its order).
    bool build() override;

    // --- the area's own steps (hooks; the base does what all areas share) -----------------
    // At the opening: the event buttons, their cooldown and first opens. By default the
    // shared event bar does all of it on its own buttons (areas 2 and 3).
    virtual void BuildEventButtons();
    // Decorations of the room (area 1: the water of item 2).
    virtual void BuildDecorations() {}
    // At the end of the opening: the first-run tutorial, the second banner layer, the zoom step
    // and the design arrow.
    virtual void OpeningTutorial() {}
    // Step 21's first-time branch: area 1 shows the pointer of the daily bonus.
    virtual void DailyBonusPointer() {}
    // The event buttons follow the layouts (by default: the event bar, when there is one).
    virtual void EventButtonsIn();
    virtual void EventButtonsOut();
    // Hit chain group H2 (area 1: spin, Halloween, carnival, then play). Returns true when the
    // chain ends. Areas without own event buttons test play at the end of group H1 instead.
    virtual bool EventButtonsTouch(eng::Vec2 screenPoint) { return false; }
    virtual bool HasOwnEventButtons() const { return false; }
    // The first-run tutorial's share of the touches (area 1). Began: true stops the touch.
    // Ended: true when the tutorial took the touch instead of the hub.
    virtual bool TutorialTouchBegan() { return false; }
    // Ended, before the pending long press is cancelled (area 1's second hint): true ends the
    // touch there.
    virtual bool HintTouchEnded() { return false; }
    virtual bool TutorialTouchEnded(eng::Vec2 roomPoint) { return false; }
    // Area 1 moves its tutorial pointers away when play is pressed, and hides the design arrow
    // when the design button is.
    virtual void HideTutorialPointers() {}
    virtual void HideDesignArrow() {}
    // ChangeTexture's area extras (area 1: clean water once item 2 is done).
    virtual void ChangeTextureExtras(int item) {}

    // --- shared pieces for the hooks ----------------------------------------------------------
    // The area's press: touches and keys off, `pictures` scale to `down` then `up` of the fit
    // scale (0.1 s each), then `action` runs (on the first picture's sequence). The tap sound
    // plays when the area has one and `sound` is set.
    void AreaPress(std::initializer_list<eng::Node*> pictures, float down, float up,
                   std::function<void()> action, bool sound = true);
    void AreaPress(const std::vector<eng::Node*>& pictures, float down, float up,
                   std::function<void()> action, bool sound = true);
    void PlayTap();
    // True when `node` is hit at `p` (in the node's parent space).
    static bool Hit(const eng::Node* node, eng::Vec2 p);
    // A sprite at a design position of the area (converted), fit scale, z.
    eng::Sprite* AddHubSprite(const std::string& picture, eng::Vec2 design, int z,
                              float scale = 1.f);
    // The play button's action (all areas).
    void PlayButtonTouch();
    // Pays for item i (its coins already checked), stores it bought, flies the coins and calls
    // PurchaseItemMethod after 2.2 s. An ordinary purchase counts towards the gift box; the
    // first-run tutorial's (`tutorialKey` set) does not, and stores that key true in the same
    // commit as the coins and the item.
    void PayForItem(int i, eng::Vec2 screenPoint, const char* tutorialKey = nullptr);
    // Where the play and design buttons rest in the hub layout.
    static eng::Vec2 PlayButtonHubPlace();
    static eng::Vec2 DesignButtonHubPlace();
    // Move a node to a design position over 0.5 s (ease back out), for the layouts.
    static void SlideTo(eng::Node* node, eng::Vec2 target);

    const eng::LocalDateTime& openedAt() const { return now_; }
    bool dailyBonusHint_ = false;  // area 1: the first daily reward's pointer is up

  private:
    void BuildHeader();
    void BuildGiftProgressBar();
    void BuildRoom();
    // In a window wider than the room, the room's edge colour beside it.
    void FillBandsBesideTheRoom();
    void BuildItem(int n);
    void BuildVariantPanel();
    void BuildVideoOverlay();
    void ShowConfirmOrVideo(bool locked);
    // A piece or frame picture of an item's reveal: "PA1_Item_Ani_%d_%d_%d.png" (item, design, k).
    std::string RevealPicture(int item, int variant, int k) const;
    void HighlightBox(int variant);
    void PlaceHubHidden();
    void LifeCountdownAtOpening();
    void CoinCooldownAtOpening();
    void CoinCooldownStage();
    // One tick of the coin cooldown; false when it ended on this tick (its expiry has run).
    bool CoinTick();
    void GiftBarAtOpening();
    void AreaLifeRefill();
    void DailyRewardAtOpening();
    void StartIdleAnimations();
    void ShowLifeCount();
    // The touch chain, in its order: hub buttons, (event buttons,) variant panel, items.
    bool HubButtonsTouch(eng::Vec2 s);
    bool VariantPanelTouch(eng::Vec2 panelPoint);
    void ItemsTouch(eng::Vec2 roomPoint, eng::Vec2 screenPoint);
    void ShowPricePanel(int item);
    void PurchaseTap(int item, eng::Vec2 screenPoint);
    // Visibility of the water pictures etc. lives in the hooks; this is the renovated picture
    // of item n in its stored design.
    std::string StoredDesignPicture(int n) const;
    // The area completion step of ShowFlatIcon.
    void CheckAreaComplete();
    // The flat counter as ShowFlatIcon reads it; a stored value outside 0..flats is logged and
    // started again from 0 (the done keys hold the progress, so the walk over finished flats
    // brings it back).
    int FlatCounter();
    // Area 3's item 1: the dust is swept away.
    void SweepOverlay(int item);
    // The overlay follows its item (shown or hidden once it is done).
    void OverlayForItem(int item, bool now);
    // A looping item's renovated picture plays its design's three frames.
    void StartItemLoop(int item);

    const AreaDescriptor& area_;
    int ItemCNT = 0;
    eng::LocalDateTime now_;
    // The out-of-lives countdown on the life panel's label.
    LifeRefillCountdown lifeCountdown_;
    ClockWatch coinWatch_;

  protected:
    // Nodes (non-owning; the scene graph owns them). Index 0 of items_ is unused.
    std::vector<ItemNodes> items_;
    Scroll_Scale* panLayer_ = nullptr;
    eng::Node* roomHolder_ = nullptr;
    eng::Node* room_ = nullptr;
    eng::Sprite* probe_ = nullptr;
    eng::Sprite* overlay_ = nullptr;

    eng::Sprite* playBtn_ = nullptr;
    eng::Label* levelLabel_ = nullptr;
    eng::Sprite* designBackBtn_ = nullptr;
    eng::Sprite* designBtn_ = nullptr;
    eng::Sprite* settingsBtn_ = nullptr;
    eng::Sprite* homeBtn_ = nullptr;
    eng::Sprite* coinPanel_ = nullptr;
    eng::Label* coinLabel_ = nullptr;
    eng::Sprite* lifePanel_ = nullptr;
    eng::Label* lifeLabel_ = nullptr;
    eng::Sprite* diamondPanel_ = nullptr;
    eng::Label* diamondLabel_ = nullptr;
    std::array<eng::Sprite*, 4> bonus_{};
    eng::Sprite* bonusDim_ = nullptr;
    eng::Sprite* bonusHand_ = nullptr;
    std::array<eng::Sprite*, 8> challenge_{};
    eng::Label* stageLabel_ = nullptr;
    std::array<eng::Sprite*, 4> theme_{};
    std::array<eng::Sprite*, 2> themeNews_{};
    GiftProgressBar gift_;
    VariantPanel variant_;
    float boxY_ = 0;  // the boxes' place once risen (holder space)
    static constexpr int kPanelShowTag = 5106;
    VideoExchange video_;
    // The design the running video request pays for.
    int videoItem_ = 0;
    int videoVariant_ = 0;

    // Touch state.
    eng::Vec2 touchPoint_;  // room space
    int beganCount_ = 0;
    bool longPressPending_ = false;
    int longPressItem_ = 0;
    int selectedVariant_ = 1;
    bool designMode_ = false;
    bool pricePanelShown_ = false;
    bool newPurchase_ = false;
    bool flatPending_ = false;

    // Gift progress.
    int giftCount_ = 0;
    int giftTarget_ = kGiftTarget;
    float giftPercent_ = 0;
    float prevGiftPercent_ = 0;
};
