/*
 * Keeps the tree of nodes and works out where and how each one appears. A parent holds one
 * reference per child, taken in addChild and given back in detachChild or the destructor, while
 * parent_ is a plain back pointer. Running state spreads down through onEnter and onExit. Actions,
 * timers and listeners are registered with the Director's services under the node's address, so
 * they must be withdrawn before the node dies. Transforms, displayed opacity and colour are
 * computed from the parents on each call; nothing is cached.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/core/Scene.h"
#include "engine/run/Director.h"
#include "engine/run/Input.h"
#include "engine/run/Scheduler.h"
#include "engine/services/Log.h"

namespace eng {

namespace {
size_t g_liveNodes = 0;
// One sequence for all nodes: whatever was added or reordered last has the highest number, which
// settles the order among equal z.
uint64_t g_arrival = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
}  // namespace

Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A node at scale 0 has determinant 0 and no inverse. The all-zero result sends every point to
    // (0, 0), so convertToNodeSpace then says nothing about where the point was.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float inv = 1.f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect Affine::applyRect(const Rect& r) const {
    // Rotation can make any corner the extreme one, so all four are mapped: a 10 by 10 square
    // turned 45 degrees gets bounds about 14.1 wide and high.
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Node::Node() : arrival_(++g_arrival) {
    ++g_liveNodes;
}

Node::~Node() {
    // Normally cleaned when removed; a subtree released with its parent is cleaned here.
    Director& d = Director::instance();
    d.getActionManager().removeAllFromTarget(this);
    d.getScheduler().unscheduleAll(this);
    if (!listeners_.empty()) d.getEventDispatcher().removeListenersOf(this);
    if (updateScheduled_) d.getScheduler().unscheduleUpdate(this);
    // A child retained elsewhere outlives this node, so its back pointer is cleared before the
    // reference from addChild is given back.
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    --g_liveNodes;
}

size_t Node::liveCount() {
    return g_liveNodes;
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child) return;
    if (child->parent_) {
        logf(LogLevel::Warning, "addChild: node already has a parent; ignored");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->arrival_ = ++g_arrival;
    // -1 means that no tag was given and leaves the child's own tag alone.
    if (tag != -1) child->tag_ = tag;
    children_.push_back(child);
    if (running_) child->onEnter();
}

void Node::reorderChild(Node* child, int localZ) {
    if (!child || child->parent_ != this) {
        logf(LogLevel::Warning, "reorderChild: not a child of this node; ignored");
        return;
    }
    child->localZ_ = localZ;
    child->arrival_ = ++g_arrival;
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZ, child->getTag());
}

// All the remove methods end here. The child leaves children_ first, so code run by onExit no
// longer finds it there, but parent_ stays set until onExit and cleanup are done. The autorelease
// gives back the reference that addChild took.
void Node::detachChild(Node* child, bool doCleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    if (child->running_) child->onExit();
    if (doCleanup) child->cleanup();
    child->parent_ = nullptr;
    // Released after the frame, so a node may remove itself from its own callback.
    child->autorelease();
}

void Node::removeFromParent(bool doCleanup) {
    if (parent_) parent_->detachChild(this, doCleanup);
}

void Node::removeChild(Node* child) {
    if (child && child->parent_ == this) detachChild(child, true);
}

void Node::removeChildByTag(int tag) {
    if (Node* c = getChildByTag(tag)) removeChild(c);
}

// Takes the last child afresh on each pass instead of iterating, since an onExit may change
// children_ meanwhile.
void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.back(), true);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Sorts a copy, so children_ keeps its insertion order. With A at z 0, B at z -1 and C at z 0,
// added in that order, the result is B, A, C.
std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> v = children_;
    std::stable_sort(v.begin(), v.end(), [](const Node* l, const Node* r) {
        if (l->localZ_ != r->localZ_) return l->localZ_ < r->localZ_;
        return l->arrival_ < r->arrival_;
    });
    return v;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->kind() == Kind::Scene ? const_cast<Scene*>(static_cast<const Scene*>(n)) : nullptr;
}

// Unlike reorderChild, this keeps the arrival number, so among siblings of the new z the node is
// placed by when it arrived.
void Node::setLocalZOrder(int z) {
    localZ_ = z;
}

Affine Node::nodeToParentTransform() const {
    float rad = rotation_ * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    float sx = scaleX_ * (rotationY_ != 0.f ? std::cos(rotationY_ * kDegToRad) : 1.f);
    float sy = scaleY_;
    // Clockwise rotation in a y-up space.
    Affine t;
    t.a = cs * sx;
    t.b = -sn * sx;
    t.c = sn * sy;
    t.d = cs * sy;
    Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Puts the anchor point, not the corner, at position_. A 100 by 50 node, unscaled and
    // unrotated, with anchor (0.5, 0.5) and position (200, 100) has its corner at (150, 75).
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Vec2 Node::getWorldPosition() const {
    return convertToWorldSpace({anchor_.x * contentSize_.width, anchor_.y * contentSize_.height});
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    // The walk up stops at the first parent that does not cascade. Opacity 128 under a cascading
    // parent displayed at 128 gives 128 * 128 / 255 = 64.
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
            static_cast<uint8_t>(color_.b * p.b / 255)};
}

Action* Node::runAction(ActionPtr action) {
    if (!action) return nullptr;
    return Director::instance().getActionManager().add(std::move(action), this);
}

void Node::stopAllActions() {
    Director::instance().getActionManager().removeAllFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::instance().getActionManager().remove(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().getActionManager().removeByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::instance().getActionManager().getByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::instance().getActionManager().count(this);
}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval,
                    unsigned count, float delay) {
    Director::instance().getScheduler().schedule(this, key, std::move(fn), interval, count, delay);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // One call with interval 0, so it comes after the delay alone.
    Director::instance().getScheduler().schedule(this, key, std::move(fn), 0.f, 1, delay);
}

void Node::unschedule(const std::string& key) {
    Director::instance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().getScheduler().unscheduleAll(this);
    unscheduleUpdate();
}

void Node::scheduleUpdate() {
    // The flag turns repeated calls into no-ops and tells the destructor whether there is an
    // update to withdraw.
    if (updateScheduled_) return;
    updateScheduled_ = true;
    Director::instance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (!updateScheduled_) return;
    updateScheduled_ = false;
    Director::instance().getScheduler().unscheduleUpdate(this);
}

void Node::onEnter() {
    // Set before the children enter, so a child added from one of their callbacks gets its onEnter
    // from addChild; it is not in the copy below.
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> kids = children_;
    // A sibling's callback may have removed a child or entered it already; both are skipped. A
    // removed one is still valid to look at because detachChild defers its release.
    for (Node* c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Cleared first, so addChild does not enter a child added during the exit.
    running_ = false;
    std::vector<Node*> kids = children_;
    for (Node* c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    removeEventListeners();
    for (Node* c : children_) c->cleanup();
}

void Node::addEventListener(std::shared_ptr<EventListener> listener) {
    if (!listener) return;
    listener->owner = this;
    listeners_.push_back(listener);
    Director::instance().getEventDispatcher().addListener(std::move(listener));
}

void Node::removeEventListeners() {
    if (listeners_.empty()) return;
    Director::instance().getEventDispatcher().removeListenersOf(this);
    // Listeners are shared and may be held elsewhere, so they must not keep pointing at this node.
    for (auto& l : listeners_) l->owner = nullptr;
    listeners_.clear();
}

}  // namespace eng
