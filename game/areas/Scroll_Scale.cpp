#include "game/areas/Scroll_Scale.h"

#include <algorithm>
#include <cmath>

#include "engine/run/Director.h"
#include "game/frame/GameGlobals.h"

namespace {

constexpr float kDegrees = 57.29578f;
// Frames longer than this are skipped rather than integrated.
constexpr float kLongestFrame = 1.f / 55.f;
// Two fingers closer than this give no usable ratio for the zoom (the pair still drags).
constexpr float kMinFingerGap = 1.f;

eng::EventDispatcher& Dispatcher() {
    return eng::Director::instance().getEventDispatcher();
}

}  // namespace

Scroll_Scale* Scroll_Scale::create(const char*) {
    return eng::makeNode<Scroll_Scale>();
}

bool Scroll_Scale::init() {
    // Red at opacity 0: it draws nothing.
    if (!eng::ColorLayer::init({255, 0, 0, 0}, 0, 0)) return false;
    setAnchorPoint({0, 0});
    maxScale_ = 1.2f;
    minScale_ = 1.0f;
    return true;
}

void Scroll_Scale::SetPanBoundsRect(eng::Rect bounds) {
    bounds_ = bounds;
    minScale_ = 1.0f;
}

void Scroll_Scale::setScale(float s) {
    if (!(minScale_ < s)) s = minScale_;
    if (!(s < maxScale_)) s = maxScale_;
    eng::Node::setScale(s);
    setPosition(getPosition());
}

void Scroll_Scale::setPosition(eng::Vec2 p) {
    eng::Node::setPosition(p);
    const eng::Rect& b = bounds_;
    if (b.origin.x == 0 && b.origin.y == 0 && b.size.width == 0 && b.size.height == 0) return;
    const float s = getScale();
    const eng::Size cs = getContentSize();
    // Each test reads the requested coordinate; when the two limits of an axis cross, the later
    // rule of that axis wins.
    float x = p.x, y = p.y;
    if (p.x < b.origin.x * s + cs.width) x = b.origin.x * s + cs.width;
    if (p.x > (b.origin.x + b.size.width) * s) x = (b.origin.x + b.size.width) * s;
    if (p.y > (b.origin.y + b.size.height) * s) y = (b.origin.y + b.size.height) * s;
    if (p.y < b.origin.y * s + cs.height) y = b.origin.y * s + cs.height;
    eng::Node::setPosition(x, y);
}

// --- life cycle ----------------------------------------------------------------------------------

void Scroll_Scale::onEnter() {
    eng::ColorLayer::onEnter();
    scheduleUpdate();
    seenDropped_ = Dispatcher().droppedCount();
    if (!listener_ || !listener_->owner) {
        listener_ = eng::MultiTouchListener::create();
        listener_->onTouchesBegan = [this](const std::vector<eng::Touch*>& t) {
            onTouchesBegan(t);
        };
        listener_->onTouchesMoved = [this](const std::vector<eng::Touch*>& t) {
            onTouchesMoved(t);
        };
        listener_->onTouchesEnded = [this](const std::vector<eng::Touch*>& t) {
            onTouchesEnded(t);
        };
        // A cancelled touch leaves like an ended one.
        listener_->onTouchesCancelled = listener_->onTouchesEnded;
        addEventListener(listener_);
    }
}

void Scroll_Scale::onExit() {
    unscheduleAllCallbacks();
    eng::ColorLayer::onExit();
    held_.clear();
}

// --- touches -------------------------------------------------------------------------------------

bool Scroll_Scale::Gated() {
    return GameGlobals::isPanelOpen || GameGlobals::isPlayAreaOpen ||
           !GameGlobals::isPlayAreaPnlOpen;
}

void Scroll_Scale::CatchUpWithDispatcher() {
    const size_t dropped = Dispatcher().droppedCount();
    if (dropped == seenDropped_) return;
    seenDropped_ = dropped;
    held_.clear();
}

Scroll_Scale::Held* Scroll_Scale::Find(int id) {
    for (Held& h : held_)
        if (h.id == id) return &h;
    return nullptr;
}

void Scroll_Scale::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    CatchUpWithDispatcher();
    if (Gated()) return;
    for (const eng::Touch* t : touches) {
        if (Held* h = Find(t->id))
            h->location = t->location;  // a finger of that id was never seen to lift
        else
            held_.push_back({t->id, t->location});
    }
    drift_ = {0, 0};
    speed_ = 0;
}

void Scroll_Scale::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    CatchUpWithDispatcher();
    for (const eng::Touch* t : touches) {
        Held* h = Find(t->id);
        if (!h) continue;
        // Where each finger is stays known while the gates are shut, so the first move after
        // they open is measured from the finger's last place, not from before.
        h->location = t->location;
        if (Gated()) continue;
        if (held_.size() == 1)
            Pan(*t);
        else
            Pinch(*t);
    }
}

void Scroll_Scale::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    CatchUpWithDispatcher();
    // Whatever the gates say: a finger that stayed held after it lifted would turn the next
    // one-finger drag into a pinch against the place it left.
    for (const eng::Touch* t : touches) {
        held_.erase(std::remove_if(held_.begin(), held_.end(),
                                   [t](const Held& h) { return h.id == t->id; }),
                    held_.end());
    }
}

void Scroll_Scale::Pan(const eng::Touch& touch) {
    const eng::Vec2 d = touch.location - touch.previousLocation;
    setPosition(getPosition() + d);
    const float a1 = std::atan2(lastDrag_.y, lastDrag_.x) * kDegrees;
    const float a2 = std::atan2(d.y, d.x) * kDegrees;
    // A drag that keeps its direction coasts on its last step alone; one that turns by more
    // than 30 degrees a step adds the steps up.
    if (std::fabs(a1 - a2) <= 30.f) drift_ = {0, 0};
    lastDrag_ = d;
    const eng::Size cs = getContentSize();
    if (cs.width > 0 && cs.height > 0) drift_ += eng::Vec2{d.x / cs.width, d.y / cs.height};
    speed_ += 4.0 * static_cast<double>(drift_.length());
}

void Scroll_Scale::Pinch(const eng::Touch& moved) {
    // The first two fingers; the one that did not move in this event stands where it was.
    const Held& first = held_[0];
    const Held& second = held_[1];
    if (moved.id != first.id && moved.id != second.id) return;
    const Held& other = moved.id == first.id ? second : first;
    const eng::Vec2 p1 = moved.location, q1 = moved.previousLocation;
    const eng::Vec2 p2 = other.location, q2 = other.location;
    const eng::Vec2 mid = (p1 + p2) * 0.5f;
    const eng::Vec2 prevMid = (q1 + q2) * 0.5f;

    const float before = q1.distance(q2);
    const float after = p1.distance(p2);
    // Fingers that met give no ratio (0 / 0 would set the zoom to NaN's clamp): the zoom stays
    // and the pair only drags the room.
    if (before >= kMinFingerGap && std::isfinite(before) && std::isfinite(after)) {
        const float wanted = getScale() * after / before;
        if (!(wanted > 0)) return;
        const float old = getScale();
        setScale(wanted);
        GameGlobals::_scaleCommon = getScale();
        if (getScale() != old) {
            const eng::Size cs = getContentSize();
            const eng::Vec2 anchor{getAnchorPoint().x * cs.width, getAnchorPoint().y * cs.height};
            const eng::Vec2 c = convertToNodeSpace(mid) - anchor;
            setPosition(getPosition() - c * (getScale() - old));
        }
    }
    if (!(prevMid == mid)) setPosition(getPosition() + (mid - prevMid));
}

// --- coasting ------------------------------------------------------------------------------------

void Scroll_Scale::update(float dt) {
    CatchUpWithDispatcher();
    if (dt > kLongestFrame) return;
    Coast(dt);
}

void Scroll_Scale::Coast(float dt) {
    if (held_.size() == 1) {
        speed_ = speed_ * static_cast<double>(dt) * 40.0 * 0.95;
        return;
    }
    if (!held_.empty()) return;
    speed_ = std::fabs(speed_);
    if (speed_ < 1.1920929e-7) return;
    if (speed_ < 0.004) {
        speed_ = 0;
        return;
    }
    const double b = std::min(60.0 * static_cast<double>(dt), 0.99);
    speed_ = b * (speed_ - 0.025 * b * speed_);
    const eng::Size cs = getContentSize();
    const float step = static_cast<float>(2.5 * speed_);
    setPosition(getPosition() + eng::Vec2{drift_.x * cs.width * step, drift_.y * cs.height * step});
}
