// The concrete actions: movement, scaling, rotation, the vertical-axis turn, fading, tinting,
// visibility, flips, removal, callbacks, delays, frame animation and progress.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

// Copies the whole object through its copy constructor, so a clone takes over the settings and
// also run-time fields such as from_. T must name the class that holds the line: JumpTo repeats it
// because the version inherited from JumpBy would build a plain JumpBy and lose to_. make_shared
// constructs from outside the class, so the constructors it uses have to be public.
#define ENG_ACTION_CLONE(T)                          \
    std::shared_ptr<Action> clone() const override { \
        return std::make_shared<T>(*this);           \
    }

// Takes an absolute destination, while MoveBy takes an offset: for a node at (10, 0), MoveTo with
// (30, 0) and MoveBy with (20, 0) describe the same path.
class MoveTo : public IntervalAction {
  public:
    static std::shared_ptr<MoveTo> create(float d, Vec2 to) {
        return std::make_shared<MoveTo>(d, to);
    }
    MoveTo(float d, Vec2 to) : IntervalAction(d), to_(to) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ENG_ACTION_CLONE(MoveTo)
  protected:
    Vec2 to_, from_;
};

class MoveBy : public IntervalAction {
  public:
    static std::shared_ptr<MoveBy> create(float d, Vec2 by) {
        return std::make_shared<MoveBy>(d, by);
    }
    MoveBy(float d, Vec2 by) : IntervalAction(d), by_(by) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ENG_ACTION_CLONE(MoveBy)
  private:
    Vec2 by_, from_;
    // Subtracting applied_ from last_ gives the position without this action's share: last_ (30,
    // 5) and applied_ (10, 5) leave (20, 0). This makes it possible to keep movement that
    // something else gave the node between two updates.
    Vec2 last_, applied_;  // the position it set last, and its own offset in it
};

class JumpBy : public IntervalAction {
  public:
    static std::shared_ptr<JumpBy> create(float d, Vec2 by, float height, int jumps) {
        return std::make_shared<JumpBy>(d, by, height, jumps);
    }
    JumpBy(float d, Vec2 by, float height, int jumps)
        : IntervalAction(d), by_(by), height_(height), jumps_(jumps) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ENG_ACTION_CLONE(JumpBy)
  protected:
    Vec2 by_, from_;
    Vec2 last_, applied_;  // the position it set last, and its own offset in it
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
  public:
    static std::shared_ptr<JumpTo> create(float d, Vec2 to, float height, int jumps) {
        return std::make_shared<JumpTo>(d, to, height, jumps);
    }
    // JumpBy gets a zero offset here because the distance to to_ depends on where the node stands,
    // which is unknown until the action has a target.
    JumpTo(float d, Vec2 to, float height, int jumps) : JumpBy(d, {}, height, jumps), to_(to) {}
    void startWithTarget(Node* t) override;
    ENG_ACTION_CLONE(JumpTo)
  private:
    Vec2 to_;
};

class ScaleTo : public IntervalAction {
  public:
    // One factor serves both axes, so the node's proportions are set to 1:1; use the overload with
    // sx and sy to scale the axes apart.
    static std::shared_ptr<ScaleTo> create(float d, float s) {
        return std::make_shared<ScaleTo>(d, s, s);
    }
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy) {
        return std::make_shared<ScaleTo>(d, sx, sy);
    }
    ScaleTo(float d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ENG_ACTION_CLONE(ScaleTo)
  protected:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class ScaleBy : public ScaleTo {
  public:
    static std::shared_ptr<ScaleBy> create(float d, float s) {
        return std::make_shared<ScaleBy>(d, s, s);
    }
    static std::shared_ptr<ScaleBy> create(float d, float sx, float sy) {
        return std::make_shared<ScaleBy>(d, sx, sy);
    }
    // The factors go to ScaleTo as well, so until startWithTarget runs, toX_ and toY_ hold factors
    // and not end scales.
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* t) override;
    ENG_ACTION_CLONE(ScaleBy)
  private:
    // Kept apart from the inherited toX_ and toY_, so the factors survive when those are given end
    // scales. Relative to a scale of 2, a factor of 1.5 means an end scale of 3.
    float byX_, byY_;
};

class RotateTo : public IntervalAction {
  public:
    static std::shared_ptr<RotateTo> create(float d, float deg) {
        return std::make_shared<RotateTo>(d, deg);
    }
    RotateTo(float d, float deg) : IntervalAction(d), to_(deg) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ENG_ACTION_CLONE(RotateTo)
  private:
    float to_, from_ = 0, delta_ = 0;
};

class RotateBy : public IntervalAction {
  public:
    static std::shared_ptr<RotateBy> create(float d, float deg) {
        return std::make_shared<RotateBy>(d, deg);
    }
    RotateBy(float d, float deg) : IntervalAction(d), by_(deg) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ENG_ACTION_CLONE(RotateBy)
  private:
    // An offset in degrees, not an end angle: 90 on a node at 45 means 135, whereas RotateTo's to_
    // of 90 means 90.
    float by_, from_ = 0;
};

// A 3D turn about the vertical axis: from `startAngle` by `deltaAngle` degrees.
class TurnY : public IntervalAction {
  public:
    static std::shared_ptr<TurnY> create(float d, float startAngle, float deltaAngle) {
        return std::make_shared<TurnY>(d, startAngle, deltaAngle);
    }
    // Both ends of the turn are fixed here, and startWithTarget is not overridden to read the
    // node's current angle. A start of 90 with a delta of -90 runs from 90 to 0.
    TurnY(float d, float start, float delta) : IntervalAction(d), start_(start), delta_(delta) {}
    void update(float t) override;
    ENG_ACTION_CLONE(TurnY)
  private:
    float start_, delta_;
};

class FadeTo : public IntervalAction {
  public:
    static std::shared_ptr<FadeTo> create(float d, uint8_t to) {
        return std::make_shared<FadeTo>(d, to);
    }
    FadeTo(float d, uint8_t to) : IntervalAction(d), to_(to) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ENG_ACTION_CLONE(FadeTo)
  private:
    uint8_t to_, from_ = 255;
};

// Only a factory: create returns a plain FadeTo aimed at 255, so the result is stored as a
// shared_ptr<FadeTo>. It sets no starting opacity of its own, so a node that should appear from
// nothing has to be made clear beforehand.
struct FadeIn {
    static std::shared_ptr<FadeTo> create(float d) { return FadeTo::create(d, 255); }
};
struct FadeOut {
    static std::shared_ptr<FadeTo> create(float d) { return FadeTo::create(d, 0); }
};

class TintTo : public IntervalAction {
  public:
    static std::shared_ptr<TintTo> create(float d, uint8_t r, uint8_t g, uint8_t b) {
        return std::make_shared<TintTo>(d, Color3B{r, g, b});
    }
    TintTo(float d, Color3B to) : IntervalAction(d), to_(to) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ENG_ACTION_CLONE(TintTo)
  private:
    Color3B to_, from_;
};

class TintBy : public IntervalAction {
  public:
    static std::shared_ptr<TintBy> create(float d, int dr, int dg, int db) {
        return std::make_shared<TintBy>(d, dr, dg, db);
    }
    TintBy(float d, int dr, int dg, int db) : IntervalAction(d), dr_(dr), dg_(dg), db_(db) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ENG_ACTION_CLONE(TintBy)
  private:
    // Signed ints and not bytes, because a channel can be lowered as well as raised: -50 could not
    // be held in a uint8_t. They are changes relative to from_, not target colours.
    int dr_, dg_, db_;
    Color3B from_;
};

class DelayTime : public IntervalAction {
  public:
    static std::shared_ptr<DelayTime> create(float d) { return std::make_shared<DelayTime>(d); }
    explicit DelayTime(float d) : IntervalAction(d) {}
    // The wait comes entirely from the duration given to IntervalAction; there is nothing to
    // change on the node while it passes.
    void update(float) override {}
    ENG_ACTION_CLONE(DelayTime)
};

class Place : public InstantAction {
  public:
    static std::shared_ptr<Place> create(Vec2 p) { return std::make_shared<Place>(p); }
    explicit Place(Vec2 p) : p_(p) {}
    // Like the other instant actions that call straight into target_, this has no null check, so a
    // node must be set before execute() runs.
    void execute() override { target_->setPosition(p_); }
    ENG_ACTION_CLONE(Place)
  private:
    Vec2 p_;
};

class Show : public InstantAction {
  public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    void execute() override { target_->setVisible(true); }
    ENG_ACTION_CLONE(Show)
};

class Hide : public InstantAction {
  public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    void execute() override { target_->setVisible(false); }
    ENG_ACTION_CLONE(Hide)
};

// The outcome depends on the node's state at the moment of execution, so running it twice restores
// the first state. Show and Hide give the same result however often they run.
class ToggleVisibility : public InstantAction {
  public:
    static std::shared_ptr<ToggleVisibility> create() {
        return std::make_shared<ToggleVisibility>();
    }
    void execute() override { target_->setVisible(!target_->isVisible()); }
    ENG_ACTION_CLONE(ToggleVisibility)
};

// Mirrors a sprite horizontally (FlipX) or vertically (FlipY); no effect on other nodes.
class FlipX : public InstantAction {
  public:
    static std::shared_ptr<FlipX> create(bool flip) { return std::make_shared<FlipX>(flip); }
    explicit FlipX(bool f) : flip_(f) {}
    void execute() override;
    ENG_ACTION_CLONE(FlipX)
  private:
    bool flip_;
};

class FlipY : public InstantAction {
  public:
    static std::shared_ptr<FlipY> create(bool flip) { return std::make_shared<FlipY>(flip); }
    explicit FlipY(bool f) : flip_(f) {}
    void execute() override;
    ENG_ACTION_CLONE(FlipY)
  private:
    bool flip_;
};

// Removes the node from its parent (it is released after the frame).
class RemoveSelf : public InstantAction {
  public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }
    void execute() override { target_->removeFromParent(); }
    ENG_ACTION_CLONE(RemoveSelf)
};

// Runs a callback that takes no arguments. A clone copies the std::function with its captures:
// values are duplicated, but captured pointers and references still lead to the same objects,
// which must live until the action has run.
class CallFunc : public InstantAction {
  public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn) {
        return std::make_shared<CallFunc>(std::move(fn));
    }
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void execute() override {
        // An empty function is skipped, since calling an empty std::function throws
        // std::bad_function_call.
        if (fn_) fn_();
    }
    ENG_ACTION_CLONE(CallFunc)
  private:
    std::function<void()> fn_;
};

// Hands the target node to the callback, so one function can serve several nodes without capturing
// each of them. As in CallFunc, an empty function does nothing.
class CallFuncN : public InstantAction {
  public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn) {
        return std::make_shared<CallFuncN>(std::move(fn));
    }
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void execute() override {
        if (fn_) fn_(target_);
    }
    ENG_ACTION_CLONE(CallFuncN)
  private:
    std::function<void(Node*)> fn_;
};

// A frame animation: the sprite shows each picture for `delayPerFrame` seconds.
struct Animation {
    std::vector<std::string> frames;
    // Seconds for one picture, not for the whole run; Animate multiplies it by the number of
    // frames.
    float delayPerFrame = 0.1f;
    bool restoreOriginalFrame = false;
};

class Animate : public IntervalAction {
  public:
    static std::shared_ptr<Animate> create(const Animation& a) {
        return std::make_shared<Animate>(a);
    }
    // The duration follows from the frame list: 8 frames at 0.1 s give 0.8 s, and an empty list
    // gives 0. It is computed from the parameter a because the base class is initialised before
    // anim_ exists.
    explicit Animate(const Animation& a)
        : IntervalAction(a.delayPerFrame * static_cast<float>(a.frames.size())), anim_(a) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ENG_ACTION_CLONE(Animate)
  private:
    // A private copy, so changing or destroying the caller's Animation afterwards does not affect
    // this action.
    Animation anim_;
    std::string original_;
    // -1 is not a valid frame index, so the initial value cannot be mistaken for the first
    // picture, index 0.
    int shown_ = -1;
};

// Animates a ProgressBar's percentage.
class ProgressFromTo : public IntervalAction {
  public:
    static std::shared_ptr<ProgressFromTo> create(float d, float from, float to) {
        return std::make_shared<ProgressFromTo>(d, from, to);
    }
    ProgressFromTo(float d, float from, float to) : IntervalAction(d), from_(from), to_(to) {}
    void update(float t) override;
    ENG_ACTION_CLONE(ProgressFromTo)
  protected:
    // Protected and not private, so that ProgressTo, which is built without a start value, can
    // reach from_.
    float from_, to_;
};

class ProgressTo : public ProgressFromTo {
  public:
    static std::shared_ptr<ProgressTo> create(float d, float to) {
        return std::make_shared<ProgressTo>(d, to);
    }
    // Only the end value is known at construction, so 0 fills from_ for now. Unlike its base, this
    // class overrides startWithTarget, the first point at which a node is available.
    ProgressTo(float d, float to) : ProgressFromTo(d, 0, to) {}
    void startWithTarget(Node* t) override;
    ENG_ACTION_CLONE(ProgressTo)
};

}  // namespace eng
