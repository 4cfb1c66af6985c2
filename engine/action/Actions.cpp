/*
 * Changes one property of a node each: position, scale, rotation, opacity, colour, picture or
 * percentage. Where the start value comes from the node, startWithTarget() reads it, so it
 * reflects the moment the action starts and not when it was made. update(t) then works out the
 * value from the start and t instead of adding small steps, so the end state does not depend on
 * the frame rate. The relative moves and jumps also track what they applied last, to leave room
 * for other movement.
 */
#include "engine/action/Actions.h"

#include <cmath>

#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"

namespace eng {

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Rounds to the nearest whole number and clamps the result, not the ends, so b may lie outside a
// byte: from 200 to 300 gives 250 halfway and 255 at the end.
uint8_t lerpByte(int a, int b, float t) {
    float v = static_cast<float>(a) + static_cast<float>(b - a) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

void MoveTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getPosition();
}
void MoveTo::update(float t) {
    target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

// A relative move goes from where the node is: alone it lands exactly on start + offset; when
// something else moves the node meanwhile (a slide of its bar while it sways) it carries that
// movement along, so the two stack.
namespace {
Vec2 StackedMove(Node* target, Vec2& from, Vec2& last, Vec2& applied, Vec2 offset) {
    const Vec2 now = target->getPosition();
    // The node is not where this action last put it, so something else moved it. With from at 0
    // and 10 applied, a node found at 15 gives a new from of 5, and the next offset of 20 puts it
    // at 25.
    if (now.x != last.x || now.y != last.y) from = now - applied;
    const Vec2 to = from + offset;
    target->setPosition(to);
    last = to;
    applied = offset;
    return to;
}
}  // namespace

void MoveBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    // With last_ at the current position and nothing applied, the first update sees no outside
    // movement, also when the action is run again.
    from_ = last_ = t->getPosition();
    applied_ = {0, 0};
}
void MoveBy::update(float t) {
    StackedMove(target_, from_, last_, applied_, by_ * t);
}

void JumpBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = last_ = t->getPosition();
    applied_ = {0, 0};
}
void JumpBy::update(float t) {
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    if (t >= 1.f) frac = 0.f;
    // A parabola that is 0 at both ends of a hop and height_ in its middle: with two jumps, t =
    // 0.25 gives frac 0.5 and the full height.
    float y = height_ * 4.f * frac * (1.f - frac);
    StackedMove(target_, from_, last_, applied_, {by_.x * t, by_.y * t + y});
}

void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    // Worked out at each start from the node's position, so the jump ends at to_ wherever it
    // begins.
    by_ = to_ - t->getPosition();
}

void ScaleTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}

void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    // Needs the scales the base has just recorded. Each run multiplies the current scale, so a
    // factor of 2 repeated twice from 1 ends at 4.
    toX_ = fromX_ * byX_;
    toY_ = fromY_ * byY_;
}

void RotateTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    // Drops whole turns but keeps the sign: 730 becomes 10 and -370 becomes -10.
    from_ = std::fmod(t->getRotation(), 360.f);
    delta_ = to_ - from_;
    // Take the short way round.
    if (delta_ > 180.f) delta_ -= 360.f;
    // From 350 to 10 the difference of -340 becomes 20, so the node ends at 370, which shows the
    // same angle as 10.
    if (delta_ < -180.f) delta_ += 360.f;
}
void RotateTo::update(float t) {
    target_->setRotation(from_ + delta_ * t);
}

void RotateBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getRotation();
}
void RotateBy::update(float t) {
    // The angle is not reduced, so a by_ beyond 360 makes full turns.
    target_->setRotation(from_ + by_ * t);
}

void TurnY::update(float t) {
    target_->setRotationY(start_ + delta_ * t);
}

void FadeTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    target_->setOpacity(lerpByte(from_, to_, t));
}

void TintTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getColor();
}
void TintTo::update(float t) {
    target_->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

void TintBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getColor();
}
void TintBy::update(float t) {
    target_->setColor({lerpByte(from_.r, from_.r + dr_, t), lerpByte(from_.g, from_.g + dg_, t),
                       lerpByte(from_.b, from_.b + db_, t)});
}

void FlipX::execute() {
    // The cast is valid only for a sprite; on other kinds of node the action does nothing.
    if (target_->kind() == Node::Kind::Sprite) static_cast<Sprite*>(target_)->setFlippedX(flip_);
}

void FlipY::execute() {
    if (target_->kind() == Node::Kind::Sprite) static_cast<Sprite*>(target_)->setFlippedY(flip_);
}

void Animate::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    // No frame has index -1, so the first update sets a picture even if that is frame 0.
    shown_ = -1;
    if (t->kind() == Node::Kind::Sprite) original_ = static_cast<Sprite*>(t)->getPicture();
}

void Animate::update(float t) {
    if (target_->kind() != Node::Kind::Sprite || anim_.frames.empty()) return;
    auto* sprite = static_cast<Sprite*>(target_);
    // Tested before the frame is chosen, so at the end the sprite goes straight back to the
    // picture it had at the start.
    if (t >= 1.f && anim_.restoreOriginalFrame) {
        sprite->setPicture(original_);
        return;
    }
    int n = static_cast<int>(anim_.frames.size());
    // With four frames, t = 0.5 gives index 2, while t = 1 would give 4 and is held at 3.
    int idx = std::min(n - 1, static_cast<int>(t * static_cast<float>(n)));
    if (idx != shown_) {
        shown_ = idx;
        sprite->setPicture(anim_.frames[static_cast<size_t>(idx)]);
    }
}

void ProgressFromTo::update(float t) {
    if (target_->kind() == Node::Kind::ProgressBar)
        static_cast<ProgressBar*>(target_)->setPercentage(lerp(from_, to_, t));
}

void ProgressTo::startWithTarget(Node* t) {
    ProgressFromTo::startWithTarget(t);
    // Replaces from_ after the base start, so the bar moves on from the percentage it shows now.
    if (t->kind() == Node::Kind::ProgressBar) from_ = static_cast<ProgressBar*>(t)->getPercentage();
}

}  // namespace eng
