#include "game/frame/Story_View.h"

#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/run/Director.h"
#include "engine/services/Audio.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/PopupKit.h"
#include "game/frame/Router.h"

namespace {

constexpr const char* kFont = "BubbleboddyNeue-Bold Trial.ttf";
constexpr eng::Color3B kInk{179, 75, 34};
// Actions of the line change under way (on the screen and on both bubbles): a skip stops them.
constexpr int kLineChangeTag = 1108;

std::shared_ptr<eng::Action> Tagged(std::shared_ptr<eng::Action> a) {
    a->setTag(kLineChangeTag);
    return a;
}

void StopTagged(eng::Node* node) {
    while (node->getActionByTag(kLineChangeTag)) node->stopActionByTag(kLineChangeTag);
}

}  // namespace

// The missing spaces after some commas and full stops are part of the lines (and of their
// typing time).
const std::array<std::string, 6> Story_View::kLines = {
    "Phew, this place looks quite messy. \nWe have a lot of work to do!",
    "Don't worry,with our skills and your help,we can give this underwater bedroom a new look.",
    "There are many broken structures & furniture.Don't know where to start!",
    "By solving puzzles and matching tiles,we can transform the place into a beautiful paradise.",
    "Absolutely! Let's start with the floor repair first.",
    "Yes! Let's get started.",
};

Story_View::Story_View() : Screen(ScreenStyle::Full()) {}

bool Story_View::build() {
    const float fx = FitScaleX();
    const float fy = FitScaleY();

    backdrop_ = AddSprite(this, "Story_BG.png", FitPos(568, 320));
    // The scale at which the picture covers the window (the fit scale in the design's shape).
    CoverVisibleArea(backdrop_, Cover::Fill);
    const float bx = backdrop_->getScaleX(), by = backdrop_->getScaleY();
    backdrop_->setScale(1.5f * bx, 1.5f * by);

    // The screen's content node; nothing hangs on it, and touches are kept in the screen's own
    // space.
    contentNode_ = eng::Node::create();
    contentNode_->setPosition(FitPos(568, 320));
    contentNode_->setScale(fx, fy);
    addChild(contentNode_);

    skip_ = AddSprite(this, "Story_Skip.png", FitPos(1077, 602));
    skip_->setName("Story_Skip");
    skip_->setScale(0);

    auto makeLabel = [](const std::string& text, float size, eng::Size box) {
        eng::Label* l = eng::Label::createWithTTF(text, kFont, size, box, eng::TextHAlign::Left,
                                                  eng::TextVAlign::Center);
        l->setTextColor({kInk.r, kInk.g, kInk.b, 255});
        l->setAllLettersOpacity(0);  // the typing shows the letters one by one
        return l;
    };

    char1_ = AddSprite(this, "Story_Char_1_1.png", FitPos(120, -46));
    char1_->setPositionX(char1_->getPositionX() - 600);
    char1_->setAnchorPoint({0.5f, 0.f});
    char1_->setScale(fx, fy);
    bubble1_ = AddSprite(char1_, "Story_Popup_1.png", {259, 314});
    bubble1_->setAnchorPoint({0.1f, 0.f});
    bubble1_->setScale(0);
    label1_ = makeLabel(kLines[0], 27, {540, 70});
    label1_->setPosition(303, 96);
    bubble1_->addChild(label1_);

    char2_ = AddSprite(this, "Story_Char_2_1.png", FitPos(1030, -20));
    char2_->setPositionX(char2_->getPositionX() + 600);
    char2_->setAnchorPoint({0.5f, 0.f});
    char2_->setScale(fx, fy);
    bubble2_ = AddSprite(char2_, "Story_Popup_2.png", {53, 289});
    bubble2_->setAnchorPoint({0.9f, 0.f});
    bubble2_->setScale(0);
    label2_ = makeLabel(kLines[1], 25, {550, 75});
    label2_->setPosition(301, 95);
    bubble2_->addChild(label2_);

    // The opening.
    backdrop_->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.2f), eng::ScaleTo::create(2.0f, bx, by)}));
    char1_->runAction(
        eng::Sequence::create({eng::DelayTime::create(2.3f),
                               eng::EaseBackOut::create(eng::MoveBy::create(0.5f, {600, 0}))}));
    char2_->runAction(
        eng::Sequence::create({eng::DelayTime::create(2.3f),
                               eng::EaseBackOut::create(eng::MoveBy::create(0.5f, {-600, 0}))}));
    runAction(eng::Sequence::create({eng::DelayTime::create(2.3f), eng::CallFunc::create([] {
                                         Kit::PlayOnce("move_sound.mp3");
                                     })}));
    bubble1_->runAction(eng::Sequence::create({
        eng::DelayTime::create(3.0f),
        eng::CallFunc::create([] { Kit::PlayOnce(kPopupOpenSound); }),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.3f, fx, fy)),
        eng::CallFunc::create([this] { StartTyping(1); }),
    }));
    storyStep_ = 1;
    skip_->runAction(
        eng::Sequence::create({eng::DelayTime::create(4.0f),
                               eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, fx, fy))}));
    return true;
}

// --- typing -------------------------------------------------------------------------------------

void Story_View::StartTyping(int speaker) {
    // One line types at a time: the other tick never shares the letter index.
    StopTyping(1);
    StopTyping(2);
    if (speaker == 1) {
        char1_->setPicture("Story_Char_1_2.png");
        char2_->setPicture("Story_Char_2_1.png");
    } else {
        char1_->setPicture("Story_Char_1_1.png");
        char2_->setPicture("Story_Char_2_2.png");
    }
    letterIndex_ = 0;
    // A repeated action rather than a timer: it keeps the 0.05 s rhythm from the very frame the
    // bubble has grown in, so each line starts exactly 1.8 s after the one before ended.
    auto tick = eng::RepeatForever::create(eng::Sequence::create({
        eng::DelayTime::create(kTypeInterval),
        eng::CallFunc::create([this, speaker] {
            if (speaker == 1)
                Type_Char();
            else
                Type_Char2();
        }),
    }));
    tick->setTag(speaker == 1 ? kTypeTag1 : kTypeTag2);
    runAction(tick);
}

void Story_View::StopTyping(int speaker) {
    const int tag = speaker == 1 ? kTypeTag1 : kTypeTag2;
    while (getActionByTag(tag)) stopActionByTag(tag);
}

bool Story_View::isTyping(int speaker) const {
    return getActionByTag(speaker == 1 ? kTypeTag1 : kTypeTag2) != nullptr;
}

void Story_View::Type_Char() {
    TypeTick(1);
}
void Story_View::Type_Char2() {
    TypeTick(2);
}

void Story_View::TypeTick(int speaker) {
    eng::Label* l = label(speaker);
    if (letterIndex_ >= 0 && static_cast<size_t>(letterIndex_) < l->letterCount()) {
        const size_t i = static_cast<size_t>(letterIndex_);
        l->setLetterColor(i, kInk);
        l->setLetterOpacity(i, 255);
        ++letterIndex_;
        return;
    }
    // The line has ended.
    letterIndex_ = 0;
    StopTyping(speaker);
    const int oldStep = storyStep_++;
    const bool mine = speaker == 1 ? (oldStep == 1 || oldStep == 3 || oldStep == 5)
                                   : (oldStep == 2 || oldStep == 4 || oldStep == 6);
    if (!mine) return;
    if (oldStep < 6)
        LineChange(oldStep, Timing::Normal);
    else
        StoryEnd(Timing::Normal);
}

// --- line changes, the end, the skip ------------------------------------------------------------

void Story_View::LineChangeStep(float delay, std::function<void()> fn) {
    if (delay <= 0) {
        fn();
        return;
    }
    runAction(Tagged(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create(std::move(fn))})));
}

void Story_View::LineChange(int line, Timing timing) {
    const bool skip = timing == Timing::Skip;
    const float closeAt = skip ? 0.f : 1.0f;
    const float openAt = skip ? 0.5f : 1.5f;
    const float shrinkAt = skip ? 0.f : 1.0f;
    const float growAt = skip ? 0.5f : 1.5f;
    const int next = line + 1;
    const int nextSpeaker = next % 2 == 1 ? 1 : 2;
    eng::Sprite* from = bubble(line % 2 == 1 ? 1 : 2);
    eng::Sprite* to = bubble(nextSpeaker);
    eng::Label* nextLabel = label(nextSpeaker);

    LineChangeStep(closeAt, [] { Kit::PlayOnce(kPopupCloseSound); });
    LineChangeStep(openAt, [] { Kit::PlayOnce(kPopupOpenSound); });
    if (next >= 3) nextLabel->setString(kLines[static_cast<size_t>(next - 1)]);
    nextLabel->setAllLettersOpacity(0);
    from->runAction(Tagged(eng::Sequence::create({
        eng::DelayTime::create(shrinkAt),
        eng::EaseBackIn::create(eng::ScaleTo::create(0.2f, 0.f)),
    })));
    to->runAction(Tagged(eng::Sequence::create({
        eng::DelayTime::create(growAt),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.3f, FitScaleX(), FitScaleY())),
        eng::CallFunc::create([this, nextSpeaker] { StartTyping(nextSpeaker); }),
    })));
}

void Story_View::StoryEnd(Timing timing) {
    const bool skip = timing == Timing::Skip;
    const float closeAt = skip ? 0.f : 1.0f;
    const float openAt = skip ? 0.5f : 1.5f;
    const float char1At = skip ? 0.f : 1.5f;
    const float char2At = skip ? 0.5f : 1.5f;
    // The end is not a line change: nothing stops it but the leaving.
    auto after = [this](float delay, std::function<void()> fn) {
        runAction(
            eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create(fn)}));
    };
    after(closeAt, [] { Kit::PlayOnce(kPopupCloseSound); });
    after(openAt, [] { Kit::PlayOnce(kPopupOpenSound); });
    // A skip that came while bubble 2 was still growing in for the last line finds it with no
    // letter typed: an empty bubble goes at once instead of standing there for a second.
    const float bubble2At = skip && NoLetterShown(label2_) ? 0.f : 1.0f;
    bubble2_->runAction(eng::Sequence::create({
        eng::DelayTime::create(bubble2At),
        eng::EaseBackIn::create(eng::ScaleTo::create(0.2f, 0.f)),
    }));
    // A skip that cut the change from line 5 to line 6 short finds bubble 1 still up, showing
    // line 5: it goes as the characters start to leave.
    if (bubble1_->getScaleX() > 0.f) {
        bubble1_->runAction(eng::Sequence::create({
            eng::DelayTime::create(closeAt),
            eng::EaseBackIn::create(eng::ScaleTo::create(0.2f, 0.f)),
        }));
    }
    char1_->runAction(eng::Sequence::create({
        eng::DelayTime::create(char1At),
        eng::EaseBackIn::create(eng::MoveBy::create(0.5f, {-500, 0})),
    }));
    char2_->runAction(eng::Sequence::create({
        eng::DelayTime::create(char2At),
        eng::EaseBackIn::create(eng::MoveBy::create(0.5f, {500, 0})),
        eng::CallFunc::create([this] { LeaveToArea(); }),
    }));
}

bool Story_View::NoLetterShown(const eng::Label* l) {
    for (size_t i = 0; i < l->letterCount(); ++i)
        if (l->getLetterOpacity(i) > 0) return false;
    return true;
}

void Story_View::StopLineChange() {
    StopTagged(this);
    StopTagged(bubble1_);
    StopTagged(bubble2_);
}

void Story_View::LeaveToArea() {
    // The natural end and a skip can both get here; the scene is left once.
    if (leaving_) return;
    leaving_ = true;
    Router::Go(Destination::Area, 1, 0.5f);
}

void Story_View::onTouchesEnded(eng::Touch& touch) {
    Screen::onTouchesEnded(touch);
    const eng::Vec2 p = convertToNodeSpace(touch.getLocation());
    // Before 4.0 s the button has scale 0 and its box shrinks to a point: no hit.
    if (skip_->getScaleX() <= 0.f || skip_->getScaleY() <= 0.f) return;
    if (!skip_->getBoundingBox().containsPoint(p)) return;

    Kit::PlayOnce(kTapSound);
    HoldInputFor(1.0f, kTouchEnableKey);
    skip_->runAction(eng::Sequence::create(
        {Kit::Pulse(skip_), eng::CallFunc::create([this] { AnimationMethod(); })}));
}

void Story_View::AnimationMethod() {
    // The letters already shown stay shown.
    StopTyping(1);
    StopTyping(2);
    // A line change still under way (a line that ended just before the skip) would start its
    // own typing later, on top of the one the skip starts.
    StopLineChange();
    const int oldStep = storyStep_++;
    if (oldStep >= 1 && oldStep <= 5)
        LineChange(oldStep, Timing::Skip);
    else if (oldStep == 6)
        StoryEnd(Timing::Skip);
    else if (oldStep == 7)
        LeaveToArea();
}
