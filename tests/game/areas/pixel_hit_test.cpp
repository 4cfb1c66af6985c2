// The areas' pixel-exact hit test and the pan and zoom layer on the area screen, as a player uses
// them: a pinch and a drag in the design layout, the long press that lands on an item's drawn
// pixels and not on the transparent margin of its box (a fixture picture with known quarters),
// at zoom 1.0 and 1.2 and panned, and the long press that opens a panel while a finger stays on
// the layer.
#include <filesystem>
#include <string>
#include <vector>

#include "areas_test_support.h"
#include "engine/services/Assets.h"
#include "game/areas/PixelCollision.h"
#include "game/areas/Scroll_Scale.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using areas_test::AreaTest;
using eng::Vec2;

// In the design layout: zoom 1.2 by spreading two fingers below the room's middle (no marker or
// button lies under them), both lifted.
void ZoomIn(eng::testing::Driver& d) {
    d.touchDown({468, 150}, 0);
    d.touchDown({668, 150}, 1);
    for (int i = 1; i <= 5; ++i) d.touchMove({668.f + 20.f * float(i), 150}, 1);
    d.touchUp({768, 150}, 1);
    d.touchUp({468, 150}, 0);
    d.advance(0.5);  // any drift comes to rest
}

TEST_F(AreaTest, InTheDesignLayoutAPinchZoomsTheRoomAndADragPansIt) {
    PlayArea_1* area = OpenArea();
    Scroll_Scale* pan = area->panLayer();
    ASSERT_NE(pan, nullptr);
    ZoomIn(d());
    EXPECT_FLOAT_EQ(pan->getScale(), 1.0f) << "the hub layout keeps the room still";
    EXPECT_EQ(pan->getPosition(), Vec2(568, 320));

    EnterDesign();
    ZoomIn(d());
    EXPECT_FLOAT_EQ(pan->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(GameGlobals::_scaleCommon, 1.2f);
    const Vec2 before = pan->getPosition();
    ASSERT_GT(before.x - 50, 454.4f);
    const Vec2 roomAt = area->room()->convertToWorldSpace({700, 400});
    d().touchDown({500, 200});
    for (int i = 1; i <= 5; ++i) d().touchMove({500.f - 10.f * float(i), 200.f - 8.f * float(i)});
    EXPECT_NEAR(pan->getPositionX(), before.x - 50, 0.01f);
    EXPECT_NEAR(pan->getPositionY(), before.y - 40, 0.01f);
    EXPECT_NEAR(area->room()->convertToWorldSpace({700, 400}).x, roomAt.x - 50, 0.01f)
        << "the room goes with the layer";
    d().touchUp({450, 160});
    EXPECT_FLOAT_EQ(pan->getScale(), 1.2f);
}

// A picture of an item replaced by a 2 x 2 fixture: upper left transparent, upper right opaque
// red, lower left opaque pure blue (no red: the hit rule misses it), lower right half-transparent
// red. No other picture has pixels in the fixture's pack, so only this item can be hit.
class PixelHitTest : public AreaTest {
  protected:
    static constexpr int kItem = 14;  // the teapoy, right of the room's middle

    void SetUp() override {
        AreaTest::SetUp();
        eng::AssetCatalog& catalog = eng::AssetCatalog::instance();
        savedPack_ = catalog.packDir();
        const unsigned char pixels[] = {
            0, 0, 0,   0,   220, 40, 40, 255,  // top row
            0, 0, 255, 255, 200, 0,  0,  128,  // bottom row
        };
        picture_ = WritePicture("PA1_Item_14_1.png", 2, 2, pixels);
        catalog.setPackDir(pack_.path());
        Persist::WriteBool(ItemDone(kItem), true);
    }
    void TearDown() override {
        eng::AssetCatalog::instance().setPackDir(savedPack_);
        AreaTest::TearDown();
    }

    struct Quarter {
        const char* name;
        Vec2 at;  // in the picture's own space, as a share of its size
        bool hit;
    };
    static constexpr Quarter kQuarters[] = {
        {"transparent", {0.25f, 0.75f}, false},
        {"opaque red", {0.75f, 0.75f}, true},
        {"opaque blue", {0.25f, 0.25f}, false},
        {"half-transparent red", {0.75f, 0.25f}, true},
    };
    // A picture of w x h RGBA pixels (rows from the top) in the fixture's pack.
    std::string WritePicture(const std::string& name, int w, int h, const unsigned char* rgba) {
        const std::string path = pack_.file(name);
        EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, rgba, w * 4), 0) << name;
        return path;
    }
    Vec2 WorldOf(const eng::Sprite* pic, Vec2 share) const {
        const eng::Size s = pic->getContentSize();
        return pic->convertToWorldSpace({share.x * s.width, share.y * s.height});
    }

    eng::testing::TempDir pack_;
    std::string picture_;
    std::string savedPack_;
};

TEST_F(PixelHitTest, ALongPressPicksTheItemOnlyOnItsDrawnPixelsAtEveryZoomAndPan) {
    PlayArea_1* area = OpenArea();
    EnterDesign();
    Scroll_Scale* pan = area->panLayer();
    const eng::Sprite* pic = area->itemNodes(kItem).newPic;
    ASSERT_TRUE(pic->isVisible());

    struct View {
        const char* name;
        bool zoom;
        Vec2 drag;  // then dragged by this much
        float scale;
    };
    const View views[] = {
        {"zoom 1.0", false, {0, 0}, 1.0f},
        {"zoom 1.2", true, {0, 0}, 1.2f},
        {"zoom 1.2, panned to the lower left", true, {-300, -200}, 1.2f},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        if (v.zoom) ZoomIn(d());
        if (v.drag.x != 0 || v.drag.y != 0) {
            d().drag({700, 200}, Vec2{700, 200} + v.drag, 10);
            d().advance(0.5);
        }
        ASSERT_FLOAT_EQ(pan->getScale(), v.scale);
        for (const Quarter& q : kQuarters) {
            SCOPED_TRACE(q.name);
            const Vec2 world = WorldOf(pic, q.at);
            ASSERT_GT(world.x, 0);
            ASSERT_LT(world.x, 1136) << "on screen";
            const Vec2 inRoom = area->room()->convertToNodeSpace(world);
            EXPECT_EQ(PixelCollision::getInstance()->collidesWithPoint(pic, inRoom), q.hit);
            EXPECT_FLOAT_EQ(pic->getScale(), 1.0f);

            d().touchDown(world);
            EXPECT_EQ(area->longPressPending(), q.hit);
            if (q.hit) {
                EXPECT_EQ(area->longPressItem(), kItem);
            }
            d().touchUp(world);
            ASSERT_FALSE(GameGlobals::isPanelOpen) << "the tap opened nothing";
        }
    }
    // The picture's pixels were read once: without its file the answers stay.
    std::filesystem::remove(picture_);
    for (const Quarter& q : kQuarters) {
        const Vec2 inRoom = area->room()->convertToNodeSpace(WorldOf(pic, q.at));
        EXPECT_EQ(PixelCollision::getInstance()->collidesWithPoint(pic, inRoom), q.hit) << q.name;
    }
}

// The long press opens the item's design (the finger is still on the pan layer), the finger lifts
// behind it, and the next one-finger drag must pan, not pinch against where that finger was.
TEST_F(PixelHitTest, ALongPressThatOpensAPanelThenAOneFingerDragPans) {
    PlayArea_1* area = OpenArea();
    EnterDesign();
    ZoomIn(d());
    Scroll_Scale* pan = area->panLayer();
    ASSERT_FLOAT_EQ(pan->getScale(), 1.2f);
    const Vec2 press = WorldOf(area->itemNodes(kItem).newPic, {0.75f, 0.75f});
    // The device numbers this finger 1 (the next drag's finger is 0): a finger left held under
    // its number would make two.
    d().touchDown(press, 1);
    ASSERT_TRUE(area->longPressPending());
    d().advance(1.1);
    EXPECT_TRUE(d().logContains("intersect:14"));
    d().touchUp(press, 1);
    d().advance(1.0);  // the design chooser takes touches 1.0 s after it opens
    // Back to the design layout as a player would get there.
    if (area->variantPanel().cancel->isVisible()) Tap(area->variantPanel().cancel);
    if (!area->designMode()) EnterDesign();
    ASSERT_TRUE(GameGlobals::isPlayAreaPnlOpen);
    ASSERT_FALSE(GameGlobals::isPanelOpen);

    const Vec2 before = pan->getPosition();
    d().touchDown({600, 250});
    for (int i = 1; i <= 4; ++i) d().touchMove({600.f - 10.f * float(i), 250});
    EXPECT_EQ(pan->heldCount(), 1u);
    EXPECT_FLOAT_EQ(pan->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(GameGlobals::_scaleCommon, 1.2f);
    EXPECT_NEAR(pan->getPositionX(), before.x - 40, 0.01f);
    EXPECT_NEAR(pan->getPositionY(), before.y, 0.01f);
    d().touchUp({560, 250});
}

// A finger pressed on a renovated item, then a second one: a pinch, not a long press.
TEST_F(PixelHitTest, ASecondFingerCallsOffTheLongPressOfTheFirst) {
    PlayArea_1* area = OpenArea();
    EnterDesign();
    const Vec2 press = WorldOf(area->itemNodes(kItem).newPic, {0.75f, 0.75f});
    auto intersects = [this] {
        int n = 0;
        for (const std::string& line : d().logLines()) n += line.find("intersect:14") != line.npos;
        return n;
    };
    struct Case {
        const char* name;
        bool second;
        int intersects;  // armed, and again when the check opens the design
    };
    for (const Case& c : {Case{"one finger", false, 2}, Case{"a second finger", true, 1}}) {
        SCOPED_TRACE(c.name);
        if (!area->designMode()) EnterDesign();
        const int before = intersects();
        d().touchDown(press, 0);
        ASSERT_TRUE(area->longPressPending());
        if (c.second) {
            d().touchDown({300, 150}, 1);
            d().touchMove(press + Vec2{2, 2}, 0);  // the pinch begins: the first finger still on it
        }
        d().advance(1.1);
        EXPECT_EQ(intersects() - before, c.intersects);
        if (c.second) d().touchUp({300, 150}, 1);
        d().touchUp(press + Vec2{2, 2}, 0);
        d().advance(1.0);
        // The design chooser the long press opened is cancelled as a player would.
        if (area->variantPanel().cancel->isVisible()) Tap(area->variantPanel().cancel);
        d().advance(0.6);
    }
}

// A bought item's old picture stays visible at opacity 0 over the room: it draws nothing, so a
// press through it reaches the renovated item beneath (the wing chair, item 10, under the
// teapoy's right end).
TEST_F(PixelHitTest, ABoughtItemsOldPictureAtOpacity0DoesNotHideTheItemBeneath) {
    const unsigned char clear[] = {0, 0, 0, 0};
    const unsigned char red[] = {220, 40, 40, 255};
    WritePicture("PA1_Item_14_1.png", 1, 1, clear);
    WritePicture("PA1_Item_14_0.png", 1, 1, red);
    WritePicture("PA1_Item_10_1.png", 1, 1, red);
    Persist::WriteBool(ItemDone(10), true);
    PlayArea_1* area = OpenArea();
    EnterDesign();
    const eng::Sprite* old14 = area->itemNodes(kItem).oldPic;
    ASSERT_TRUE(old14->isVisible());
    ASSERT_EQ(old14->getOpacity(), 0);
    const Vec2 inRoom{1076, 400};
    ASSERT_TRUE(old14->getBoundingBox().containsPoint(inRoom));
    ASSERT_TRUE(area->itemNodes(10).newPic->getBoundingBox().containsPoint(inRoom));
    EXPECT_FALSE(PixelCollision::getInstance()->collidesWithPoint(old14, inRoom));

    const Vec2 world = area->room()->convertToWorldSpace(inRoom);
    d().touchDown(world);
    EXPECT_TRUE(area->longPressPending());
    EXPECT_EQ(area->longPressItem(), 10);
    d().touchUp(world);
}

}  // namespace

namespace {

// A long press whose touch is called off (the window loses focus, the touch is cancelled) ends
// with it: no design chooser a second later, and the next press arms and opens one as usual.
TEST_F(PixelHitTest, ACancelledLongPressOpensNothingAndTheNextPressArms) {
    PlayArea_1* area = OpenArea();
    EnterDesign();
    const Vec2 press = WorldOf(area->itemNodes(kItem).newPic, {0.75f, 0.75f});
    auto& dispatcher = eng::Director::instance().getEventDispatcher();
    d().touchDown(press, 0);
    ASSERT_TRUE(area->longPressPending());
    d().advance(0.5);
    dispatcher.queueTouchCancelled(0, press);
    d().step();
    EXPECT_FALSE(area->longPressPending());
    d().advance(1.0);
    EXPECT_FALSE(area->variantPanel().cancel->isVisible()) << "the cancelled press opened it";
    EXPECT_FALSE(GameGlobals::isPanelOpen);

    d().touchDown(press, 0);
    EXPECT_TRUE(area->longPressPending()) << "the next press can't arm";
    d().advance(1.1);
    d().touchUp(press, 0);
    d().advance(1.0);
    EXPECT_TRUE(area->variantPanel().cancel->isVisible());
}

}  // namespace
