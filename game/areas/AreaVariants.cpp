// The design chooser (variant panel): three boxes rise under the room, a box previews its design
// on the item, the confirm button stores it, a locked design is unlocked by a rewarded video.
#include <algorithm>
#include <string>

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "game/areas/AreaAssets.h"
#include "game/areas/AreaScreen.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/PopupKit.h"
#include "host/ObjClass.h"

// Runs the design chooser for one item at a time: ShowPanelObject opens it, touches change the
// choice, and confirm or cancel closes it. The handlers share longPressItem_, the item on show,
// and selectedVariant_, the design being previewed. The chosen design and the locks are kept in
// persisted keys, per item and per item and design. A rewarded unlock works from its own copies,
// videoItem_ and videoVariant_, so it doesn't depend on what the chooser shows by then. Designs
// count from 1 to 3, while the arrays of boxes start at 0.
int AreaScreen::StoredDesign(int item) const {
    const int v = Persist::ReadInt(Persist::Key(area().designKey, item));
    return v >= 1 && v <= 3 ? v : 1;  // StoredDesignPicture logs a value out of range
}

bool AreaScreen::DesignLocked(int item, int variant) const {
    return Persist::ReadBool(Persist::Key(area().lockKey, item, variant));
}

// Confirm and video exclude each other, so a locked design offers only the video; cancel shows in
// both cases.
void AreaScreen::ShowConfirmOrVideo(bool locked) {
    variant_.confirm->setVisible(!locked);
    variant_.video->setVisible(locked);
    variant_.cancel->setVisible(true);
}

// Needs a variant from 1 to 3 and doesn't check it: StoredDesign falls back to 1, and the other
// callers reject bad values first.
void AreaScreen::HighlightBox(int variant) {
    for (eng::Sprite* f : variant_.frames) f->setPicture(kBoxPicture);
    variant_.frames[static_cast<size_t>(variant - 1)]->setPicture(kBoxHighlightPicture);
}

void AreaScreen::ShowPanelObject(int item) {
    if (item < 1 || item > ItemCNT) return;
    // No touch until the boxes have risen and the buttons are up.
    HoldInputFor(1.0f, kTouchEnableKey);
    longPressItem_ = item;
    eng::Sprite* pic = items_[static_cast<size_t>(item)].newPic;
    pic->runAction(Kit::WobbleAt(Kit::RestScale(pic)));
    PanelOut();
    GameGlobals::isPanelOpen = true;

    // The boxes start at 0.2, 0.4 and 0.6 seconds and take 0.3 each, so the last one lands at 0.9,
    // inside the one-second hold on touches.
    float delay = 0.2f;
    for (int v = 1; v <= 3; ++v) {
        eng::Sprite* frame = variant_.frames[static_cast<size_t>(v - 1)];
        eng::Sprite* thumb = variant_.thumbs[static_cast<size_t>(v - 1)];
        frame->setPicture(kBoxPicture);
        thumb->setPicture(ItemThumbnail(area(), item, v));
        thumb->setTag(item);
        // A locked design wears a padlock in its thumbnail's lower right corner.
        if (eng::Sprite* lock = variant_.locks[static_cast<size_t>(v - 1)]) {
            const eng::Size box = thumb->getContentSize();
            lock->setPosition(box.width - 8.f, 10.f);
            lock->setVisible(DesignLocked(item, v));
        }
        for (eng::Sprite* s : {frame, thumb}) {
            // MoveBy is relative: a rise left over from an earlier opening would add to this one
            // and carry the box past boxY_.
            s->stopAllActions();
            s->setScale(1.f);
            s->setPosition(s->getPositionX(), boxY_ - 200.f);
            s->setVisible(true);
            s->runAction(eng::Sequence::create({
                eng::DelayTime::create(delay),
                eng::EaseBackOut::create(eng::MoveBy::create(0.3f, {0, 200})),
            }));
        }
        delay += 0.2f;
    }

    // Each opening starts from the stored design, so a preview that was cancelled doesn't carry
    // over.
    selectedVariant_ = StoredDesign(item);
    HighlightBox(selectedVariant_);
    const bool locked = DesignLocked(item, selectedVariant_);
    for (eng::Sprite* s : {variant_.confirm, variant_.video, variant_.cancel}) {
        s->setVisible(false);
        s->stopActionByTag(kPanelShowTag);
    }
    // The tag lets a waiting show be stopped without ending the button's other actions. One left
    // over from an earlier opening could bring up confirm on a locked design.
    auto showLater = [](eng::Sprite* s) {
        auto a = eng::Sequence::create({eng::DelayTime::create(0.8f), eng::Show::create()});
        a->setTag(kPanelShowTag);
        s->runAction(a);
    };
    showLater(locked ? variant_.video : variant_.confirm);
    showLater(variant_.cancel);
    eng::logf(eng::LogLevel::Info, "%s: the design chooser for item %d opens on design %d%s",
              area().className, item, selectedVariant_, locked ? " (locked)" : "");
}

void AreaScreen::SelectVariant(int v) {
    const int i = longPressItem_;
    if (i < 1 || i > ItemCNT || v < 1 || v > 3) return;
    eng::Sprite* pic = items_[static_cast<size_t>(i)].newPic;
    // A looping item's running animation ends here, before the preview's wobble starts and its
    // picture is set.
    if (area().item(i).looping) pic->stopAllActions();
    selectedVariant_ = v;
    for (eng::Sprite* s : {variant_.frames[static_cast<size_t>(v - 1)],
                           variant_.thumbs[static_cast<size_t>(v - 1)]}) {
        s->runAction(Kit::PressTo(s, {0.9f, 0.9f}, {1.0f, 1.0f}));
    }
    // A preview in the room; only the confirm stores it.
    pic->runAction(Kit::WobbleAt({1.f, 1.f}));
    pic->setPicture(ItemDesignPicture(area(), i, v));
    HighlightBox(v);
    // Stopped before the buttons are set, or a delayed show could reveal the one just hidden.
    for (eng::Sprite* s : {variant_.confirm, variant_.video, variant_.cancel})
        s->stopActionByTag(kPanelShowTag);
    ShowConfirmOrVideo(DesignLocked(i, v));
}

void AreaScreen::ConfirmVariant() {
    const int i = longPressItem_;
    if (i < 1 || i > ItemCNT) return;
    // A locked design can't be stored (the confirm button is hidden for it).
    if (DesignLocked(i, selectedVariant_)) return;
    variant_.confirm->runAction(Kit::WobbleAt({1.f, 1.f}));
    Persist::WriteInt(Persist::Key(area().designKey, i), selectedVariant_);
    // A new purchase goes on to GiftStep instead of closing through HidePanelObject and
    // ShowFlatIcon, so the chooser's pieces are hidden here by hand.
    if (newPurchase_) {
        for (eng::Sprite* s : variant_.frames) s->setVisible(false);
        for (eng::Sprite* s : variant_.thumbs) s->setVisible(false);
        variant_.confirm->setVisible(false);
        variant_.cancel->setVisible(false);
        ChangeTexture();
        ItemAnimation(i, selectedVariant_);
        GiftStep();
        return;
    }
    ChangeTexture();
    ItemAnimation(i, selectedVariant_);
    HidePanelObject();
    ShowFlatIcon();
}

// Writes nothing, so the stored design stays as it was before the preview.
void AreaScreen::CancelVariant() {
    variant_.cancel->runAction(Kit::WobbleAt({1.f, 1.f}));
    HidePanelObject();
    ShowFlatIcon();
}

void AreaScreen::WatchVideoForVariant() {
    // The reward goes to the design asked for now, whatever the panel shows when it arrives.
    videoItem_ = longPressItem_;
    // Both copies are made before the video is requested, so they are set however soon the reward
    // comes.
    videoVariant_ = selectedVariant_;
    video_.Replace_Video();
    variant_.video->runAction(Kit::WobbleAt({1.f, 1.f}));
}

void AreaScreen::ItemUnLock() {
    const int i = videoItem_;
    const int v = videoVariant_;
    if (i < 1 || i > ItemCNT || v < 1 || v > 3) return;
    HoldInputFor(0.5f, kTouchEnableKey);
    Persist::WriteBool(Persist::Key(area().lockKey, i, v), false);
    // The unlocked design also becomes the stored one, with no confirm needed: for item 4 and
    // design 3, lock (4, 3) turns false and item 4 stores 3. A cancel afterwards doesn't undo it.
    Persist::WriteInt(Persist::Key(area().designKey, i), v);
    eng::logf(eng::LogLevel::Info, "%s: design %d of item %d unlocked", area().className, v, i);
    // The chooser follows only if it is open on the rewarded item. A player previewing design 2
    // when design 3 arrives is moved to 3; on another item, just the stored values change.
    if (GameGlobals::isPanelOpen && longPressItem_ == i) {
        selectedVariant_ = v;
        HighlightBox(v);
        if (eng::Sprite* lock = variant_.locks[static_cast<size_t>(v - 1)]) lock->setVisible(false);
        variant_.video->setVisible(false);
        variant_.confirm->setVisible(true);
    }
    scheduleOnce([this](float) { ChangeTexture(); }, 0.5f, "ChangeTexture");
}
