// The motions and sounds every screen and popup shares, made once: the entrance pop, the press
// pulse, the wobble and the swell, each relative to the node's resting scale, and the one-shot
// sound. The skeleton (Screen) builds its press animation and closes from these.
//
//   button->runAction(Kit::Pulse(button));                 // 0.9 of its size and back
//   rate_->runAction(Kit::Wobble(rate_));                  // the settings buttons' feedback
//   coin->setScale(0);  coin->runAction(Kit::PopIn(1.0f, 0.2f));
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/Actions.h"
#include "engine/core/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace Kit {

// Plays an effect once: no loop, normal pitch, centred, full gain.
void PlayOnce(const char* sound);
void PlayOnce(const std::string& sound);
// The same from an action: a step of a sequence that plays `sound` once.
std::shared_ptr<eng::Action> PlayStep(const char* sound);

// The resting scale of a node: its scale, or while a motion of the kit runs on it, the scale that
// motion returns it to. Every press, wobble and swell below is made about it, so a second tap
// during a motion ends at the same resting scale instead of freezing a squashed one.
eng::Vec2 RestScale(const eng::Node* node);
// The press pulse: to `down` times the node's resting scale in `step` s, then back in `step` s.
std::shared_ptr<eng::Action> Pulse(const eng::Node* node, float down = 0.9f, float step = 0.1f);
// A press between two given scales: to `down` in `step` s, then to `up`, where the node rests
// (the area's home button rests at 0.6 and presses to 0.5).
std::shared_ptr<eng::Action> PressTo(const eng::Node* node, eng::Vec2 down, eng::Vec2 up,
                                     float step = 0.1f);
// The wobble: (0.9, 1), (1, 0.9), then (1, 1) times the node's resting scale, `step` s each.
std::shared_ptr<eng::Action> Wobble(const eng::Node* node, float step = 0.1f);
// The wobble about a given resting scale: for a picture that lands at `rest` as it wobbles (an
// item dropping into the room, a design shown in it).
std::shared_ptr<eng::Action> WobbleAt(eng::Vec2 rest, float step = 0.1f);
// The wobble at 0.1 s a step, then again at 0.05 s (the rate and leave buttons).
std::shared_ptr<eng::Action> DoubleWobble(const eng::Node* node);
// The swell-out: to `swell` times the resting scale in `grow` s, then to nothing in `shrink` s.
std::shared_ptr<eng::Action> SwellOut(const eng::Node* node, float swell, float grow, float shrink);
// The entrance pop: after `delay`, from wherever the scale is (usually 0) to `to` with an
// ease-back-out over `seconds`.
std::shared_ptr<eng::Action> PopIn(float delay, float seconds, eng::Vec2 to = {1, 1});
// A button's bounce once it has popped in: ease-back-out to 1.2 of `base` in 0.1 s, then to
// `base` in 0.1 s.
std::shared_ptr<eng::Action> Bounce(float base = 1.0f);

// A short notice that rises 100 units from `pos` of `parent` while it grows from half to full
// size, then goes ("Not Enough Coin" over a popup's pay button).
void RiseAndGo(eng::Node* parent, const std::string& text, const char* font, eng::Color4B outline,
               eng::Vec2 pos);

// A sequence of steps, and an animation over the named frames at `delay` s a frame.
std::shared_ptr<eng::Action> Seq(std::vector<std::shared_ptr<eng::Action>> steps);
eng::Animation Frames(std::initializer_list<const char*> pictures, float delay);

// The event buttons' idle motions, alike on area 1 and on the event bar of areas 2 and 3: the
// wheel's spin-up-and-rest loop, the blink of the wheel's lights, and the ladders' pieces
// swaying on the spot (four small moves and a jump; the hop adds a tilted jump and straightens).
std::shared_ptr<eng::Action> WheelSpinLoop();
std::shared_ptr<eng::Action> WheelLightsLoop();
// The blink of the box ladder's and the claim ladder's second pictures: a second's rest, then
// two frames.
std::shared_ptr<eng::Action> BoxBlinkLoop();
std::shared_ptr<eng::Action> ClaimBlinkLoop();
std::vector<std::shared_ptr<eng::Action>> SwayAndJump();
std::vector<std::shared_ptr<eng::Action>> SwayJumpAndHop();

// An event button's pictures and its caption, shown or hidden together.
void ShowStack(std::span<eng::Sprite* const> pictures, eng::Node* caption, bool on);

// A gift box opens: its open picture with a sound and a small bump, and a shine over it in
// `parent` (the box's parent).
void OpenGiftBox(eng::Sprite* box, eng::Node* parent);

// Somewhere far off screen (9000 + 0..999 on each axis, from the cosmetic stream), where a piece
// goes that must vanish for good or wait unseen.
eng::Vec2 FarAway();

}  // namespace Kit
