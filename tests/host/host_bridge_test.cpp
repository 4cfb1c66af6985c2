// The host bridge: calls by method name, missing methods, the reward callback.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/services/Platform.h"
#include "host/Host.h"
#include "host/ObjClass.h"
#include "tests/support/TestHost.h"

namespace {

class HostBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjClass::VideoFlag().store(false);
        th = host::TestHost::installNew();
    }
    void TearDown() override {
        host::install(nullptr);
        ObjClass::VideoFlag().store(false);
        ObjClass::AppActivityClassName() = host::kDefaultActivityClass;
    }
    std::shared_ptr<host::TestHost> th;
};

TEST_F(HostBridgeTest, EachOperationCallsItsHostMethod) {
    struct Case {
        void (*op)();
        const char* method;
    };
    for (Case c :
         {Case{ObjClass::MultiTouchDisable, "MultitouchDisable"},
          Case{ObjClass::MultiTouchEnable, "MultitouchEnable"},
          Case{ObjClass::rewardAd, "showReward"}, Case{ObjClass::ReviewGame, "CallReview"},
          Case{ObjClass::hideAd, "hideBanner"}, Case{ObjClass::ShowBannerAds, "hideBanner"}}) {
        // Emptied in each round, so the single call expected below comes from this operation
        // alone.
        th->clearCalls();
        c.op();
        // This must stop the test on failure, because the next lines index calls()[0].
        ASSERT_EQ(th->calls().size(), 1u) << c.method;
        EXPECT_EQ(th->calls()[0].method, c.method);
        EXPECT_TRUE(th->calls()[0].found);
    }
}

TEST_F(HostBridgeTest, MissingMethodDoesNothing) {
    th->removeMethod("CallReview");
    ObjClass::ReviewGame();
    ASSERT_EQ(th->calls().size(), 1u);
    EXPECT_FALSE(th->calls()[0].found);
    // The attempt is in calls() with found false, yet count() leaves it out.
    EXPECT_EQ(th->count("CallReview"), 0);

    // A host answering to another class finds nothing at all.
    ObjClass::AppActivityClassName() = "org/other/Activity";
    int showsBefore = 0;
    th->onShowReward = [&] { ++showsBefore; };
    ObjClass::rewardAd();
    EXPECT_EQ(showsBefore, 0);

    // No host at all: nothing happens, nothing breaks.
    host::install(nullptr);
    ObjClass::MultiTouchEnable();
    ObjClass::rewardAd();
}

// A host of its own: only the methods it defines exist.
class TinyHost : public host::Host {
  public:
    TinyHost() {
        define("hideBanner", [this] { ++hidden; });
    }
    int hidden = 0;
};

TEST_F(HostBridgeTest, AHostDefinesItsMethodsByName) {
    auto tiny = std::make_shared<TinyHost>();
    host::install(tiny);
    ObjClass::hideAd();
    ObjClass::ShowBannerAds();
    ObjClass::MultiTouchDisable();
    // hideAd and ShowBannerAds each reach hideBanner, giving 2; MultiTouchDisable looks for a
    // method TinyHost never defined and changes nothing.
    EXPECT_EQ(tiny->hidden, 2);
    // The signature is part of the lookup: "(I)V" takes an int, so it misses the method defined
    // under the same name.
    EXPECT_FALSE(tiny->callStatic(host::kDefaultActivityClass, "hideBanner", "(I)V"));
    EXPECT_TRUE(tiny->callStatic(host::kDefaultActivityClass, "hideBanner"));
}

TEST_F(HostBridgeTest, RewardCallbackOnlySetsTheFlag) {
    EXPECT_FALSE(ObjClass::VideoFlag().load());
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([] { AfterWatchAdsReward2(); });
    for (auto& t : threads) t.join();
    EXPECT_TRUE(ObjClass::VideoFlag().load());
    // exchange reads and clears in one step, so the later check proves that the next report set
    // the flag again.
    EXPECT_TRUE(ObjClass::VideoFlag().exchange(false));
    th->reportRewardFromThread();
    EXPECT_TRUE(ObjClass::VideoFlag().load());
    EXPECT_TRUE(th->calls().empty());
}

TEST_F(HostBridgeTest, MoreGameLinkOpensThePageWithoutAShell) {
    eng::Platform::reset();
    eng::Platform::setSpawnEnabled(false);
    ObjClass::MoreGameLink("https://example.org/tilecove");
    ObjClass::MoreGameLink("$(rm -rf ~)");
    // Two links go in and one comes out: the string with shell syntax is not opened.
    ASSERT_EQ(eng::Platform::openedUrls().size(), 1u);
    EXPECT_EQ(eng::Platform::openedUrls()[0], "https://example.org/tilecove");
    eng::Platform::reset();
}

}  // namespace
