// Menus of picture buttons.
//
// A menu claims and swallows a touch that lands on one of its visible, enabled items (an
// item at scale 0 or under an invisible parent is not hit); the item's callback runs when the
// touch is released over the same item.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/run/Input.h"

namespace eng {

class Sprite;

class MenuItem : public Node {
  public:
    using Callback = std::function<void(MenuItem*)>;
    Kind kind() const override { return Kind::MenuItem; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate() {
        if (enabled_ && callback_) callback_(this);
    }

  protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A button drawn from pictures: normal, selected (pressed) and disabled.
class MenuItemImage : public MenuItem {
  public:
    static MenuItemImage* create(const std::string& normal, const std::string& selectedPic = "",
                                 Callback cb = nullptr) {
        return makeNode<MenuItemImage>(normal, selectedPic, std::move(cb));
    }
    static MenuItemImage* create(const std::string& normal, Callback cb) {
        return makeNode<MenuItemImage>(normal, std::string(), std::move(cb));
    }
    bool init(const std::string& normal, const std::string& selectedPic, Callback cb);
    void setNormalImage(const std::string& picture);
    void setSelectedImage(const std::string& picture) { selectedPicture_ = picture; }
    void setDisabledImage(const std::string& picture) { disabledPicture_ = picture; }
    const std::string& getNormalImage() const { return normalPicture_; }
    // The picture shown now (normal, selected or disabled).
    const std::string& currentPicture() const;
    Sprite* getImage() const { return image_; }
    void selected() override;
    void unselected() override;

  private:
    void refresh();
    std::string normalPicture_, selectedPicture_, disabledPicture_;
    Sprite* image_ = nullptr;
};

class Menu : public Node {
  public:
    static Menu* create() { return makeNode<Menu>(); }
    static Menu* createWithItems(std::initializer_list<MenuItem*> items);
    bool init() override;
    Kind kind() const override { return Kind::Menu; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // The item that a world point hits (top-most first), or nullptr.
    MenuItem* itemAt(Vec2 world) const;

  private:
    void dropGoneSelection();
    bool enabled_ = true;
    MenuItem* selected_ = nullptr;
    std::shared_ptr<TouchListener> listener_;
};

}  // namespace eng
