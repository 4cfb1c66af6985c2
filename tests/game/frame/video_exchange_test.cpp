// The rewarded-video exchange: start, time-out and poll, with rewards reported by the test host
// at chosen moments, also from another thread.
#include <gtest/gtest.h>

#include "engine/run/Director.h"
#include "frame_test_support.h"
#include "game/frame/GameApplication.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Screen.h"
#include "game/frame/VideoExchange.h"

namespace {

using frame_test::FrameTest;

class Base_Screen : public Screen {
  public:
    TILECOVE_SCREEN(Base_Screen)
};

// A popup that pays one coin per earned video.
class Video_Popup : public Screen {
  public:
    TILECOVE_SCREEN(Video_Popup)
    Video_Popup() : Screen(ScreenStyle::Popup()) {}
    VideoExchange video;
    int paid = 0;

  protected:
    bool build() override {
        AddSprite(content(), "frame_test_panel.png", {0, 0});
        video.Attach(this, content(), [this] { ++paid; });
        AddButton(content(), "frame_test_button.png", {0, -100}, [this] { video.Replace_Video(); });
        return true;
    }
};

const eng::Vec2 kVideoButton{568, 220};

class VideoTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        GameApplication::FitScreen({1136, 640});
        d().run(Base_Screen::createScene());
        base = d().findOf<Base_Screen>();
        d().advance(2.5);
        popup = Screen::OpenPopup<Video_Popup>(base);
        d().advance(1.5);
    }
    // Presses the video button; returns once the exchange has started.
    void pressVideo() {
        d().tap(kVideoButton);
        for (int i = 0; i < 30 && popup->video.state() != VideoExchange::State::Waiting; ++i)
            d().step();
        ASSERT_EQ(popup->video.state(), VideoExchange::State::Waiting);
    }
    Base_Screen* base = nullptr;
    Video_Popup* popup = nullptr;
};

TEST_F(VideoTest, OverlayIsHiddenUntilTheStart) {
    EXPECT_FALSE(popup->video.overlayShown());
    EXPECT_FALSE(popup->video.videoBackdrop()->getParent()->isVisible());
    pressVideo();
    EXPECT_EQ(th->count("showReward"), 1);
    EXPECT_TRUE(popup->video.overlayShown());
    EXPECT_TRUE(popup->video.videoBackdrop()->getParent()->isVisible());
    EXPECT_EQ(popup->video.videoBackdrop()->getOpacity(), 200);
    // The spinner turns: 720 degrees every 2 s.
    float before = popup->video.spinner()->getRotation();
    d().advance(0.5);
    EXPECT_NEAR(popup->video.spinner()->getRotation() - before, 180.f, 8.f);
    EXPECT_TRUE(d().missingAssets().empty());
}

TEST_F(VideoTest, RewardAfterTheTimeOutPaysOnce) {
    pressVideo();
    d().advance(10.05);
    EXPECT_FALSE(popup->video.overlayShown());
    EXPECT_EQ(popup->video.state(), VideoExchange::State::TimedOut);
    d().advance(1.95);  // 12 s after the start
    th->reportReward();
    d().step();
    EXPECT_EQ(popup->paid, 1);
    EXPECT_EQ(popup->video.state(), VideoExchange::State::Paid);
    EXPECT_FALSE(GameGlobals::isVideoRunning.load());
    // The poll ended with the payment: a later reward is not taken by this popup.
    th->reportReward();
    d().advance(1.0);
    EXPECT_EQ(popup->paid, 1);
    EXPECT_TRUE(GameGlobals::isVideoRunning.load());
}

TEST_F(VideoTest, RewardInTheTimeOutFramePays) {
    // The host reports the reward in the very frame the time-out fires, after that frame's poll:
    // a timer scheduled at the start for the same moment, ahead of the time-out.
    th->onShowReward = [this] {
        popup->scheduleOnce([](float) { AfterWatchAdsReward2(); }, VideoExchange::kTimeoutSeconds,
                            "host reward");
    };
    pressVideo();
    int frames = 0;
    while (popup->video.overlayShown() && frames < 1000) {
        d().step();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 10.0, 2.0 / 60);
    d().step();
    EXPECT_EQ(popup->paid, 1);
}

TEST_F(VideoTest, RewardWhileWaitingPaysAtTheNextFrame) {
    pressVideo();
    d().advance(3.0);
    th->reportReward();
    th->reportReward();  // several rewards before one poll pay once
    d().step();
    EXPECT_EQ(popup->paid, 1);
    EXPECT_FALSE(popup->video.overlayShown());
    EXPECT_FALSE(popup->isScheduled(VideoExchange::kTimeoutKey));
    EXPECT_FALSE(popup->isScheduled(VideoExchange::kPollKey));
    d().advance(8.0);
    EXPECT_EQ(popup->paid, 1);
}

TEST_F(VideoTest, RewardFromAnotherThread) {
    pressVideo();
    d().advance(1.0);
    th->reportRewardFromThread();
    d().step();
    EXPECT_EQ(popup->paid, 1);
}

TEST_F(VideoTest, MissingShowRewardPaysNothing) {
    th->removeMethod("showReward");
    pressVideo();
    ASSERT_FALSE(th->calls().empty());
    EXPECT_EQ(th->count("showReward"), 0);
    d().advance(9.9);
    EXPECT_TRUE(popup->video.overlayShown());
    d().advance(0.2);
    EXPECT_FALSE(popup->video.overlayShown());
    d().advance(5.0);
    EXPECT_EQ(popup->paid, 0);
    // The popup is usable again: the button starts a new video.
    th->restoreMethod("showReward");
    pressVideo();
    EXPECT_EQ(th->count("showReward"), 1);
}

TEST_F(VideoTest, RewardWithNoPollerIsClearedByTheNextStart) {
    th->reportReward();
    d().advance(2.0);
    EXPECT_TRUE(GameGlobals::isVideoRunning.load());
    EXPECT_EQ(popup->paid, 0);
    pressVideo();
    d().advance(11.0);
    EXPECT_EQ(popup->paid, 0);
}

TEST_F(VideoTest, SecondStartAfterATimeOutPaysOnce) {
    pressVideo();
    d().advance(10.5);
    pressVideo();
    EXPECT_TRUE(popup->video.overlayShown());
    d().advance(2.0);
    th->reportReward();
    d().advance(0.5);
    th->reportReward();
    d().advance(12.0);
    EXPECT_EQ(popup->paid, 1);
}

TEST_F(VideoTest, OverlayTakesTouchesWhileShown) {
    pressVideo();
    d().advance(0.5);
    int showsBefore = th->count("showReward");
    d().tap(kVideoButton);  // under the video backdrop
    d().advance(0.5);
    EXPECT_EQ(th->count("showReward"), showsBefore);
}

TEST_F(VideoTest, StopEndsTheExchangeWithoutPaying) {
    pressVideo();
    d().advance(10.5);
    popup->video.Stop();
    th->reportReward();
    d().advance(1.0);
    EXPECT_EQ(popup->paid, 0);
    EXPECT_EQ(popup->video.state(), VideoExchange::State::Idle);
    EXPECT_TRUE(GameGlobals::isVideoRunning.load());
}

TEST_F(VideoTest, ClosingThePopupEndsItsPoll) {
    pressVideo();
    popup->CloseStep();
    d().step();
    th->reportReward();
    d().advance(1.0);
    // Nobody took it: it waits for the next start to clear it.
    EXPECT_TRUE(GameGlobals::isVideoRunning.load());
}

// Two screens ask for videos in turn: the reward belongs to the one that asked last, and the
// earlier one, timed out but still polling, stops and is paid nothing, whenever it arrives.
TEST_F(VideoTest, OnlyTheLastRequesterIsPaid) {
    struct Case {
        double rewardAfter;  // seconds after the second start
    };
    for (const Case& c : {Case{0.0}, Case{2.0}, Case{11.0}}) {
        SCOPED_TRACE(c.rewardAfter);
        SetUp();
        pressVideo();
        d().advance(10.5);  // timed out; its poll goes on
        Video_Popup* first = popup;
        Video_Popup* second = Screen::OpenPopup<Video_Popup>(base);
        d().advance(1.5);
        second->video.Replace_Video();
        EXPECT_TRUE(second->video.ownsRequest());
        EXPECT_FALSE(first->video.ownsRequest());
        d().step();
        EXPECT_EQ(first->video.state(), VideoExchange::State::Idle);
        d().advance(c.rewardAfter);
        th->reportReward();
        d().advance(0.5);
        EXPECT_EQ(first->paid, 0);
        EXPECT_EQ(second->paid, 1);
        EXPECT_EQ(VideoExchange::Outstanding(), nullptr);
    }
}

TEST_F(VideoTest, AClosedRequesterGivesTheRequestUp) {
    pressVideo();
    EXPECT_EQ(VideoExchange::Outstanding(), &popup->video);
    popup->video.Stop();
    EXPECT_EQ(VideoExchange::Outstanding(), nullptr);
    pressVideo();
    popup->removeFromParent();
    d().step();
    EXPECT_EQ(VideoExchange::Outstanding(), nullptr);
}

}  // namespace
