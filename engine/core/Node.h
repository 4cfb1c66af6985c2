// The scene-graph node: transform, visibility, opacity, children, actions and timers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Action;
using ActionPtr = std::shared_ptr<Action>;
class Scene;
class EventListener;

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const;  // this after o
    Affine inverse() const;
    Rect applyRect(const Rect& r) const;  // axis-aligned bounds of the transformed rect
};

// Timer repeat count meaning "for ever".
inline constexpr unsigned kRepeatForever = 4294967295u;

class Node : public Ref {
  public:
    static Node* create() { return makeNode<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    // --- hierarchy -------------------------------------------------------------------
    void addChild(Node* child, int localZ = 0, int tag = -1);
    void addChild(Node* child, int localZ, const std::string& name);
    // Gives a child a new local z and puts it last among the children of that z (on top).
    void reorderChild(Node* child, int localZ);
    // Detaches the node and releases it after the current frame. With cleanup (the default)
    // its subtree's actions, timers and listeners stop for good; without, they pause and go on
    // when the node is added somewhere again (moving a node to another parent).
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeAllChildren();
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Children in drawing order (local z, then insertion order).
    std::vector<Node*> sortedChildren() const;
    Scene* getScene() const;

    // --- transform ----------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    void setContentSize(Size s) { contentSize_ = s; }
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float deg) { rotation_ = deg; }
    float getRotation() const { return rotation_; }
    // Turn about the vertical axis in degrees (drawn as a horizontal squash by cos).
    void setRotationY(float deg) { rotationY_ = deg; }
    float getRotationY() const { return rotationY_; }

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 getWorldPosition() const;  // the node's anchor point in world space
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- look ---------------------------------------------------------------------------
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    // The opacity used for drawing: own opacity, times the parents' when cascading is on.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    Color3B getDisplayedColor() const;

    // --- identity -----------------------------------------------------------------------
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    uint64_t getOrderOfArrival() const { return arrival_; }

    // --- actions ------------------------------------------------------------------------
    Action* runAction(ActionPtr action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers -------------------------------------------------------------------------
    // Calls fn every `interval` seconds (0: every frame), `count` times in all
    // (kRepeatForever: without end), the first time after `delay` + `interval`.
    // Scheduling a key that is already pending moves it to its new time.
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0.f,
                  unsigned count = kRepeatForever, float delay = 0.f);
    // Calls fn once after `delay` seconds.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame, in the order the nodes asked for it.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // --- life cycle ---------------------------------------------------------------------
    // True while the node is part of the running scene: only then do its actions, timers and
    // listeners run.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, timers and listeners of this node and its subtree.
    void cleanup();

    // Touch and key listeners owned by this node (removed with it).
    void addEventListener(std::shared_ptr<EventListener> listener);
    void removeEventListeners();

    // Drawing: the SDL backend and tests identify node kinds through this.
    enum class Kind {
        Node,
        Scene,
        Layer,
        ColorLayer,
        Sprite,
        Label,
        Menu,
        MenuItem,
        ProgressBar,
        Particles,
        ScrollView
    };
    virtual Kind kind() const { return Kind::Node; }

    // Total number of live nodes (for statistics and leak checks).
    static size_t liveCount();

    Node();

  protected:
    void detachChild(Node* child, bool doCleanup);

  private:
    Vec2 position_;
    Vec2 anchor_{0.f, 0.f};
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f, rotation_ = 0.f, rotationY_ = 0.f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    Color3B color_{255, 255, 255};
    int tag_ = -1;
    std::string name_;
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool running_ = false;
    bool updateScheduled_ = false;
    std::vector<std::shared_ptr<EventListener>> listeners_;
};

}  // namespace eng
