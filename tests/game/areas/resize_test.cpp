// A window that changes size: the game fits its screen to the new size. An area screen is
// rebuilt for it at once; any other screen keeps its fit (a screen and its popups share one),
// and the next full screen is built for the new size.
#include "engine/core/ColorLayer.h"
#include "engine/run/Director.h"
#include "game/areas/PlayArea_GiftOpen.h"
#include "game/board/Tile_PlayArea.h"
#include "game/chooser/Theme_Selection.h"
#include "game/frame/GameApplication.h"
#include "game/frame/Setting_Popup.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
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

namespace {

// Windows of any shape: a full-screen cover over the area (the theme popup's background, the
// settings popup's dim) spans the whole visible area and takes every touch on it, so a tap beside
// the design's 1136 units (on the area's home button in a wide window, in a corner) reaches
// nothing beneath.
TEST_F(AreaTest, ACoverTakesEveryTouchOfTheVisibleAreaInAnyWindow) {
    struct Window {
        const char* name;
        eng::Size size;
    };
    const Window windows[] = {
        {"1136 wide", {1136, 640}},
        {"1600 wide", {1600, 640}},
        {"1820 wide", {1820, 640}},
        {"portrait", {640, 1136}},
    };
    struct Cover {
        const char* name;
        std::function<Screen*(PlayArea_1*)> open;
    };
    const Cover covers[] = {
        {"theme popup",
         [](PlayArea_1* a) -> Screen* { return Screen::OpenPopup<Theme_Selection>(a); }},
        {"settings popup",
         [](PlayArea_1* a) -> Screen* { return Screen::OpenPopup<Setting_Popup>(a); }},
    };
    for (const Window& w : windows) {
        for (const Cover& c : covers) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.name);
            eng::testing::Options o;
            o.window = w.size;
            Start(o);
            // Every hub button shows; the day's reward is taken.
            Persist::WriteInt(Keys::Level_Open, 20);
            Persist::WriteBool(Keys::DailyRewardFirstTime, true);
            Persist::WriteInt(Keys::DailyRewardDate, 10);
            GameApplication::FitScreen(w.size);
            PlayArea_1* area = OpenArea(2.1);
            ASSERT_NE(area, nullptr);
            Screen* popup = c.open(area);
            ASSERT_NE(popup, nullptr);
            d().advance(2.1);
            const eng::Size v = eng::Director::instance().getVisibleSize();
            // Beside the design's width, the visible corners, and the home button wherever
            // the fitting put it (in sight only in landscape windows).
            std::vector<eng::Vec2> taps = {{4, 4},
                                           {v.width - 4, 4},
                                           {4, v.height - 4},
                                           {v.width - 4, v.height - 4},
                                           {v.width - 30, v.height / 2},
                                           {30, v.height / 2}};
            const eng::Vec2 home = eng::testing::Driver::centreOf(area->homeButton());
            if (home.x > 0 && home.x < v.width && home.y > 0 && home.y < v.height)
                taps.push_back(home);
            const eng::Vec2 settings = eng::testing::Driver::centreOf(area->settingsButton());
            if (settings.x > 0 && settings.x < v.width && settings.y > 0 && settings.y < v.height)
                taps.push_back(settings);
            for (eng::Vec2 p : taps) {
                d().tap(p);
                d().advance(0.6);
            }
            EXPECT_EQ(driver->sceneName(), "PlayArea_1");
            EXPECT_EQ(popup->getParent(), area) << "the popup was closed by a tap beside it";
            int settingsPopups = 0;
            eng::testing::Driver::visit(d().scene(), [&](eng::Node* n) {
                settingsPopups += dynamic_cast<Setting_Popup*>(n) != nullptr;
            });
            EXPECT_LE(settingsPopups, 1) << "the area's settings button took a tap";
        }
    }
}

}  // namespace

namespace {

// Beside the room of a window wider than it, the room's own edge colour shows, not black; a
// window of the design's shape draws nothing extra.
TEST_F(AreaTest, AWideWindowShowsTheRoomsColourBesideIt) {
    for (eng::Size window : {eng::Size{1820, 640}, eng::Size{1136, 640}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.width)) + " wide");
        eng::testing::Options o;
        o.window = window;
        Start(o);
        GameApplication::FitScreen(window);
        PlayArea_1* area = OpenArea();
        const eng::ColorLayer* bands = nullptr;
        for (eng::Node* n : area->getChildren())
            if (n->kind() == eng::Node::Kind::ColorLayer && n->getLocalZOrder() < 0)
                bands = static_cast<eng::ColorLayer*>(n);
        if (window.width <= 1136) {
            EXPECT_EQ(bands, nullptr);
            continue;
        }
        ASSERT_NE(bands, nullptr);
        EXPECT_EQ(bands->getOpacity(), 255);
        EXPECT_LT(bands->getLocalZOrder(), 0) << "it lies behind the room";
        EXPECT_GE(bands->getContentSize().width, eng::Director::instance().getVisibleSize().width);
    }
}

}  // namespace

namespace {

// A level's background fills the visible area of any window, so no band shows beside the board.
TEST_F(AreaTest, ALevelsBackgroundFillsAnyWindow) {
    for (eng::Size window : {eng::Size{1136, 640}, eng::Size{1820, 640}, eng::Size{2000, 1000},
                             eng::Size{640, 1136}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.width)) + "x" +
                     std::to_string(static_cast<int>(window.height)));
        eng::testing::Options o;
        o.window = window;
        Start(o);
        GameApplication::FitScreen(window);
        GameGlobals::SelectedPlayArea = 20;
        d().run(Tile_PlayArea::createScene());
        d().advance(0.5);
        const Tile_PlayArea* level = d().findOf<Tile_PlayArea>();
        ASSERT_NE(level, nullptr);
        const eng::Sprite* bg = level->backgroundPicture();
        ASSERT_NE(bg, nullptr);
        const eng::Size c = bg->getContentSize();
        const eng::Vec2 lo = bg->convertToWorldSpace({0, 0});
        const eng::Vec2 hi = bg->convertToWorldSpace({c.width, c.height});
        const eng::Size v = eng::Director::instance().getVisibleSize();
        EXPECT_LE(std::min(lo.x, hi.x), 0.5f);
        EXPECT_LE(std::min(lo.y, hi.y), 0.5f);
        EXPECT_GE(std::max(lo.x, hi.x), v.width - 0.5f);
        EXPECT_GE(std::max(lo.y, hi.y), v.height - 0.5f);
    }
}

}  // namespace
