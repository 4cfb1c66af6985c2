// A window that changes size: the game fits its screen to the new size. An area screen is
// rebuilt for it at once; any other screen keeps its fit (a screen and its popups share one),
// and the next full screen is built for the new size.
#include "engine/run/Director.h"
#include "game/areas/PlayArea_GiftOpen.h"
#include "game/board/Tile_PlayArea.h"
#include "game/frame/GameApplication.h"
#include "game/frame/Setting_Popup.h"
#include "tests/game/areas/areas_test_support.h"

namespace {

using areas_test::AreaTest;

class ResizeTest : public AreaTest {
  protected:
    void SetUp() override {
        AreaTest::SetUp();
        GameApplication::FitScreen({1136, 640});
    }
    void TearDown() override {
        GameApplication::ApplyPendingFit();  // leaves no fit pending for the next test
        AreaTest::TearDown();
    }
    static void ExpectFit(eng::Size window, eng::Size visible) {
        EXPECT_EQ(GameGlobals::CurscreenSize, window);
        EXPECT_NEAR(GameGlobals::ViewResolutionSize.width, visible.width, 0.01);
        EXPECT_NEAR(GameGlobals::ViewResolutionSize.height, visible.height, 0.01);
        EXPECT_EQ(eng::Director::instance().getFrameSize(), window);
    }
};

TEST_F(ResizeTest, AnAreaIsRebuiltForTheNewSize) {
    PlayArea_1* before = OpenArea();
    ASSERT_NE(before, nullptr);
    GameApplication::ScreenResized({1000, 1000});
    d().advance(0.5);
    ExpectFit({1000, 1000}, {1136, 1136});
    PlayArea_1* after = Area();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    // Its hub buttons stand where the new fit puts them: the play button's design point
    // (1000, 50) converted by the taller visible area.
    EXPECT_NEAR(after->playButton()->getPositionY(), 50.f * 1136.f / 640.f, 1.f);
}

TEST_F(ResizeTest, AnyOtherScreenKeepsItsFitUntilTheNextScreen) {
    GameGlobals::SelectedPlayArea = 1;
    d().run(Tile_PlayArea::createScene());
    d().advance(2.0);
    Tile_PlayArea* level = d().findOf<Tile_PlayArea>();
    ASSERT_NE(level, nullptr);
    GameApplication::ScreenResized({1600, 600});
    d().advance(0.5);
    EXPECT_EQ(d().findOf<Tile_PlayArea>(), level) << "a level in play is not rebuilt";
    ExpectFit({1136, 640}, {1136, 640});
    // The next full screen fits the new size.
    OpenArea();
    ExpectFit({1600, 600}, {640.f * 1600.f / 600.f, 640});
}

TEST_F(ResizeTest, AnAreaWithAPopupOpenWaitsForTheNextScreen) {
    PlayArea_1* area = OpenArea();
    ASSERT_NE(area, nullptr);
    Screen::OpenPopup<Setting_Popup>(area);
    d().advance(1.1);
    GameApplication::ScreenResized({900, 900});
    d().advance(0.5);
    EXPECT_EQ(Area(), area);
    ExpectFit({1136, 640}, {1136, 640});
}

// A resize in the middle of a purchase (the design chooser up, or the gift bar filling after the
// confirm) waits: the purchase runs to its end, its gift box opens, and the next screen takes
// the new size.
TEST_F(ResizeTest, APurchaseUnderWayRunsToItsEndFirst) {
    for (const bool afterConfirm : {false, true}) {
        SCOPED_TRACE(afterConfirm ? "the gift bar fills" : "the design chooser is up");
        Start({});
        GameApplication::FitScreen({1136, 640});
        Persist::WriteBool(ItemDone(1), true);
        Persist::WriteInt(Keys::PA1_UpgradeCNT, 5);
        PlayArea_1* area = OpenArea();
        ASSERT_NE(area, nullptr);
        if (afterConfirm) {
            BuyAndConfirm(2);
            d().advance(1.0);
        } else {
            BuyItem(2);
            d().advance(2.5);
        }
        GameApplication::ScreenResized({1000, 1000});
        d().advance(0.5);
        EXPECT_EQ(Area(), area);
        ExpectFit({1136, 640}, {1136, 640});
        if (!afterConfirm) ConfirmDesign();
        d().advance(3.1);
        EXPECT_NE(d().findOf<PlayArea_GiftOpen>(), nullptr) << "the purchase's gift step ran";
        EXPECT_EQ(Area(), area);
        GameApplication::ApplyPendingFit();
    }
}

TEST_F(ResizeTest, TheSameSizeChangesNothing) {
    PlayArea_1* area = OpenArea();
    GameApplication::ScreenResized({1136, 640});
    d().advance(0.5);
    EXPECT_EQ(Area(), area);
    EXPECT_FALSE(GameApplication::ApplyPendingFit());
}

}  // namespace
