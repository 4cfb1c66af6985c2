// The level-data holders the level screen creates: which holder writes which level, that a
// holder writes only its own range, and that it sits inert in the screen.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/run/Director.h"
#include "engine/testing/Driver.h"
#include "game/levels/DataFile.h"

namespace {

bool AllZero() {
    for (const eng::Vec2& p : TilePOS) {
        if (p != eng::Vec2{}) return false;
    }
    return true;
}

}  // namespace

TEST(LevelDataHolders, EachRangeHasItsHolder) {
    eng::testing::Driver driver;
    eng::Scene* scene = eng::Scene::create();
    driver.run(scene);
    struct Case {
        int level, holder;
    };
    for (Case c : {Case{1, 1},
                   {100, 1},
                   {101, 2},
                   {150, 2},
                   {200, 2},
                   {201, 3},
                   {300, 3},
                   {301, 2},
                   {401, 3},
                   {999, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LoadLevelLayout(c.level);
        const auto expected = TilePOS;
        LoadLevelLayout(37);  // an earlier level's layout must not survive
        LevelDataHolder* h = CreateLevelDataHolder(c.level);
        EXPECT_EQ(LevelHolderFor(c.level), c.holder);
        EXPECT_EQ(TilePOS, expected);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(dynamic_cast<DataFile_L1*>(h) != nullptr, c.holder == 1);
        EXPECT_EQ(dynamic_cast<DataFile_L2*>(h) != nullptr, c.holder == 2);
        EXPECT_EQ(dynamic_cast<DataFile_L3*>(h) != nullptr, c.holder == 3);
        scene->addChild(h, 0);
        EXPECT_EQ(h->getChildrenCount(), 0u);  // draws nothing
    }
}

TEST(LevelDataHolders, WriteOnlyLevelsOfTheirRange) {
    eng::testing::Driver driver;
    driver.run(eng::Scene::create());
    ResetTilePOS();
    DataFile_L1::create(150);
    EXPECT_TRUE(AllZero());
    DataFile_L3::create(100);
    EXPECT_TRUE(AllZero());
    DataFile_L2::create(150);
    EXPECT_FALSE(AllZero());
    // Level 301 plays level 101: the second holder writes it, the first does not.
    ResetTilePOS();
    DataFile_L1::create(301);
    EXPECT_TRUE(AllZero());
    DataFile_L2::create(301);
    EXPECT_FALSE(AllZero());
    // A level 0 holder plays level 1.
    ResetTilePOS();
    DataFile_L1::create(0);
    EXPECT_EQ(TilePOS[5], (eng::Vec2{108, 49}));
}

TEST(LevelDataHolders, SitInertWithTheScreensInputGating) {
    eng::testing::Driver driver;
    eng::Scene* scene = eng::Scene::create();
    driver.run(scene);
    LevelDataHolder* h = CreateLevelDataHolder(5);
    ASSERT_NE(h, nullptr);
    scene->addChild(h, 0);
    auto& dispatcher = eng::Director::instance().getEventDispatcher();
    EXPECT_FALSE(dispatcher.isEnabled());
    driver.advance(0.9);
    EXPECT_FALSE(dispatcher.isEnabled());
    driver.advance(0.2);
    EXPECT_TRUE(dispatcher.isEnabled());
    driver.tap({300, 200});
    EXPECT_EQ(h->touchPoint(), (eng::Vec2{300, 200}));
    driver.advance(1.0);
    EXPECT_TRUE(h->isKeyboardEnabled());
    driver.back();  // does nothing
    EXPECT_EQ(driver.scene(), scene);
    EXPECT_EQ(h->level(), 5);
}
