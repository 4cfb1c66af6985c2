// The story cut-scene: its timeline without a tap, the typing of its six lines, the skip
// button, and the awkward moments of a skip (right after a line ended, near the natural end, a
// second tap): one line types at a time, fully, into its grown bubble, and the scene is left
// for area 1 exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "game/frame/Router.h"
#include "game/frame/Story_View.h"
#include "opener_test_support.h"

namespace {

using opener_test::OpenerTest;
using opener_test::plays;
using opener_test::timesShown;

const eng::Vec2 kSkip{1077, 602};
constexpr double kFrame = 1.0 / 60;

// The lines as the player reads them, missing spaces included.
const char* const kExpectedLines[6] = {
    "Phew, this place looks quite messy. \nWe have a lot of work to do!",
    "Don't worry,with our skills and your help,we can give this underwater bedroom a new look.",
    "There are many broken structures & furniture.Don't know where to start!",
    "By solving puzzles and matching tiles,we can transform the place into a beautiful paradise.",
    "Absolutely! Let's start with the floor repair first.",
    "Yes! Let's get started.",
};
// The story's clock starts when it opens; times are checked to within a frame and a half.
constexpr double kT0 = 0;
constexpr double kSlack = 1.5 * kFrame;
// When each line starts typing without a tap: 3.3 s, then 1.8 s after the previous line ended
// (a line of n characters types for 0.05 (n + 1) s).
const double kLineStarts[6] = {kT0 + 3.3,  kT0 + 8.4,  kT0 + 14.7,
                               kT0 + 20.1, kT0 + 26.5, kT0 + 30.95};
const double kLastLineEnd = kT0 + 32.15;
const double kLeaveAt = kT0 + 34.15;

size_t ShownLetters(const eng::Label* l) {
    size_t n = 0;
    for (size_t i = 0; i < l->letterCount(); ++i)
        if (l->getLetterOpacity(i) == 255) ++n;
    return n;
}

// One typed line as the player saw it.
struct Typed {
    int speaker = 0;
    std::string text;
    double start = 0, end = -1;
    bool full = false;  // every letter shown when its typing stopped
    std::string pose1, pose2;
};

class StoryTest : public OpenerTest {
  protected:
    void SetUp() override {
        OpenerTest::SetUp();
        d().run(Story_View::createScene());
        story = d().findOf<Story_View>();
        ASSERT_NE(story, nullptr);
    }

    // The story while it is the running scene's (null once area 1 took over).
    Story_View* Live() { return driver->sceneName() == "Story_View" ? story : nullptr; }

    void Observe() {
        if (areaAt < 0 && driver->sceneName() == "PlayArea_1") areaAt = d().now();
        Story_View* s = Live();
        if (!s) return;
        const bool t1 = s->isTyping(1);
        const bool t2 = s->isTyping(2);
        if (t1 && t2) bothTicks = true;
        const int now = t1 ? 1 : t2 ? 2 : 0;
        if (now != typing) {
            if (typing) {
                lines.back().end = d().now();
                const eng::Label* l = s->label(typing);
                lines.back().full = ShownLetters(l) == l->letterCount();
            }
            if (now) {
                Typed t;
                t.speaker = now;
                t.text = s->label(now)->getString();
                t.start = d().now();
                t.pose1 = s->character(1)->getPicture();
                t.pose2 = s->character(2)->getPicture();
                lines.push_back(t);
            }
            typing = now;
        }
        if (now && std::fabs(s->bubble(now)->getScaleX() - 1.f) > 1e-4f) shrunkWhileTyping = true;
    }
    void Step() {
        d().step();
        Observe();
    }
    void AdvanceWatching(double seconds) {
        const double until = d().now() + seconds - 1e-9;
        while (d().now() < until) Step();
    }
    void RunTo(double t) { AdvanceWatching(t - d().now()); }
    void TapSkip() {
        d().tap(kSkip);
        Observe();
    }
    // Runs until the story has left (or the time runs out), then a little longer.
    void RunToTheEnd() {
        while (areaAt < 0 && d().now() < 60) Step();
        AdvanceWatching(2.0);
    }
    // The checks every run of the story must pass, whatever was tapped.
    void ExpectSoundEnd() {
        EXPECT_FALSE(bothTicks) << "two lines typed at once";
        EXPECT_FALSE(shrunkWhileTyping) << "a line typed into a bubble that was not fully grown";
        EXPECT_EQ(timesShown(d().scenes(), "PlayArea_1"), 1);
        EXPECT_FALSE(ReplacementIgnored()) << "the story asked twice to leave";
        EXPECT_TRUE(d().missingAssets().empty());
    }

    Story_View* story = nullptr;
    std::vector<Typed> lines;
    int typing = 0;
    bool bothTicks = false;
    bool shrunkWhileTyping = false;
    double areaAt = -1;
};

TEST_F(StoryTest, UntappedRunsTheSixLinesAndOpensAreaOneOnce) {
    EXPECT_EQ(th->count("MultitouchDisable"), 1);
    EXPECT_EQ(story->storyStep(), 1);
    EXPECT_EQ(story->label(1)->getString(), kExpectedLines[0]);
    EXPECT_EQ(story->label(2)->getString(), kExpectedLines[1]);
    EXPECT_EQ(ShownLetters(story->label(1)), 0u);
    EXPECT_EQ(ShownLetters(story->label(2)), 0u);
    EXPECT_EQ(story->skipButton()->getScaleX(), 0.f);

    RunTo(kT0 + 2.27);
    EXPECT_EQ(plays("move_sound.mp3"), 0);
    RunTo(kT0 + 2.33);
    EXPECT_EQ(plays("move_sound.mp3"), 1);
    RunTo(kT0 + 4.2);
    EXPECT_FLOAT_EQ(story->skipButton()->getScaleX(), 1.f);

    RunToTheEnd();
    ASSERT_EQ(lines.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("line " + std::to_string(k + 1));
        const Typed& t = lines[static_cast<size_t>(k)];
        EXPECT_EQ(t.speaker, k % 2 == 0 ? 1 : 2);
        EXPECT_EQ(t.text, kExpectedLines[k]);
        EXPECT_NEAR(t.start, kLineStarts[k], kSlack);
        const double typingTime = 0.05 * (static_cast<double>(t.text.size()) + 1);
        EXPECT_NEAR(t.end - t.start, typingTime, kSlack);
        EXPECT_TRUE(t.full);
        // The speaker speaks, the other listens.
        EXPECT_EQ(t.pose1, t.speaker == 1 ? "Story_Char_1_2.png" : "Story_Char_1_1.png");
        EXPECT_EQ(t.pose2, t.speaker == 2 ? "Story_Char_2_2.png" : "Story_Char_2_1.png");
    }
    EXPECT_NEAR(lines.back().end, kLastLineEnd, kSlack);
    // The fade to area 1 starts 2.0 s after the last line ended.
    EXPECT_NEAR(areaAt, kLeaveAt + kFrame, kSlack);
    EXPECT_EQ(plays(kPopupOpenSound), 7);
    EXPECT_EQ(plays(kPopupCloseSound), 6);
    ExpectSoundEnd();
}

TEST_F(StoryTest, SkipButtonCannotBeHitBeforeItGrows) {
    RunTo(3.5);
    TapSkip();
    AdvanceWatching(0.5);
    EXPECT_EQ(plays(kTapSound), 0);
    EXPECT_EQ(story->storyStep(), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(typing, 1);
}

TEST_F(StoryTest, SkipWhileTypingStopsAfterThePressAndMovesOnOneLine) {
    RunTo(5.0);
    TapSkip();
    EXPECT_EQ(plays(kTapSound), 1);
    const double pressed = d().now();
    const size_t atTap = ShownLetters(story->label(1));
    // The typing goes on during the 0.2 s press, then stops where it is.
    AdvanceWatching(0.15);
    EXPECT_GT(ShownLetters(story->label(1)), atTap);
    EXPECT_EQ(story->storyStep(), 1);
    AdvanceWatching(0.1);
    const double pressEnd = pressed + 0.2;
    EXPECT_EQ(story->storyStep(), 2);
    const size_t stopped = ShownLetters(story->label(1));
    EXPECT_LT(stopped, story->label(1)->letterCount());
    // A second tap within 1.0 s of the skip does nothing: touches are off.
    TapSkip();
    // Line 2's bubble grows from 0.5 s after the press and line 2 types from 0.8 s.
    RunTo(pressEnd + 0.45);
    EXPECT_EQ(story->bubble(2)->getScaleX(), 0.f);
    RunTo(pressEnd + 0.6);
    EXPECT_GT(story->bubble(2)->getScaleX(), 0.f);
    RunTo(pressed + 0.9);
    TapSkip();
    EXPECT_EQ(plays(kTapSound), 1);
    EXPECT_EQ(story->storyStep(), 2);
    EXPECT_EQ(ShownLetters(story->label(1)), stopped);
    RunTo(pressEnd + 0.85);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].speaker, 2);
    EXPECT_NEAR(lines[1].start, pressEnd + 0.8, kSlack);
    RunToTheEnd();
    ASSERT_EQ(lines.size(), 6u);
    for (size_t k = 1; k < 6; ++k) EXPECT_TRUE(lines[k].full) << "line " << k + 1;
    ExpectSoundEnd();
}

TEST_F(StoryTest, SkipDuringTheLastLineSendsTheCharactersOff) {
    RunTo(31.5);
    ASSERT_EQ(lines.size(), 6u);
    const float x1 = story->character(1)->getPositionX();
    const float x2 = story->character(2)->getPositionX();
    TapSkip();
    const double pressEnd = d().now() + 0.2;
    RunTo(pressEnd - 0.5 * kFrame);
    EXPECT_FLOAT_EQ(story->character(1)->getPositionX(), x1);
    RunTo(pressEnd + 0.1);
    EXPECT_NE(story->character(1)->getPositionX(), x1);
    EXPECT_FLOAT_EQ(story->character(2)->getPositionX(), x2);
    RunTo(pressEnd + 0.6);
    EXPECT_NE(story->character(2)->getPositionX(), x2);
    RunToTheEnd();
    // The fade to area 1 starts 1.0 s after the press ended.
    EXPECT_NEAR(areaAt, pressEnd + 1.0 + kFrame, kSlack);
    EXPECT_FALSE(lines.back().full);
    ExpectSoundEnd();
}

TEST_F(StoryTest, BackKeyOnlySwitchesKeyInputOff) {
    RunTo(2.5);
    EXPECT_TRUE(story->isKeyboardEnabled());
    d().back();
    EXPECT_FALSE(story->isKeyboardEnabled());
    EXPECT_EQ(driver->sceneName(), "Story_View");
    EXPECT_EQ(story->storyStep(), 1);
}

// A skip right after a line finished: the finished line's change to the next line is still
// under way; the skip moves on one more line and that change must not start a second typing or
// shrink the bubble being typed into. Taps around the end of each of the first five lines.
struct LateSkip {
    int line;       // the line whose end the tap is near
    double offset;  // seconds after that line ended (negative: it ends during the press)
};

void PrintTo(const LateSkip& c, std::ostream* os) {
    *os << "line " << c.line << " tapped " << c.offset << " s after it ended";
}

class StoryLateSkipTest : public StoryTest, public testing::WithParamInterface<LateSkip> {};

TEST_P(StoryLateSkipTest, OneLineTypesAtATimeFullyIntoItsBubble) {
    const LateSkip c = GetParam();
    const double lineEnd = [&] {
        // The untapped timeline up to the chosen line.
        double start = kLineStarts[0];
        double end = 0;
        for (int k = 0; k < c.line; ++k) {
            end = start + 0.05 * (std::string(kExpectedLines[k]).size() + 1);
            start = end + 1.8;
        }
        return end;
    }();
    RunTo(lineEnd + c.offset);
    TapSkip();
    ASSERT_EQ(plays(kTapSound), 1);
    // Past the skip step at the end of the 0.2 s press: a line that began typing during the
    // press was skipped with it.
    AdvanceWatching(0.2 + kFrame);
    const size_t skippedAt = lines.size();
    RunToTheEnd();
    // Every line that started after the skip typed to its last letter, in its speaker's bubble,
    // and the lines came in their order.
    ASSERT_GE(lines.size(), skippedAt);
    int previous = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        int number = 0;
        for (int n = 0; n < 6; ++n)
            if (lines[k].text == kExpectedLines[n]) number = n + 1;
        ASSERT_NE(number, 0) << lines[k].text;
        EXPECT_GT(number, previous);
        EXPECT_EQ(lines[k].speaker, number % 2 == 1 ? 1 : 2);
        if (k >= skippedAt) {
            EXPECT_TRUE(lines[k].full) << "line " << number;
        }
        previous = number;
    }
    ExpectSoundEnd();
}

INSTANTIATE_TEST_SUITE_P(AroundLineEnds, StoryLateSkipTest,
                         testing::Values(LateSkip{1, -0.15}, LateSkip{1, -0.05}, LateSkip{1, 0.05},
                                         LateSkip{1, 0.3}, LateSkip{1, 1.1}, LateSkip{1, 1.6},
                                         LateSkip{2, 0.1}, LateSkip{3, -0.1}, LateSkip{3, 1.2},
                                         LateSkip{4, 0.5}, LateSkip{5, -0.1}, LateSkip{5, 0.1},
                                         LateSkip{5, 1.55}));

// A skip soon after line 5 ended, while its bubble is still up or shrinking: the story ends
// without line 6, and no bubble stays on screen while the characters leave (one caught growing
// in for line 6, with no letter typed, goes at once).
class StoryAfterLineFiveTest : public StoryTest, public testing::WithParamInterface<double> {};

TEST_P(StoryAfterLineFiveTest, NoBubbleStaysUp) {
    const double lineFiveEnd = kLineStarts[4] + 0.05 * (std::string(kExpectedLines[4]).size() + 1);
    RunTo(lineFiveEnd + GetParam());
    TapSkip();
    AdvanceWatching(0.2 + 0.6);
    EXPECT_FLOAT_EQ(story->bubble(1)->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(story->bubble(2)->getScaleX(), 0.f);
    d().advance(1.5);
    EXPECT_EQ(driver->sceneName(), "PlayArea_1");
}

INSTANTIATE_TEST_SUITE_P(TapsAfterLineFive, StoryAfterLineFiveTest,
                         testing::Values(0.05, 0.5, 0.95, 1.1, 1.2, 1.3, 1.45, 1.6));

// A skip near the natural end: line 6 has ended by itself and the characters are leaving; a
// skip now leaves at once, and the natural leaving that follows must not ask again. The press
// ends before, on, or after the frame of the natural leaving (2.0 s after line 6 ended).
class StoryNearEndTest : public StoryTest, public testing::WithParamInterface<double> {};

TEST_P(StoryNearEndTest, LeavesOnce) {
    RunTo(kLastLineEnd + kSlack);
    ASSERT_EQ(story->storyStep(), 7);
    const double ended = d().now();
    RunTo(ended + GetParam());
    TapSkip();
    const double pressEnd = d().now() + 0.2;
    RunToTheEnd();
    EXPECT_LE(areaAt, std::min(pressEnd, ended + 2.0) + 2.5 * kFrame);
    ExpectSoundEnd();
}

INSTANTIATE_TEST_SUITE_P(SkipTimes, StoryNearEndTest,
                         testing::Values(0.3, 1.5, 1.75, 1.78, 1.8 - kFrame, 1.8, 1.8 + kFrame,
                                         1.82));

// A second tap just after a skip of the last line: touches come back 1.0 s after the first tap,
// while the characters' exit (and its leaving at 1.2 s) is still to come.
class StorySecondTapTest : public StoryTest, public testing::WithParamInterface<double> {};

TEST_P(StorySecondTapTest, LeavesOnce) {
    RunTo(31.5);
    TapSkip();
    const double first = d().now();
    RunTo(first + GetParam());
    TapSkip();
    AdvanceWatching(kFrame);
    TapSkip();
    RunToTheEnd();
    EXPECT_NEAR(areaAt, first + 1.2 + kFrame, 2.5 * kFrame);
    ExpectSoundEnd();
}

INSTANTIATE_TEST_SUITE_P(SecondTapTimes, StorySecondTapTest,
                         testing::Values(0.1, 0.95, 1.0, 1.0 + kFrame, 1.05, 1.1, 1.15));

// The leave-once guard itself. After line 6 both the end of the characters' exit and the skip
// step (the story at step 7) lead to the leaving. When the skip comes in the same frame as the
// exit's end, before the fade to the area has begun, it must ask for no second area. Counted
// where the area's scene is made, so a request counts even when the director would drop it.
class StoryLeaveGuardTest : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        Router::Register(Destination::Area, [this](int number) {
            ++asked;
            EXPECT_EQ(number, 1);
            return opener_test::Opener_Screen::createScene();
        });
    }
    int asked = 0;
};

TEST_F(StoryLeaveGuardTest, ASkipAsTheCharactersLeaveAsksForAreaOneOnce) {
    RunTo(kLastLineEnd + kSlack);
    ASSERT_EQ(story->storyStep(), 7);
    const double ended = d().now();
    while (asked == 0 && d().now() < ended + 2.5) Step();
    ASSERT_EQ(asked, 1);
    ASSERT_EQ(driver->sceneName(), "Story_View");  // the replacement waits for the next frame
    story->AnimationMethod();
    EXPECT_EQ(asked, 1);
    AdvanceWatching(1.0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(driver->sceneName(), "Opener_Screen");
    EXPECT_FALSE(ReplacementIgnored());
}

}  // namespace
