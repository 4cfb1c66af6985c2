// The pixel point test the mini game picks its tiles with, and the areas' long-press test that
// shares its read-back: transparent corners, tilted pictures, children drawn with the tile,
// hidden pictures, and the picture left as it was.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "game/areas/PixelCollision.h"
#include "game/frame/PixelProbe.h"
#include "game/minigame/PixelCollision2.h"
#include "tests/game/game_test_support.h"

namespace {

class PixelTest : public game_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        parent_ = eng::Node::create();
        parent_->retain();
        parent_->setPosition(300, 200);
        box_ = eng::Sprite::create("MG_PA_Tile_Box.png");
        parent_->addChild(box_);
        size_ = box_->getContentSize();
    }
    void TearDown() override {
        parent_->release();
        GameTest::TearDown();
    }
    static bool Tile(const eng::Node* n, eng::Vec2 p) {
        return PixelCollision2::getInstance()->collidesWithPoint(n, p);
    }
    static bool Item(const eng::Sprite* s, eng::Vec2 p) {
        return PixelCollision::getInstance()->collidesWithPoint(s, p);
    }
    // One unit inside the box's upper-left corner (the box is centred on the parent's origin).
    eng::Vec2 Corner() const { return {-size_.width / 2 + 1, size_.height / 2 - 1}; }

    eng::Node* parent_ = nullptr;
    eng::Sprite* box_ = nullptr;
    eng::Size size_;
};

TEST_F(PixelTest, TheCornerOfATileIsTransparentAndItsBodyDrawn) {
    ASSERT_GT(size_.width, 20);
    EXPECT_TRUE(Tile(box_, {0, 0}));
    EXPECT_TRUE(Tile(box_, {size_.width / 2 - 8, 0}));
    EXPECT_FALSE(Tile(box_, Corner()));
    EXPECT_FALSE(Tile(box_, {size_.width, 0})) << "beside the picture";
    // The areas' test answers alike, through a zoomed room as well.
    EXPECT_TRUE(Item(box_, {0, 0}));
    EXPECT_FALSE(Item(box_, Corner()));
    parent_->setScale(1.6f);
    EXPECT_TRUE(Item(box_, {0, 0}));
    EXPECT_FALSE(Item(box_, Corner()));
    EXPECT_FLOAT_EQ(box_->getScale(), 1.0f);
}

TEST_F(PixelTest, ATiltedTileFollowsItsRotation) {
    for (float tilt : {-10.f, 7.f, 10.f}) {
        SCOPED_TRACE(tilt);
        box_->setRotation(tilt);
        const eng::Rect bb = box_->getBoundingBox();
        // Every corner of the box's bounding box lies outside the tilted picture.
        for (eng::Vec2 p : {eng::Vec2{bb.minX() + 1, bb.minY() + 1},
                            {bb.maxX() - 1, bb.minY() + 1},
                            {bb.minX() + 1, bb.maxY() - 1},
                            {bb.maxX() - 1, bb.maxY() - 1}}) {
            EXPECT_TRUE(bb.containsPoint(p));
            EXPECT_FALSE(Tile(box_, p)) << p.x << ", " << p.y;
        }
        EXPECT_TRUE(Tile(box_, {0, 0}));
        EXPECT_FLOAT_EQ(box_->getRotation(), tilt);
    }
    EXPECT_EQ(box_->getPosition(), eng::Vec2(0, 0));
}

TEST_F(PixelTest, ChildrenAreDrawnWithTheTileButNotWithAnAreaItem) {
    // A picture centred on the box's upper-left corner covers the corner's transparent margin.
    eng::Sprite* child = eng::Sprite::create("MG_PA_Tile_No_1.png");
    child->setPosition(0, size_.height);
    box_->addChild(child);
    EXPECT_TRUE(Tile(box_, Corner()));
    EXPECT_FALSE(Item(box_, Corner())) << "an area item is tested alone";
    EXPECT_FALSE(PixelProbe::RedAt(box_, Corner(), PixelProbe::Children::Ignored));
    child->setVisible(false);
    EXPECT_FALSE(Tile(box_, Corner())) << "a hidden child draws nothing";
    child->setVisible(true);
    box_->setVisible(false);
    EXPECT_FALSE(Tile(box_, {0, 0})) << "a hidden tile draws nothing, children neither";
    EXPECT_FALSE(Tile(box_, Corner()));
    EXPECT_EQ(PixelProbe::DrawnAt(box_, {0, 0}, PixelProbe::Children::Drawn),
              eng::Color4B(0, 0, 0, 0));
}

TEST_F(PixelTest, APictureWithoutAParentDrawsNothing) {
    eng::Sprite* loose = eng::Sprite::create("MG_PA_Tile_Box.png");
    loose->retain();
    EXPECT_FALSE(Tile(loose, {0, 0}));
    EXPECT_FALSE(Item(loose, {0, 0}));
    loose->release();
    EXPECT_FALSE(Tile(nullptr, {0, 0}));
}

}  // namespace
