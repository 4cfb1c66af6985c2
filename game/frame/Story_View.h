// Story_View: the story scene of the very first start. The privacy popup's agree button replaces
// the title scene with Story_View::createScene(). Two characters slide in and hold a dialogue of
// six lines in speech bubbles, each typed letter by letter (one character every 0.05 s); the skip
// button moves on one line at a time. After the sixth line both characters leave and area 1
// opens through a 0.5 s fade. Nothing is stored.
//
// Timeline without a tap: line 1 types from 3.3 s; each later line starts 1.8 s after the one
// before ended; 2.0 s after line 6 ended the scene fades to area 1.
//
// The skip stops the typing where it is and also any line change still under way, so only one
// line types at a time and it types into its fully grown bubble. The scene is left once, however
// the skip and the natural end meet.
#pragma once

#include <array>
#include <string>

#include "engine/core/Label.h"
#include "game/frame/Screen.h"

class Story_View : public Screen {
  public:
    TILECOVE_SCREEN(Story_View)
    Story_View();

    // The six lines; character 1 speaks the odd ones (bubble 1, label 1), character 2 the even
    // ones (bubble 2, label 2).
    static const std::array<std::string, 6> kLines;
    static constexpr float kTypeInterval = 0.05f;

    // The typing ticks of label 1 and label 2, every 0.05 s while their label types.
    void Type_Char();
    void Type_Char2();
    // The skip step, run at the end of the skip button's press.
    void AnimationMethod();

    // The skip button's hit test on the touch's end point (screen space).
    void onTouchesEnded(eng::Touch& touch) override;

    // State, for tests and the debug overlay.
    int storyStep() const { return storyStep_; }
    int letterIndex() const { return letterIndex_; }
    bool isLeaving() const { return leaving_; }
    // True while the typing tick of label 1 or 2 runs.
    bool isTyping(int speaker) const;
    eng::Sprite* skipButton() const { return skip_; }
    eng::Sprite* character(int n) const { return n == 1 ? char1_ : char2_; }
    eng::Sprite* bubble(int n) const { return n == 1 ? bubble1_ : bubble2_; }
    eng::Label* label(int n) const { return n == 1 ? label1_ : label2_; }

    // Action tags of the two typing ticks (on the screen).
    static constexpr int kTypeTag1 = 11081;
    static constexpr int kTypeTag2 = 11082;

  protected:
    bool build() override;

  private:
    enum class Timing { Normal, Skip };
    void TypeTick(int speaker);
    void StartTyping(int speaker);
    void StopTyping(int speaker);
    void LineChange(int line, Timing timing);
    void StoryEnd(Timing timing);
    void StopLineChange();
    // True while a label shows none of its letters (a line not typed yet).
    static bool NoLetterShown(const eng::Label* l);
    void LeaveToArea();
    // Runs `fn` after `delay` seconds as part of the current line change (at once for 0).
    void LineChangeStep(float delay, std::function<void()> fn);

    int letterIndex_ = 0;
    int storyStep_ = 1;
    bool leaving_ = false;
    eng::Node* contentNode_ = nullptr;
    eng::Sprite* backdrop_ = nullptr;
    eng::Sprite* skip_ = nullptr;
    eng::Sprite* char1_ = nullptr;
    eng::Sprite* bubble1_ = nullptr;
    eng::Label* label1_ = nullptr;
    eng::Sprite* char2_ = nullptr;
    eng::Sprite* bubble2_ = nullptr;
    eng::Label* label2_ = nullptr;
};
