// The lucky wheel: the video-paid spin, the prize under the pointer and its payment, the
// cooldown stamp, the close during a spin, the claim and the return.
#include <cmath>

#include "events_test_support.h"
#include "game/frame/Stamps.h"

namespace {

using events_test::EventTest;
using events_test::TempDir;
using events_test::Test_Opener;
using events_test::WithSeed;
using events_test::WithStore;

class SpinTest : public EventTest {
  protected:
    // The wheel over the test opener, its opening over (the spin button grown in).
    Spin_Screen* OpenWheel() {
        opener = RunOpener();
        Spin_Screen* wheel = Screen::OpenPopup<Spin_Screen>(opener);
        d().advance(2.2);
        return wheel;
    }
    // The spin button's press with the reward on the next frame; the draw is seeded for
    // `result`.
    void SpinFor(Spin_Screen* wheel, int result) {
        eng::Random::seed(SeedFor(result));
        Tap(wheel->spinButton());
        th->reportReward();
        d().step();
        ASSERT_TRUE(wheel->spun());
        ASSERT_EQ(wheel->result(), result);
    }
    static float Mod360(float a) {
        float m = std::fmod(a, 360.f);
        return m < 0 ? m + 360.f : m;
    }
    // The angle, clockwise from the top of the wheel picture, of the picture point now under
    // the pointer's tip.
    static float PictureAngleUnderPointer(const Spin_Screen* wheel, const eng::Sprite* pointer) {
        const eng::Vec2 tip =
            pointer->convertToWorldSpace({pointer->getContentSize().width / 2, 0});
        const eng::Vec2 local = wheel->wheel()->convertToNodeSpace(tip);
        const eng::Size& size = wheel->wheel()->getContentSize();
        const float dx = local.x - size.width / 2;
        const float dy = local.y - size.height / 2;  // upwards
        return Mod360(std::atan2(dx, dy) * 180.f / 3.14159265f);
    }
    static const eng::Sprite* Pointer(const Spin_Screen* wheel) {
        for (eng::Node* n : wheel->content()->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(n);
                s && s->getPicture() == "Spin_Indicater.png")
                return s;
        return nullptr;
    }
    Test_Opener* opener = nullptr;
};

TEST_F(SpinTest, EachPrizeRestsUnderThePointerAndIsPaidOnce) {
    struct Case {
        int result;
        Inventory::Counter counter;
        int amount;
        int icons;
    };
    const Case cases[] = {
        {1, Inventory::TotalUndo, 1, 1},       {2, Inventory::Total_Coin, 200, 11},
        {3, Inventory::Total_Diamond, 25, 11}, {4, Inventory::TotalHint, 1, 1},
        {5, Inventory::Total_Coin, 400, 11},   {6, Inventory::Total_Diamond, 40, 11},
        {7, Inventory::TotalShuffle, 1, 1},    {8, Inventory::TotalThreeUndo, 1, 1},
    };
    const float rest[] = {26, 68, 116, 158, 204, 248, 296, 338};
    const float seconds[] = {6.5f, 6.75f, 7.0f, 7.25f, 7.5f, 7.5f, 7.25f, 7.25f};
    for (const Case& c : cases) {
        SCOPED_TRACE("prize " + std::to_string(c.result));
        Launch({});
        Spin_Screen* wheel = OpenWheel();
        const int before = Stored(c.counter);
        SpinFor(wheel, c.result);
        // The paid reward leaves no time-out behind.
        EXPECT_FALSE(wheel->isScheduled(VideoExchange::kTimeoutKey));
        const double started = d().now();
        ASSERT_TRUE(driver->stepUntil([&] { return wheel->prize() != 0; }, 8.0));
        EXPECT_NEAR(d().now() - started, seconds[c.result - 1], 0.05);
        EXPECT_NEAR(Mod360(wheel->wheel()->getRotation()), rest[c.result - 1], 0.01);
        // The picture's segment r is under the pointer: within its 45 degrees, nearest of all.
        const float under = PictureAngleUnderPointer(wheel, Pointer(wheel));
        const float centre = Mod360(360.f - rest[c.result - 1]);
        float off = std::fabs(under - centre);
        off = std::min(off, 360.f - off);
        EXPECT_LT(off, 22.5f) << "picture angle under the pointer " << under;

        // Nothing is paid before the panel; the panel pays and stamps the cooldown.
        EXPECT_EQ(Stored(c.counter), before);
        d().advance(0.55);
        EXPECT_TRUE(wheel->paid());
        EXPECT_EQ(Stored(c.counter), before + c.amount);
        EXPECT_TRUE(StampAge(Keys::SpinGameStamp, kSpinCooldownPeriod).running);
        EXPECT_EQ(wheel->prizePicture()->getPicture(), Spin_Screen::PrizeOf(c.result).picture);

        // The claim flies the icons and returns; nothing more is paid.
        d().advance(2.0);
        Tap(wheel->claimButton());
        ASSERT_TRUE(driver->stepUntil([&] { return driver->sceneName() == "PlayArea_1"; }, 4.0));
        d().advance(0.2);
        EXPECT_EQ(Stored(c.counter), before + c.amount);
        EXPECT_FALSE(GameGlobals::isPlayAreaOpen);
    }
}

TEST_F(SpinTest, ACloseDuringTheSpinPaysNothingAndStampsNothing) {
    // Moments after the reward: early in the spin, just before the wheel stops, and between
    // the stop and the prize panel.
    const double moments[] = {1.0, 6.4, 6.8};
    for (double at : moments) {
        SCOPED_TRACE("close at " + std::to_string(at) + " s");
        Launch({});
        Spin_Screen* wheel = OpenWheel();
        wheel->retain();
        const int undos = Stored(Inventory::TotalUndo);
        SpinFor(wheel, 1);  // rests after 6.5 s, the panel 0.5 s later
        d().advance(at);
        Tap(wheel->closeButton());
        d().advance(3.0);
        EXPECT_EQ(wheel->getParent(), nullptr) << "the wheel has gone";
        EXPECT_FALSE(wheel->paid());
        EXPECT_EQ(Stored(Inventory::TotalUndo), undos);
        EXPECT_EQ(Int("SpinGameDate"), 0);
        EXPECT_EQ(driver->sceneName(), "Test_Opener");
        wheel->release();
    }
}

TEST_F(SpinTest, AVideoThatArrivesAfterACloseSpinsNothing) {
    Spin_Screen* wheel = OpenWheel();
    wheel->retain();
    Tap(wheel->spinButton());
    // While the video is awaited its dim takes the taps; after the time-out the close works.
    Tap(wheel->closeButton());
    EXPECT_FALSE(wheel->isClosing());
    d().advance(10.5);
    Tap(wheel->closeButton());
    EXPECT_TRUE(wheel->isClosing());
    th->reportReward();
    d().advance(3.0);
    EXPECT_FALSE(wheel->spun());
    EXPECT_EQ(wheel->getParent(), nullptr);
    EXPECT_EQ(Int("SpinGameDate"), 0);
    wheel->release();
}

TEST_F(SpinTest, OnceThePanelIsOpenTheCloseButtonIsCovered) {
    Spin_Screen* wheel = OpenWheel();
    const int coins = Stored(Inventory::Total_Coin);
    SpinFor(wheel, 2);
    d().advance(7.3);
    ASSERT_TRUE(wheel->paid());
    Tap(wheel->closeButton());
    d().advance(2.0);
    EXPECT_EQ(d().findOf<Spin_Screen>(), wheel);
    EXPECT_EQ(Stored(Inventory::Total_Coin), coins + 200);
}

TEST_F(SpinTest, QuittingBeforeTheClaimKeepsThePrizeAndTheCooldown) {
    TempDir dir;
    Launch(WithStore(dir.store()));
    Spin_Screen* wheel = OpenWheel();
    const int diamonds = Stored(Inventory::Total_Diamond);
    SpinFor(wheel, 6);
    d().advance(8.1);  // the panel is open; no claim
    ASSERT_TRUE(wheel->paid());

    // Five minutes later.
    eng::testing::Options later = WithStore(dir.store());
    later.start = {2026, 3, 10, 12, 5, 0};
    Launch(later);
    EXPECT_EQ(Stored(Inventory::Total_Diamond), diamonds + 40);
    // Area 1's wheel button waits out the cooldown.
    Persist::WriteBool(Keys::FirstTimeSpinOpen, true);
    PlayArea_1* area = OpenArea(20, 1.2);
    EXPECT_EQ(area->spinSprite(1)->getOpacity(), 254);
    EXPECT_EQ(area->spinLabel()->getString().substr(0, 3), "25:");
}

TEST_F(SpinTest, OneSpinPerOpeningAndALateRewardStillSpins) {
    Spin_Screen* wheel = OpenWheel();
    Tap(wheel->spinButton());
    d().advance(10.5);  // no video: the overlay goes, the poll stays
    EXPECT_FALSE(wheel->video().overlayShown());
    EXPECT_FALSE(wheel->spun());
    th->reportReward();
    d().step();
    ASSERT_TRUE(wheel->spun());
    const int result = wheel->result();
    EXPECT_GE(wheel->spinButton()->getPosition().x, 9000.f);
    // A second reward (another popup's, say) spins nothing more.
    th->reportReward();
    d().step();
    EXPECT_EQ(wheel->result(), result);
    d().advance(8.0);
    EXPECT_TRUE(wheel->paid());
}

// The spin button stays unseen until 1.5 s and then grows in by its pulse.
TEST_F(SpinTest, TheSpinButtonGrowsInByItsPulseFromOneAndAHalfSeconds) {
    opener = RunOpener();
    Spin_Screen* wheel = Screen::OpenPopup<Spin_Screen>(opener);
    d().advance(1.45);
    EXPECT_EQ(wheel->spinButton()->getScaleX(), 0.f);
    d().advance(0.2);  // a third of the way into the pulse's first step
    EXPECT_GT(wheel->spinButton()->getScaleX(), 0.1f);
    EXPECT_LT(wheel->spinButton()->getScaleX(), 0.7f);
    EXPECT_GT(wheel->spinButton()->getScaleY(), wheel->spinButton()->getScaleX());
    d().advance(0.2);
    EXPECT_NEAR(wheel->spinButton()->getScaleX(), 0.9f, 0.05f);  // the pulse under way
}

TEST_F(SpinTest, TheBackKeyOnlySwitchesKeyInputOff) {
    Spin_Screen* wheel = OpenWheel();
    ASSERT_TRUE(wheel->isKeyboardEnabled());
    d().back();
    EXPECT_FALSE(wheel->isKeyboardEnabled());
    EXPECT_EQ(d().findOf<Spin_Screen>(), wheel);
}

TEST_F(SpinTest, AreaOneOpensTheWheelByItselfAtLevel13AndFromItsButton) {
    // Today's daily reward is taken.
    Persist::WriteBool(Keys::DailyRewardFirstTime, true);
    Persist::WriteInt(Keys::DailyRewardDate, 10);
    PlayArea_1* area = OpenArea(13);
    Spin_Screen* wheel = d().findOf<Spin_Screen>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getParent(), area);
    EXPECT_EQ(wheel->getLocalZOrder(), 1000);
    EXPECT_TRUE(Bool(Keys::FirstTimeSpinOpen));
    // Closed, the area's own button opens it again.
    d().advance(2.2);
    Tap(wheel->closeButton());
    d().advance(2.0);
    EXPECT_EQ(d().findOf<Spin_Screen>(), nullptr);
    d().advance(1.0);
    Tap(area->spinSprite(1));
    d().advance(0.3);
    EXPECT_NE(d().findOf<Spin_Screen>(), nullptr);
}

}  // namespace
