/*
 * Turns touches into selection and activation of menu items. A touch that begins on an item
 * selects it, moving shifts the selection to whatever item lies under the finger, and lifting
 * activates the item if the finger is still on it. All of this rests on selected_, a plain pointer
 * that the later handlers check against the children before using it. Image items answer the
 * selection calls by swapping their picture.
 */
#include "engine/core/Menu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Sprite.h"
#include "engine/run/Director.h"

namespace eng {

bool MenuItemImage::init(const std::string& normal, const std::string& selectedPic, Callback cb) {
    setAnchorPoint({0.5f, 0.5f});
    normalPicture_ = normal;
    selectedPicture_ = selectedPic;
    callback_ = std::move(cb);
    image_ = Sprite::create(normal);
    image_->setAnchorPoint({0, 0});
    addChild(image_);
    // The item's opacity and colour are its picture's: a half-clear item draws half clear.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setContentSize(image_->getContentSize());
    return true;
}

// Disabled wins over selected, and a state without a picture of its own falls through to the next,
// ending at the normal one.
const std::string& MenuItemImage::currentPicture() const {
    if (!enabled_ && !disabledPicture_.empty()) return disabledPicture_;
    if (selected_ && !selectedPicture_.empty()) return selectedPicture_;
    return normalPicture_;
}

void MenuItemImage::refresh() {
    if (image_->getPicture() != currentPicture()) image_->setPicture(currentPicture());
}

void MenuItemImage::setNormalImage(const std::string& picture) {
    normalPicture_ = picture;
    refresh();
    setContentSize(image_->getContentSize());
}

void MenuItemImage::selected() {
    MenuItem::selected();
    refresh();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    refresh();
}

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
    Menu* m = create();
    for (MenuItem* i : items)
        if (i) m->addChild(i);
    return m;
}

bool Menu::init() {
    setContentSize(Director::instance().getVisibleSize());
    listener_ = TouchListener::create();
    listener_->swallowTouches = true;
    listener_->onTouchBegan = [this](Touch& t) {
        // Returning false leaves the touch unclaimed, so a menu with no item under the finger does
        // not swallow it.
        if (!enabled_ || !isVisibleInTree()) return false;
        selected_ = itemAt(t.getLocation());
        if (!selected_) return false;
        selected_->selected();
        return true;
    };
    listener_->onTouchMoved = [this](Touch& t) {
        dropGoneSelection();
        MenuItem* now = itemAt(t.getLocation());
        if (now == selected_) return;
        if (selected_) selected_->unselected();
        selected_ = now;
        if (selected_) selected_->selected();
    };
    listener_->onTouchEnded = [this](Touch& t) {
        dropGoneSelection();
        MenuItem* item = selected_;
        // Cleared before the callback runs, so activate() finds the menu with no selection left
        // over, whatever it does to the items.
        selected_ = nullptr;
        if (!item) return;
        item->unselected();
        if (itemAt(t.getLocation()) == item) {
            retain();  // the callback may remove the menu
            // The item is held as well, since the callback may remove it alone. The menu's own
            // release comes last, so nothing here touches the menu after that.
            item->retain();
            item->activate();
            item->release();
            release();
        }
    };
    listener_->onTouchCancelled = [this](Touch&) {
        dropGoneSelection();
        if (selected_) selected_->unselected();
        selected_ = nullptr;
    };
    addEventListener(listener_);
    return true;
}

void Menu::dropGoneSelection() {
    // An item removed while it was held down is forgotten (compared by address only).
    const auto& kids = getChildren();
    // The pointer is never followed here, because a removed item may already be destroyed.
    if (selected_ && std::find(kids.begin(), kids.end(), selected_) == kids.end())
        selected_ = nullptr;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    if (!enabled_ || !isVisibleInTree()) return nullptr;
    auto kids = sortedChildren();
    // Walks the sorted children backwards, so of two overlapping items the one later in the order
    // gets the touch.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Node* n = *it;
        if (n->kind() != Kind::MenuItem) continue;
        auto* item = static_cast<MenuItem*>(n);
        if (!item->isEnabled() || !item->isVisible()) continue;
        Affine t = item->nodeToWorldTransform();
        // A determinant near 0 means the transform cannot be inverted, which convertToNodeSpace
        // needs to bring the touch into the item's own space.
        if (std::fabs(t.a * t.d - t.b * t.c) < 1e-9f) continue;  // scaled to nothing
        Vec2 local = item->convertToNodeSpace(world);
        const Size& s = item->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) return item;
    }
    return nullptr;
}

}  // namespace eng
