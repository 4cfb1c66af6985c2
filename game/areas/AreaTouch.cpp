// What a finger does on an area screen: the long press on a renovated item, and the hit chain
// at the touch's end (hub buttons, design chooser controls, price panels, markers, settings).
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "game/areas/AreaLinks.h"
#include "game/areas/AreaScreen.h"
#include "game/areas/PixelCollision.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"

namespace {

bool FullyShown(const eng::Sprite* s) {
    return s->isVisible() && s->getOpacity() == 255;
}

}  // namespace

bool AreaScreen::onTouchesBegan(eng::Touch& touch) {
    touchPoint_ = room_->convertToNodeSpace(touch.getLocation());
    if (dailyBonusHint_) return true;
    if (GameGlobals::isPlayAreaOpen) return true;
    if (TutorialTouchBegan()) return true;
    // Only the first finger can arm a long press. A second finger makes the touch a pinch of the
    // room: the first finger's press is called off, so the design chooser does not open under a
    // zoom that lasts a second.
    if (beganCount_++ > 0) {
        unschedule("TouchCheckMethod");
        return true;
    }
    if (GameGlobals::isPanelOpen || longPressPending_ || !designMode_) return true;

    probe_->setPosition(touchPoint_);
    const eng::Rect probeBox = probe_->getBoundingBox();
    PixelCollision* pixels = PixelCollision::getInstance();
    for (int i = ItemCNT; i >= 1; --i) {
        const ItemNodes& it = items_[static_cast<size_t>(i)];
        if (!it.newPic->getBoundingBox().intersectsRect(probeBox)) continue;
        const bool renovated =
            pixels->collidesWithPoint(it.newPic, touchPoint_) && FullyShown(it.newPic);
        const bool unrenovated = !renovated && pixels->collidesWithPoint(it.oldPic, touchPoint_) &&
                                 it.oldPic->isVisible();
        if (!renovated && !unrenovated) continue;
        longPressPending_ = true;
        longPressItem_ = i;
        eng::logf(eng::LogLevel::Info, "intersect:%d", i);
        // A press on an unrenovated item only holds the long press off; a renovated one
        // opens its design chooser after 1.0 s.
        if (renovated)
            scheduleOnce([this](float) { TouchCheckMethod(); }, 1.0f, "TouchCheckMethod");
        break;
    }
    return true;
}

void AreaScreen::onTouchesMoved(eng::Touch& touch) {
    touchPoint_ = room_->convertToNodeSpace(touch.getLocation());
    if (longPressPending_) probe_->setPosition(touchPoint_);
}

void AreaScreen::TouchCheckMethod() {
    const int k = longPressItem_;
    if (k < 1 || k > ItemCNT) return;
    eng::Sprite* pic = items_[static_cast<size_t>(k)].newPic;
    if (PixelCollision::getInstance()->collidesWithPoint(pic, touchPoint_) && FullyShown(pic)) {
        eng::logf(eng::LogLevel::Info, "intersect:%d", k);
        ShowPanelObject(k);
    }
}

void AreaScreen::onTouchesEnded(eng::Touch& touch) {
    // Preliminaries.
    const eng::Vec2 world = touch.getLocation();
    touchPoint_ = room_->convertToNodeSpace(world);
    beganCount_ = 0;
    probe_->setPosition(Kit::FarAway());
    if (GameGlobals::isPlayAreaOpen) return;
    // Area 1's second hint takes this touch whole, before anything is cancelled.
    if (HintTouchEnded()) return;
    // A lifted finger cancels the long press.
    unschedule("TouchCheckMethod");
    beganCount_ = 0;
    if (TutorialTouchEnded(touchPoint_)) return;

    const eng::Vec2 screen = convertToNodeSpace(world);
    if (HubButtonsTouch(screen)) return;
    if (HasOwnEventButtons() && EventButtonsTouch(screen)) return;
    if (VariantPanelTouch(variant_.holder->convertToNodeSpace(world))) return;
    ItemsTouch(touchPoint_, screen);
}

void AreaScreen::onTouchesCancelled(eng::Touch& touch) {
    touchPoint_ = room_->convertToNodeSpace(touch.getLocation());
    beganCount_ = 0;
    probe_->setPosition(Kit::FarAway());
    unschedule("TouchCheckMethod");
    longPressPending_ = false;
}

// The hub buttons. Returns true when the chain ends (play, in the areas whose event
// buttons live elsewhere).
bool AreaScreen::HubButtonsTouch(eng::Vec2 s) {
    if (Hit(homeBtn_, s)) {
        AreaPress({homeBtn_}, area().homePressDown, area().homePressUp,
                  [this] { AreaLinks::OpenChooser(); });
    } else if (Hit(lifePanel_, s)) {
        AreaPress({lifePanel_}, 0.9f, 1.0f, [this] {
            Touch_Enable();
            OpenLifePanel();
        });
    } else if (theme_[0]->getOpacity() == 255 && Hit(theme_[0], s)) {
        AreaPress({theme_[0], theme_[1], theme_[2], theme_[3]}, 0.9f, 1.0f, [this] {
            Touch_Enable();
            AreaLinks::OpenTheme(this);
        });
    } else if (challenge_[0]->getOpacity() == 255 && Hit(challenge_[0], s)) {
        AreaPress(std::vector<eng::Node*>(challenge_.begin(), challenge_.end()), 0.9f, 1.0f,
                  [this] {
                      Touch_Enable();
                      AreaLinks::OpenMiniGame();
                  });
    } else if (designBtn_->isVisible() && Hit(designBtn_, s)) {
        // The lesson's last words (on to the play button) don't stay over the design layout.
        HideTutorialPointers();
        HideDesignArrow();
        AreaPress({designBtn_}, 0.9f, 1.0f, [this] {
            designMode_ = true;
            Touch_Enable();
            ShowFlatIcon();
            PanelOut();
        });
    } else if (designBackBtn_->isVisible() && Hit(designBackBtn_, s)) {
        AreaPress({designBackBtn_}, 0.9f, 1.0f, [this] {
            Touch_Enable();
            if (area().number != 1) HidePanelObject();
            AreaLinks::RebuildArea(area().number);
        });
    } else if (!HasOwnEventButtons() && Hit(playBtn_, s)) {
        PlayButtonTouch();
        return true;
    }
    return false;
}

void AreaScreen::PlayButtonTouch() {
    if (GameGlobals::Total_Life < 1) {
        // The refill popup switches the input on when it opens.
        AreaPress({playBtn_}, 0.9f, 1.0f, [this] { AreaLinks::OpenRefillLife(this); });
        return;
    }
    if (!playBtn_->isVisible()) return;
    HideTutorialPointers();
    GameGlobals::SelectedPlayArea = Persist::ReadInt(Keys::Level_Open);
    AreaPress({playBtn_}, 0.9f, 1.0f, [] { AreaLinks::StartLevel(); });
}

// The design chooser's controls. Returns true when the chain ends.
bool AreaScreen::VariantPanelTouch(eng::Vec2 p) {
    for (int v = 3; v >= 1; --v) {
        eng::Sprite* box = variant_.frames[static_cast<size_t>(v - 1)];
        if (box->isVisible() && Hit(box, p)) {
            PlayTap();
            SelectVariant(v);
            return true;
        }
    }
    if (variant_.confirm->isVisible() && Hit(variant_.confirm, p)) {
        PlayTap();
        ConfirmVariant();
        return false;  // the items below still get the touch
    }
    if (variant_.cancel->isVisible() && Hit(variant_.cancel, p)) {
        PlayTap();
        CancelVariant();
        return true;
    }
    if (variant_.video->isVisible() && Hit(variant_.video, p)) {
        WatchVideoForVariant();
        return true;
    }
    return false;
}

// The items: price panels, markers, then the settings button.
void AreaScreen::ItemsTouch(eng::Vec2 roomPoint, eng::Vec2 screenPoint) {
    for (int i = 1; i <= ItemCNT; ++i) {
        eng::Sprite* panel = items_[static_cast<size_t>(i)].price.panel;
        if (panel->isVisible() && Hit(panel, roomPoint)) {
            PurchaseTap(i, screenPoint);
            return;
        }
    }
    if (pricePanelShown_) {
        for (int i = 1; i <= ItemCNT; ++i) {
            eng::Sprite* marker = items_[static_cast<size_t>(i)].marker;
            if (marker->isVisible() && Hit(marker, roomPoint)) {
                PlayTap();
                ShowFlatIcon();
                ShowPricePanel(i);
                return;
            }
        }
    }
    if (GameGlobals::isPanelOpen) return;
    for (int i = 1; i <= ItemCNT; ++i) {
        eng::Sprite* marker = items_[static_cast<size_t>(i)].marker;
        if (marker->isVisible() && Hit(marker, roomPoint)) {
            PlayTap();
            ShowPricePanel(i);
            return;
        }
    }
    if (Hit(settingsBtn_, screenPoint)) {
        AreaPress(
            {settingsBtn_}, 0.9f, 1.0f,
            [this] {
                Touch_Enable();
                AreaLinks::OpenSettings(this);
            },
            false);
    }
    longPressPending_ = false;
}

// A marker was tapped: its price panel takes its place.
void AreaScreen::ShowPricePanel(int i) {
    ItemNodes& it = items_[static_cast<size_t>(i)];
    PanelOut();
    GameGlobals::isPanelOpen = true;
    pricePanelShown_ = true;
    it.marker->setVisible(false);
    // The open panel draws over the other items' markers.
    room_->reorderChild(it.price.panel, it.price.panel->getLocalZOrder());
    it.price.panel->setVisible(true);
    it.price.price->setString(std::to_string(it.oldPic->getTag()));
}

void AreaScreen::AfterCloseEnoughPopup() {
    HidePanelObject();
    ShowFlatIcon();
    for (int i = 1; i <= ItemCNT; ++i) {
        items_[static_cast<size_t>(i)].marker->setVisible(false);
        items_[static_cast<size_t>(i)].price.panel->setVisible(false);
    }
}
