// The desktop host: rewarded videos on a thread of their own, and the calls that only log.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"
#include "host/DesktopHost.h"
#include "host/ObjClass.h"

namespace {

using host::DesktopHost;

// The video's length, held by the test: the video ends when the test opens the gate.
struct Gate {
    // Atomic because the test's thread sets it while the video's thread polls it.
    std::atomic<bool> open{false};
    // Ignores the length it is given and polls about once a millisecond until the gate opens or
    // the host asks it to stop. The lambda keeps a pointer to this Gate, so the Gate must outlive
    // any video thread that is still waiting on it.
    DesktopHost::Wait wait() {
        return [this](double, const std::atomic<bool>& stop) {
            while (!open.load() && !stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // A stop wins over an open gate: when both are set the wait still reports that the
            // video was cut short.
            return !stop.load();
        };
    }
};

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjClass::VideoFlag() = false;
        // The sink captures this fixture, so TearDown has to remove it before log_ is destroyed.
        eng::setLogSink([this](eng::LogLevel, const std::string& l) { log_.push_back(l); });
    }
    void TearDown() override {
        host::install(nullptr);
        eng::setLogSink(nullptr);
        ObjClass::VideoFlag() = false;
    }
    std::shared_ptr<DesktopHost> install(DesktopHost::Videos v) {
        // The gate's wait takes no notice of a length, so the 2.0 does not decide how long a test
        // runs.
        auto h = std::make_shared<DesktopHost>(v, 2.0, gate_.wait());
        host::install(h);
        return h;
    }
    // Lets the video end and waits (boundedly) for its thread to finish.
    static void finish(Gate& gate, const DesktopHost& h) {
        // Nothing shuts the gate again: a later video in the same test ends as soon as its wait
        // looks at it.
        gate.open = true;
        // Up to 5000 sleeps of at least 1 ms, so a thread that hangs fails the test after some
        // five seconds or more and does not block it forever.
        for (int i = 0; i < 5000 && h.isPlayingVideo(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A fatal assertion leaves just this helper; the calling test goes on to its own checks.
        ASSERT_FALSE(h.isPlayingVideo());
    }
    bool logged(const std::string& part) const {
        for (const std::string& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    Gate gate_;
    std::vector<std::string> log_;
};

TEST_F(DesktopHostTest, AnEarnedVideoReportsTheRewardWhenItEnds) {
    auto h = install(DesktopHost::Videos::Earn);
    ObjClass::rewardAd();
    EXPECT_TRUE(h->isPlayingVideo());
    EXPECT_FALSE(h->overlayText().empty());
    EXPECT_FALSE(ObjClass::VideoFlag().load()) << "nothing is paid while the video plays";
    ObjClass::rewardAd();  // asked again while it plays: still one video
    EXPECT_EQ(h->videosStarted(), 1);
    finish(gate_, *h);
    EXPECT_TRUE(ObjClass::VideoFlag().load());
    EXPECT_EQ(h->rewardsReported(), 1);
    EXPECT_TRUE(h->overlayText().empty());

    // The next request plays a new video.
    ObjClass::VideoFlag() = false;
    ObjClass::rewardAd();
    // The gate is still open from the first video, so this one may already be over. The test
    // therefore checks the count of started videos, which does not depend on timing, and not
    // isPlayingVideo().
    EXPECT_EQ(h->videosStarted(), 2);
    finish(gate_, *h);
    EXPECT_EQ(h->rewardsReported(), 2);
}

TEST_F(DesktopHostTest, AFailedVideoPaysNothingAndNoVideoShowsNothing) {
    auto failing = install(DesktopHost::Videos::Fail);
    ObjClass::rewardAd();
    EXPECT_TRUE(failing->isPlayingVideo());
    finish(gate_, *failing);
    EXPECT_FALSE(ObjClass::VideoFlag().load());
    EXPECT_EQ(failing->rewardsReported(), 0);

    auto none = install(DesktopHost::Videos::None);
    ObjClass::rewardAd();
    EXPECT_FALSE(none->isPlayingVideo());
    EXPECT_EQ(none->videosStarted(), 0);
    EXPECT_TRUE(logged("no video available"));
}

TEST_F(DesktopHostTest, QuittingDuringAVideoStopsItWithoutAReward) {
    auto h = install(DesktopHost::Videos::Earn);
    ObjClass::rewardAd();
    ASSERT_TRUE(h->isPlayingVideo());
    // The installed reference goes first, which leaves h as the last owner, so that the reset
    // below destroys the host. The gate was never opened: the stop flag is the one way out of the
    // wait, and the join would hang without it.
    host::install(nullptr);
    h.reset();  // joins the video's thread
    EXPECT_FALSE(ObjClass::VideoFlag().load());
}

TEST_F(DesktopHostTest, MultitouchSwitchAndTheLoggedCalls) {
    auto h = install(DesktopHost::Videos::Earn);
    std::vector<bool> told;
    h->onMultitouch = [&told](bool on) { told.push_back(on); };
    ObjClass::MultiTouchDisable();
    EXPECT_FALSE(h->isMultitouchEnabled());
    ObjClass::MultiTouchEnable();
    EXPECT_TRUE(h->isMultitouchEnabled());
    // The callback must hear both switches, in the order they were made.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));

    EXPECT_TRUE(h->callStatic(host::kDefaultActivityClass, host::methods::CallReview));
    EXPECT_TRUE(h->callStatic(host::kDefaultActivityClass, host::methods::hideBanner));
    EXPECT_TRUE(logged("CallReview"));
    EXPECT_TRUE(logged("hideBanner"));
    EXPECT_FALSE(h->callStatic(host::kDefaultActivityClass, "noSuchMethod"));
}

TEST(DesktopHostVideos, ParsesTheFlagValues) {
    struct Case {
        const char* text;
        bool ok;
        DesktopHost::Videos v;
    };
    const Case cases[] = {{"earn", true, DesktopHost::Videos::Earn},
                          {"fail", true, DesktopHost::Videos::Fail},
                          {"none", true, DesktopHost::Videos::None},
                          {"EARN", false, DesktopHost::Videos::Earn},
                          {"", false, DesktopHost::Videos::Earn}};
    for (const Case& c : cases) {
        // The text is matched exactly, so "EARN" and the empty text are refused. For those rows v
        // is not compared, and the value in the table is just a filler.
        DesktopHost::Videos v = DesktopHost::Videos::Earn;
        EXPECT_EQ(DesktopHost::parseVideos(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
}

}  // namespace
