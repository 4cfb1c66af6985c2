// The area screen's opening: every step in its order, the room with its items, the design
// chooser's nodes and the video overlay.
#include "game/areas/AreaScreen.h"

#include <optional>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/services/Assets.h"
#include "engine/services/Random.h"
#include "game/areas/AreaAssets.h"
#include "game/areas/AreaLinks.h"
#include "game/areas/PixelCollision.h"
#include "game/areas/Scroll_Scale.h"
#include "game/frame/Banner_Hide.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "game/frame/Router.h"
#include "game/outcome/Key_Collect_Gift.h"
#include "host/ObjClass.h"

namespace {

ScreenStyle AreaStyle() {
    ScreenStyle s = ScreenStyle::Full();
    s.multiTouchOff = false;  // the areas switch multitouch on instead
    return s;
}

float Fx() {
    return FitScaleX();
}
float Fy() {
    return FitScaleY();
}

}  // namespace

AreaScreen::AreaScreen(const AreaDescriptor& area) : Screen(AreaStyle()), area_(area) {}

bool AreaScreen::build() {
    // The areas take several touches (the pinch of the pan and zoom layer).
    ObjClass::MultiTouchEnable();
    Screen::OpenPopup<Banner_Hide>(this, kPopupDepth);
    // State.
    GameGlobals::SelectedLevelScreen = area_.number;
    giftCount_ = StoredGiftCount();
    Inventory::reload(Inventory::Total_Coin);
    GameGlobals::SelectedPlayArea = Persist::ReadInt(Keys::Level_Open);
    if (area_.readsTheme) GameGlobals::SelectedTheme = Persist::ReadInt(Keys::SelectedTheme);
    now_ = eng::Clock::now();
    // Event buttons, their cooldown and first opens.
    BuildEventButtons();
    BuildGiftProgressBar();
    BuildHeader();
    schedule([this](float) { ThemeAnimation(); }, "ThemeAnimation", 2.0f);
    schedule([this](float) { DailyBonusAnimation(); }, "DailyBonusAnimation", 3.0f);
    BuildRoom();
    BuildVariantPanel();
    // The hub controls start out of view and slide in.
    PlaceHubHidden();
    scheduleOnce([this](float) { PanelIn(); }, 0.5f, "PanelIn");
    // Item state.
    InitTextureItem();
    HidePanelObject();
    DefineCoins();
    if (!area_.namesAfterDailyReward) SetItemName();
    CoinUpdate();
    schedule([this](float) { CoinUpdate(); }, "CoinUpdate", 1.0f);
    BuildVideoOverlay();
    LifeCountdownAtOpening();
    CoinCooldownAtOpening();
    GiftBarAtOpening();
    schedule([this](float) { AfterReturnScreen(); }, "AfterReturnScreen", 0.5f);
    AreaLifeRefill();
    DailyRewardAtOpening();
    if (area_.namesAfterDailyReward) SetItemName();
    OpeningTutorial();
    // A level won with a full key jar whose chest was never opened to the end (the game ended
    // on it): the chest comes again.
    Key_Collect_Gift::OpenOwed(this);
    // A gift box earned and never claimed (the game ended on it, or while the bar filled)
    // comes back as the area opens, with the contents it had.
    if (StoredGiftCount() >= kGiftTarget) AreaLinks::OpenGiftBox(this);
    // The skeleton registers the touch listener and gates the input.
    return true;
}

// --- the event bar of areas 2 and 3 -----------------------------------------------------------

eng::Node* AreaScreen::eventBar() const {
    eng::Node* bar = area_.number == 3 ? GameGlobals::LB3 : GameGlobals::LB2;
    // Only a bar of this screen counts (another area may have left its own behind).
    return bar && bar->getParent() == this ? bar : nullptr;
}

void AreaScreen::BuildEventButtons() {
    // The bar reads the level to play (SelectedPlayArea, just reloaded) and runs the spin
    // cooldown and the first opens on its own buttons.
    eng::Node* bar = Router::OpenPopup(PopupRoute::EventBar, this, kPopupDepth);
    HoldGlobal(area_.number == 3 ? GameGlobals::LB3 : GameGlobals::LB2, bar);
}

void AreaScreen::EventButtonsIn() {
    if (auto* bar = dynamic_cast<EventBarPanel*>(eventBar())) bar->PanelIn();
}

void AreaScreen::EventButtonsOut() {
    if (auto* bar = dynamic_cast<EventBarPanel*>(eventBar())) bar->PanelOut();
}

// --- the room --------------------------------------------------------------------------------

void AreaScreen::FillBandsBesideTheRoom() {
    // A window wider than the room shows the room's own edge colour beside it, not black: the
    // colour just inside the left edge of the room picture (in an area without one, of its first
    // item, which is the whole room), a third of the way up.
    std::string picture = area_.roomPicture;
    float scale = room_->getScaleX();
    if (picture.empty() && ItemCNT >= 1) {
        const ItemNodes& first = items_[1];
        const eng::Sprite* shown =
            first.newPic && first.newPic->isVisible() ? first.newPic : first.oldPic;
        if (!shown) return;
        picture = shown->getPicture();
        scale *= shown->getScaleX();
    }
    if (picture.empty()) return;
    eng::AssetCatalog& catalog = eng::AssetCatalog::instance();
    const eng::Size visible = eng::Director::instance().getVisibleSize();
    const eng::Size size = catalog.pictureSize(picture);
    if (size.width * scale >= visible.width - 0.5f) return;
    const std::optional<eng::Color4B> edge = catalog.pixelAt(picture, {30, size.height / 3});
    if (!edge || edge->a == 0) return;
    addChild(eng::ColorLayer::create({edge->r, edge->g, edge->b, 255}), -1);
}

void AreaScreen::BuildRoom() {
    GameGlobals::_scaleCommon = 1.0f;
    panLayer_ = Scroll_Scale::create();
    const eng::Vec2 frame = FitPos(kDesignSize.width, kDesignSize.height);
    panLayer_->SetPanBoundsRect({-frame.x / 2, -frame.y / 2, frame.x, frame.y});
    panLayer_->setScale(GameGlobals::_scaleCommon);
    // Each area's pan layer is known to the game while the area stands.
    HoldGlobal(area_.number == 2   ? GameGlobals::pzLayerPA2
               : area_.number == 3 ? GameGlobals::pzLayerPA3
                                   : GameGlobals::pzLayer2,
               panLayer_);
    addChild(panLayer_);

    roomHolder_ = eng::Node::create();
    roomHolder_->setPosition(FitPos(-568, -320));
    panLayer_->addChild(roomHolder_, 2);

    if (*area_.roomPicture) {
        eng::Sprite* pic = eng::Sprite::create(area_.roomPicture);
        if (area_.roomFitScale) pic->setScale(Fx(), Fy());
        room_ = pic;
    } else {
        room_ = eng::Node::create();  // an empty container: its origin is the room centre
    }
    room_->setPosition(FitPos(568, 320));
    roomHolder_->addChild(room_, 1);

    if (*area_.ambientParticles) {
        eng::ParticleSystem* ambient = eng::ParticleSystem::create(area_.ambientParticles);
        ambient->setPosition(FitPos(area_.ambientPos));
        roomHolder_->addChild(ambient, 0);
    }

    ItemCNT = area_.itemCount();
    items_.assign(static_cast<size_t>(ItemCNT) + 1, ItemNodes{});
    const eng::Vec2 centre{room_->getContentSize().width / 2, room_->getContentSize().height / 2};

    // The long-press probe: invisible, far away until a finger moves it.
    probe_ = eng::Sprite::create(kProbePicture);
    probe_->setOpacity(0);
    probe_->setVisible(false);
    probe_->setPosition(3035, 1688);
    room_->addChild(probe_, 3);

    // The items in the area's build order; the room's layers go in between, each once its
    // number of items stands (later nodes of equal z draw on top).
    std::vector<int> order;
    if (area_.secondBuiltFirst && ItemCNT >= 2) order = {2, 1};
    for (int n = static_cast<int>(order.size()) + 1; n <= ItemCNT; ++n) order.push_back(n);
    auto addLayers = [&](int built) {
        for (const RoomLayer& layer : area_.layers) {
            if (layer.afterBuilt != built) continue;
            eng::Sprite* pic = eng::Sprite::create(layer.picture);
            pic->setPosition(centre);
            pic->setVisible(layer.visible);
            room_->addChild(pic, layer.z);
            if (layer.role == LayerRole::Overlay) overlay_ = pic;
        }
    };
    addLayers(0);
    int built = 0;
    for (int n : order) {
        BuildItem(n);
        addLayers(++built);
    }

    BuildDecorations();
    FillBandsBesideTheRoom();

    PixelCollision::getInstance();
}

void AreaScreen::BuildItem(int n) {
    const RenovationItem& it = area_.item(n);
    ItemNodes& nodes = items_[static_cast<size_t>(n)];
    const eng::Vec2 centre{room_->getContentSize().width / 2, room_->getContentSize().height / 2};

    nodes.oldPic = eng::Sprite::create(ItemOldPicture(area_, n));
    nodes.newPic = eng::Sprite::create(ItemDesignPicture(area_, n, 1));
    nodes.newPic->setVisible(false);
    eng::Vec2 oldPos = it.fullRoom ? centre : it.pos;
    eng::Vec2 newPos = it.fullRoom ? centre : (it.ownNewPos ? it.newPos : it.pos);
    eng::Vec2 markerPos = centre;
    for (eng::Sprite* pic : {nodes.oldPic, nodes.newPic}) pic->setAnchorPoint(it.anchor);
    if (!it.fullRoom) {
        const float hOld = nodes.oldPic->getContentSize().height;
        const float hNew = nodes.newPic->getContentSize().height;
        if (area_.placement == ItemPlacement::Centre) {
            // The position is the picture's centre: raise the sprite by half its height.
            oldPos.y += hOld * (it.anchor.y - 0.5f);
            newPos.y += hNew * (it.anchor.y - 0.5f);
            markerPos = it.pos;
        } else {
            // The position is the anchor's; the marker goes on the new picture's centre.
            markerPos = {newPos.x, newPos.y - hNew * (it.anchor.y - 0.5f)};
        }
    }
    if (it.marker == MarkerPlace::RoomCentre) markerPos = centre;
    if (it.marker == MarkerPlace::Fixed) markerPos = it.markerPos;
    markerPos.x += it.markerDx;
    nodes.oldPic->setPosition(oldPos);
    nodes.newPic->setPosition(newPos);
    room_->addChild(nodes.oldPic, it.z);
    room_->addChild(nodes.newPic, it.z);

    // The marker: a ring that hops now and then, a turning spinner and the item's icon.
    eng::Sprite* ring = eng::Sprite::create(kMarkerRingPicture);
    ring->setVisible(false);
    if (area_.markerFits)
        ring->setScale(Fx() * area_.markerScale, Fy() * area_.markerScale);
    else
        ring->setScale(area_.markerScale);
    ring->setPosition(markerPos);
    room_->addChild(ring, 10);
    const float wait = 1.f + 2.f * eng::Random::float01();
    ring->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::DelayTime::create(wait),
        eng::JumpBy::create(1.f, {0, 0}, 10.f, 1),
    })));
    const eng::Vec2 ringCentre{ring->getContentSize().width / 2, ring->getContentSize().height / 2};
    eng::Sprite* spinner = eng::Sprite::create(kMarkerSpinnerPicture);
    spinner->setPosition(ringCentre);
    ring->addChild(spinner, 10);
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.f, 360.f)));
    eng::Sprite* icon = eng::Sprite::create(ItemIconPicture(area_, n));
    icon->setPosition(ringCentre);
    ring->addChild(icon, 10);
    nodes.marker = ring;

    // The price panel, beside the marker's place.
    PricePanel& p = nodes.price;
    p.panel = eng::Sprite::create(kPricePanelPicture);
    p.panel->setVisible(false);
    p.panel->setPosition(markerPos.x + it.panelDx, markerPos.y);
    room_->addChild(p.panel, 10);
    p.name = eng::Label::createWithTTF("Sofa table", kAreaFont, 15);
    p.name->enableOutline({179, 75, 34, 255}, 2);
    p.name->setPosition(100, 53);
    p.panel->addChild(p.name, 10);
    p.icon = eng::Sprite::create(ItemIconPicture(area_, n));
    p.icon->setPosition(28, 41);
    p.panel->addChild(p.icon, 10);
    p.price = eng::Label::createWithTTF("x500", kAreaFont, 20);
    p.price->setTextColor(kHeaderBrown);
    p.price->setPosition(110, 23);
    p.panel->addChild(p.price, 10);
}

// --- the design chooser's nodes and the video overlay --------------------------------------

void AreaScreen::BuildVariantPanel() {
    VariantPanel& v = variant_;
    v.holder = eng::Node::create();
    v.holder->setPosition(FitPos(568, 320));
    v.holder->setScale(Fx(), Fy());
    addChild(v.holder, 0);
    const float y = FitPos(0, -255).y;
    boxY_ = y;
    auto add = [&](const std::string& pic, float x, bool visible) {
        eng::Sprite* s = eng::Sprite::create(pic);
        s->setPosition(x, y);
        s->setVisible(visible);
        v.holder->addChild(s, 0);
        return s;
    };
    v.confirm = add(kConfirmPicture, FitPos(250, 0).x, true);
    v.cancel = add(kCancelPicture, FitPos(-250, 0).x, true);
    v.video = add(kVideoPicture, FitPos(250, 0).x, false);
    v.selection = add(kBoxHighlightPicture, 0, false);
    v.badge = add(kVideoBadgePicture, 0, false);
    const float xs[3] = {-115, 0, 115};
    for (size_t k = 0; k < 3; ++k) v.frames[k] = add(kBoxPicture, xs[k], true);
    for (size_t k = 0; k < 3; ++k) v.thumbs[k] = add(kBoxPicture, xs[k], true);
    for (size_t k = 0; k < 3; ++k) {
        v.locks[k] = eng::Sprite::create(kDesignLockPicture);
        v.locks[k]->setScale(0.4f);
        v.locks[k]->setVisible(false);
        v.thumbs[k]->addChild(v.locks[k], 5);
    }
}

void AreaScreen::BuildVideoOverlay() {
    // The full-screen dim and the spinner over everything while a video is asked for.
    video_.Attach(this, this, [this] { ItemUnLock(); });
}

// --- shared pieces ------------------------------------------------------------------------------

void AreaScreen::onKeyReleased(int keyCode) {
    Screen::onKeyReleased(keyCode);
}

void AreaScreen::PlayTap() {
    if (area_.tapSound) Kit::PlayOnce(kTapSound);
}

void AreaScreen::AreaPress(std::initializer_list<eng::Node*> pictures, float down, float up,
                           std::function<void()> action, bool sound) {
    AreaPress(std::vector<eng::Node*>(pictures), down, up, std::move(action), sound);
}

void AreaScreen::AreaPress(const std::vector<eng::Node*>& pictures, float down, float up,
                           std::function<void()> action, bool sound) {
    if (sound) PlayTap();
    Touch_Disable();
    bool carried = false;
    for (eng::Node* pic : pictures) {
        if (!pic) continue;
        std::vector<eng::ActionPtr> steps{
            Kit::PressTo(pic, {Fx() * down, Fy() * down}, {Fx() * up, Fy() * up})};
        if (!carried) {
            steps.push_back(eng::CallFunc::create([action] {
                if (action) action();
            }));
            carried = true;
        }
        pic->runAction(eng::Sequence::create(steps));
    }
    if (!carried && action) action();
}

bool AreaScreen::Hit(const eng::Node* node, eng::Vec2 p) {
    return node && node->getBoundingBox().containsPoint(p);
}

eng::Sprite* AreaScreen::AddHubSprite(const std::string& picture, eng::Vec2 design, int z,
                                      float scale) {
    eng::Sprite* s = eng::Sprite::create(picture);
    s->setPosition(FitPos(design));
    s->setScale(Fx() * scale, Fy() * scale);
    addChild(s, z);
    return s;
}

void AreaScreen::SlideTo(eng::Node* node, eng::Vec2 target) {
    if (!node) return;
    node->runAction(eng::EaseBackOut::create(eng::MoveTo::create(0.5f, target)));
}
