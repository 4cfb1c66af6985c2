// The window's drawing of the node tree, read back pixel by pixel from SDL's offscreen driver
// with the software renderer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/board_scene.h"
#include "engine/action/Actions.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Label.h"
#include "engine/core/Menu.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/run/Director.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Textures.h"
#include "engine/sdl/Window.h"
#include "engine/services/Assets.h"
#include "engine/testing/Driver.h"
#include "tests/sdl/AllocationCounter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;
using namespace eng;

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A pack of its own for these tests, with pictures of exactly known pixels.
class TestPack {
  public:
    TestPack() {
        dir_ = fs::temp_directory_path() / ("tilecove_render_pack_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        std::ofstream m(dir_ / "manifest.tsv");
        m << "# kind\tname\twidth\theight\n";
        solid("red.png", 20, 10, {255, 0, 0}, m);
        solid("green.png", 20, 10, {0, 255, 0}, m);
        solid("blue.png", 20, 10, {0, 0, 255}, m);
        solid("bar.png", 40, 10, {0, 255, 0}, m);
        solid("white.png", 10, 10, {255, 255, 255}, m);
        // Left half red, right half blue: shows flips.
        std::vector<unsigned char> px(20 * 10 * 4);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                unsigned char* p = &px[(y * 20 + x) * 4];
                p[0] = x < 10 ? 255 : 0;
                p[1] = 0;
                p[2] = x < 10 ? 0 : 255;
                p[3] = 255;
            }
        stbi_write_png((dir_ / "halves.png").c_str(), 20, 10, 4, px.data(), 80);
        m << "picture\thalves.png\t20\t10\n";
        // Every opacity from clear on the left to opaque on the right, in changing colours.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                unsigned char* p = &px[(y * 20 + x) * 4];
                p[0] = static_cast<unsigned char>(40 + y * 20);
                p[1] = static_cast<unsigned char>(250 - x * 12);
                p[2] = static_cast<unsigned char>(x * 13);
                p[3] = static_cast<unsigned char>(x * 255 / 19);
            }
        stbi_write_png((dir_ / "gradient.png").c_str(), 20, 10, 4, px.data(), 80);
        m << "picture\tgradient.png\t20\t10\n";
        m << "picture\tnot_in_pack.png\t30\t30\n";
        m << "particle\tdots.plist\n";
        m << "particle\tpieces.plist\n";
        std::ofstream(dir_ / "pieces.plist")
            << "duration -1\nrate 600\nlife 5\nspeed 0\nspread 0\nsize 12\nmax 20\n"
               "color 255 255 255 255\ntexture blue.png\n";
        std::ofstream(dir_ / "dots.plist") << "duration -1\nrate 600\nlife 5\nspeed 0\nspread 0\n"
                                              "size 8\nmax 20\ncolor 255 255 0 255\n";
    }
    ~TestPack() { fs::remove_all(dir_); }
    std::string manifest() const { return (dir_ / "manifest.tsv").string(); }
    std::string dir() const { return dir_.string(); }

  private:
    void solid(const char* name, int w, int h, Rgb c, std::ofstream& m) {
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = static_cast<unsigned char>(c.r);
            px[i + 1] = static_cast<unsigned char>(c.g);
            px[i + 2] = static_cast<unsigned char>(c.b);
            px[i + 3] = 255;
        }
        stbi_write_png((dir_ / name).c_str(), w, h, 4, px.data(), w * 4);
        m << "picture\t" << name << "\t" << w << "\t" << h << "\n";
    }
    fs::path dir_;
};

class RenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { pack_ = new TestPack(); }
    static void TearDownTestSuite() {
        delete pack_;
        pack_ = nullptr;
    }

    void SetUp() override { open(200, 120); }

    void TearDown() override {
        renderer_.reset();
        labels_.reset();
        fonts_.reset();
        textures_.reset();
        window_.reset();
        driver_.reset();
        AssetCatalog::instance().loadDefaults();
    }

    // A window of w x h pixels showing a design area of the same size.
    void open(int w, int h) {
        TearDown();
        eng::testing::Options o;
        o.window = {static_cast<float>(w), static_cast<float>(h)};
        driver_ = std::make_unique<eng::testing::Driver>(o);
        AssetCatalog::instance().loadManifest(pack_->manifest());
        AssetCatalog::instance().setPackDir(pack_->dir());
        window_ = std::make_unique<sdl::Window>();
        sdl::WindowOptions wo;
        wo.width = w;
        wo.height = h;
        wo.headless = true;
        ASSERT_TRUE(window_->open(wo));
        textures_ = std::make_unique<sdl::TextureCache>(window_->renderer(), false);
        fonts_ = std::make_unique<sdl::FontCache>(pack_->dir());
        labels_ = std::make_unique<sdl::LabelTextures>(window_->renderer(), *fonts_);
        renderer_ = std::make_unique<sdl::SceneRenderer>(window_->renderer(), *textures_, *labels_);
        renderer_->setViewport(w, h);
        w_ = w;
        h_ = h;
    }

    Scene* show(Node* content) {
        Scene* s = Scene::create();
        s->addChild(content);
        driver_->run(s);
        return s;
    }

    // Draws a frame and reads it back.
    void render() {
        renderer_->drawFrame(++frame_);
        px_.assign(static_cast<size_t>(w_) * h_ * 4, 0);
        ASSERT_EQ(SDL_RenderReadPixels(window_->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                       px_.data(), w_ * 4),
                  0);
    }
    // The pixel at a design point (y up).
    Rgb at(float x, float y) const {
        int wx = static_cast<int>(x), wy = h_ - 1 - static_cast<int>(y);
        const unsigned char* p = &px_[(static_cast<size_t>(wy) * w_ + wx) * 4];
        return {p[0], p[1], p[2]};
    }
    bool isRed(float x, float y) const {
        Rgb c = at(x, y);
        return c.r > 200 && c.g < 50 && c.b < 50;
    }
    bool isBlack(float x, float y) const {
        Rgb c = at(x, y);
        return c.r < 10 && c.g < 10 && c.b < 10;
    }
    int countNonBlack() const {
        int n = 0;
        for (size_t i = 0; i < px_.size(); i += 4)
            if (px_[i] > 10 || px_[i + 1] > 10 || px_[i + 2] > 10) ++n;
        return n;
    }

    static TestPack* pack_;
    std::unique_ptr<eng::testing::Driver> driver_;
    std::unique_ptr<sdl::Window> window_;
    std::unique_ptr<sdl::TextureCache> textures_;
    std::unique_ptr<sdl::FontCache> fonts_;
    std::unique_ptr<sdl::LabelTextures> labels_;
    std::unique_ptr<sdl::SceneRenderer> renderer_;
    std::vector<unsigned char> px_;
    int w_ = 0, h_ = 0;
    uint64_t frame_ = 0;
};

TestPack* RenderTest::pack_ = nullptr;

TEST_F(RenderTest, SpriteLandsWhereItsPositionAndAnchorPutIt) {
    Sprite* s = Sprite::create("red.png");  // 20 x 10, anchor at its centre
    s->setPosition(50, 30);
    show(s);
    render();
    EXPECT_TRUE(isRed(50, 30));
    EXPECT_TRUE(isRed(41, 26));
    EXPECT_TRUE(isRed(59, 34));
    EXPECT_TRUE(isBlack(38, 30));
    EXPECT_TRUE(isBlack(62, 30));
    EXPECT_TRUE(isBlack(50, 37));
    EXPECT_TRUE(isBlack(50, 23));

    s->setAnchorPoint({0, 0});
    render();
    EXPECT_TRUE(isRed(51, 31));
    EXPECT_TRUE(isRed(69, 39));
    EXPECT_TRUE(isBlack(48, 31));
}

TEST_F(RenderTest, TransformsOfTheNodeAndItsParents) {
    struct Case {
        const char* what;
        float scale, rotation, rotationY;
        float parentScale;
        // A point that must be red and one that must stay black (design units, around (100, 60)).
        float inX, inY, outX, outY;
    };
    const Case cases[] = {
        {"plain", 1, 0, 0, 1, 108, 60, 112, 60},
        {"scale 2", 2, 0, 0, 1, 118, 68, 122, 60},
        {"parent scale 2", 1, 0, 0, 2, 118, 68, 122, 60},
        {"rotated 90 clockwise", 1, 90, 0, 1, 100, 68, 108, 60},
        {"turned 60 about the vertical axis", 1, 0, 60, 1, 104, 60, 107, 60},
        {"scale 0", 0, 0, 0, 1, -1, -1, 100, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        parent->setPosition(100, 60);
        parent->setScale(c.parentScale);
        Sprite* s = Sprite::create("red.png");
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        s->setRotationY(c.rotationY);
        parent->addChild(s);
        show(parent);
        render();
        if (c.inX >= 0) {
            EXPECT_TRUE(isRed(c.inX, c.inY));
        }
        EXPECT_TRUE(isBlack(c.outX, c.outY));
    }
}

TEST_F(RenderTest, RotationIsClockwiseAndFlipsMirror) {
    Sprite* s = Sprite::create("halves.png");  // red left, blue right
    s->setPosition(100, 60);
    show(s);
    render();
    EXPECT_TRUE(isRed(93, 60));
    EXPECT_GT(at(107, 60).b, 200);

    s->setRotation(90);  // clockwise: the left (red) half ends up on top
    render();
    EXPECT_TRUE(isRed(100, 67));
    EXPECT_GT(at(100, 53).b, 200);

    s->setRotation(0);
    s->setFlippedX(true);
    render();
    EXPECT_GT(at(93, 60).b, 200);
    EXPECT_TRUE(isRed(107, 60));
}

TEST_F(RenderTest, VisibilityOpacityAndCascading) {
    Node* parent = Node::create();
    Sprite* s = Sprite::create("red.png");
    s->setPosition(50, 50);
    parent->addChild(s);
    show(parent);

    parent->setVisible(false);
    render();
    EXPECT_TRUE(isBlack(50, 50)) << "visibility cascades";

    parent->setVisible(true);
    s->setOpacity(128);
    render();
    EXPECT_NEAR(at(50, 50).r, 128, 3);

    s->setOpacity(255);
    parent->setOpacity(128);
    render();
    EXPECT_GT(at(50, 50).r, 250) << "opacity does not cascade unless asked";
    parent->setCascadeOpacityEnabled(true);
    render();
    EXPECT_NEAR(at(50, 50).r, 128, 3);

    s->setOpacity(0);
    render();
    EXPECT_TRUE(isBlack(50, 50));
}

// A button's opacity and colour are its picture's: a popup's dim backdrop (a half-clear item)
// lets the screen beneath show through.
TEST_F(RenderTest, AMenuItemsOpacityAndColourReachItsPicture) {
    MenuItemImage* item = MenuItemImage::create("white.png");
    item->setPosition(50, 50);
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(item);
    show(menu);
    item->setOpacity(128);
    render();
    EXPECT_NEAR(at(50, 50).r, 128, 3);
    item->setOpacity(255);
    item->setColor({0, 255, 0});
    render();
    EXPECT_LT(at(50, 50).r, 10);
    EXPECT_GT(at(50, 50).g, 250);
}

TEST_F(RenderTest, TintMultipliesThePicture) {
    Sprite* s = Sprite::create("white.png");
    s->setPosition(50, 50);
    s->setColor({0, 255, 0});
    show(s);
    render();
    Rgb c = at(50, 50);
    EXPECT_LT(c.r, 10);
    EXPECT_GT(c.g, 250);
}

TEST_F(RenderTest, ZOrderThenInsertionOrder) {
    Node* root = Node::create();
    Sprite* red = Sprite::create("red.png");
    Sprite* green = Sprite::create("green.png");
    Sprite* blue = Sprite::create("blue.png");
    for (Sprite* s : {red, green, blue}) s->setPosition(100, 60);
    root->addChild(red, 5);
    root->addChild(green, 1);
    root->addChild(blue, 1);  // same z as green, added later: above green
    show(root);
    render();
    EXPECT_TRUE(isRed(100, 60));
    red->setLocalZOrder(0);
    render();
    EXPECT_GT(at(100, 60).b, 200);

    // A child with negative z is drawn under its parent.
    Sprite* under = Sprite::create("red.png");
    under->setAnchorPoint({0, 0});
    blue->addChild(under, -1);
    render();
    EXPECT_GT(at(100, 60).b, 200);
}

TEST_F(RenderTest, ColourLayerProgressBarAndParticles) {
    Node* root = Node::create();
    ColorLayer* layer = ColorLayer::create({0, 0, 255, 255}, 30, 20);
    layer->setPosition(10, 10);
    root->addChild(layer);
    ProgressBar* bar = ProgressBar::create("bar.png");  // 40 x 10
    bar->setPosition(100, 60);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    root->addChild(bar);
    ParticleSystem* dots = ParticleSystem::create("dots.plist");
    dots->setPosition(160, 100);
    root->addChild(dots);
    show(root);
    driver_->step();  // particles are born in the update
    render();
    EXPECT_GT(at(20, 20).b, 250);
    EXPECT_TRUE(isBlack(45, 20));
    EXPECT_GT(at(85, 60).g, 200) << "the filled half";
    EXPECT_TRUE(isBlack(110, 60)) << "the empty half";
    Rgb p = at(160, 100);
    EXPECT_GT(p.r, 100);
    EXPECT_GT(p.g, 100);
    EXPECT_LT(p.b, 60);

    bar->setType(ProgressBar::Type::Radial);
    bar->setMidpoint({0.5f, 0.5f});
    bar->setPercentage(25);  // the quarter from twelve to three o'clock
    render();
    EXPECT_GT(at(110, 62).g, 200);
    EXPECT_TRUE(isBlack(90, 58));
}

// A particle system draws its particles with the picture its description names, or with the
// one the game gives it later; without either they are soft dots of the description's colour.
TEST_F(RenderTest, ParticlesDrawWithTheirPicture) {
    ParticleSystem* pieces = ParticleSystem::create("pieces.plist");
    EXPECT_EQ(pieces->getTexture(), "blue.png");
    pieces->setPosition(100, 60);
    show(pieces);
    driver_->step();
    render();
    Rgb c = at(100, 60);
    EXPECT_GT(c.b, 200);
    EXPECT_LT(c.r, 40);
    // The game gives the burst another picture: the next particles are drawn with it.
    pieces->setTexture("red.png");
    pieces->resetSystem();
    driver_->step();
    render();
    EXPECT_TRUE(isRed(100, 60));
    // Pictures are square to the particle's size along their longer side (red is 20 x 10):
    // a particle of size 12 covers 12 x 6 units round its centre.
    EXPECT_TRUE(isRed(105, 60));
    EXPECT_TRUE(isBlack(100, 65));
}

TEST_F(RenderTest, ScrollViewClipsItsChildren) {
    ScrollView* view = ScrollView::create({60, 40});
    view->setPosition(20, 20);
    view->setInnerContainerSize({300, 40});
    Sprite* inside = Sprite::create("red.png");
    inside->setPosition(30, 20);
    Sprite* beyond = Sprite::create("red.png");
    beyond->setPosition(120, 20);  // inner x 120: outside the 60-unit window
    view->getInnerContainer()->addChild(inside);
    view->getInnerContainer()->addChild(beyond);
    show(view);
    render();
    EXPECT_TRUE(isRed(50, 40));
    EXPECT_TRUE(isBlack(140, 40));

    view->setClippingEnabled(false);
    render();
    EXPECT_TRUE(isRed(140, 40));
}

// A boxed caption that shrinks keeps its lines and stays inside its box; the same caption left to
// wrap runs onto more lines, out of the box's height.
TEST_F(RenderTest, AShrinkingLabelStaysInsideItsBox) {
    struct Lit {
        int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    };
    auto litArea = [this] {
        Lit a;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (!isBlack(static_cast<float>(x), static_cast<float>(y))) {
                    a.left = std::min(a.left, x);
                    a.right = std::max(a.right, x);
                    a.bottom = std::min(a.bottom, y);
                    a.top = std::max(a.top, y);
                }
        return a;
    };
    Label* l = Label::createWithTTF("A caption far too long\nfor its bubble", "", 20, {80, 30});
    l->setPosition(100, 60);
    show(l);

    l->setOverflow(TextOverflow::Shrink);
    render();
    const Lit shrunk = litArea();
    ASSERT_GE(shrunk.right, 0) << "the text is drawn";
    EXPECT_GE(shrunk.left, 60 - 1);
    EXPECT_LE(shrunk.right, 140 + 1);
    EXPECT_GE(shrunk.bottom, 45 - 1);
    EXPECT_LE(shrunk.top, 75 + 1);
    EXPECT_GT(shrunk.right - shrunk.left, 60) << "it fills the box's width";

    l->setOverflow(TextOverflow::Wrap);
    render();
    const Lit wrapped = litArea();
    EXPECT_GT(wrapped.top - wrapped.bottom, 40) << "wrapped onto more lines";
}

// Tools that check a frame's layout see every item drawn; a label's box is the part its letters
// cover, and a frame drawn without labels shows only what lies under them.
TEST_F(RenderTest, AnObserverSeesEachLabelsLettersAndTheGroundLeavesThemOut) {
    Label* l = Label::createWithTTF("HELLO", "", 30);
    l->setPosition(100, 60);
    show(l);
    std::vector<sdl::DrawnItem> seen;
    renderer_->setObserver([&](const sdl::DrawnItem& it) { seen.push_back(it); });
    renderer_->setDrawLabels(false);
    render();
    renderer_->setObserver(nullptr);
    renderer_->setDrawLabels(true);
    int lit = 0;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            lit += isBlack(static_cast<float>(x), static_cast<float>(y)) ? 0 : 1;
    EXPECT_EQ(lit, 0) << "no letters in the ground";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].what, sdl::DrawnItem::What::Text);
    EXPECT_NEAR(seen[0].textPixels, 30.f, 0.5f);

    render();
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (!isBlack(static_cast<float>(x), static_cast<float>(y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    ASSERT_GE(right, 0);
    // Window pixels run top down; the design's y runs up.
    EXPECT_NEAR(seen[0].x0, left, 3.f);
    EXPECT_NEAR(seen[0].x1, right + 1, 3.f);
    EXPECT_NEAR(seen[0].y0, h_ - 1 - top, 3.f);
    EXPECT_NEAR(seen[0].y1, h_ - bottom, 3.f);
}

TEST_F(RenderTest, LabelsDrawTextWithTheFallbackFontAndLetterOpacity) {
    Label* l = Label::createWithTTF("HELLO", "no such font.ttf", 30);
    l->setPosition(100, 60);
    show(l);
    render();
    int lit = countNonBlack();
    EXPECT_GT(lit, 100);
    EXPECT_TRUE(driver_->logContains("not in the asset pack")) << "the fallback is logged";

    l->setAllLettersOpacity(0);
    render();
    EXPECT_EQ(countNonBlack(), 0);

    l->setAllLettersOpacity(255);
    l->setLetterOpacity(3, 0);
    l->setLetterOpacity(4, 0);
    render();
    int partly = countNonBlack();
    EXPECT_GT(partly, lit / 4);
    EXPECT_LT(partly, lit * 9 / 10);
}

TEST_F(RenderTest, MissingPicturesDrawAPlaceholder) {
    Sprite* s = Sprite::create("not_in_pack.png");
    s->setPosition(100, 60);
    Sprite* unknown = Sprite::create("unknown_name.png");
    unknown->setPosition(30, 30);
    Node* root = Node::create();
    root->addChild(s);
    root->addChild(unknown);
    show(root);
    render();
    Rgb c = at(100, 60);
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.b, 200);  // magenta or white checks
    EXPECT_GT(at(30, 30).r, 200);
    EXPECT_GE(textures_->missingCount(), 1u);
}

TEST_F(RenderTest, NodesOutOfSightAreNotDrawn) {
    Node* root = Node::create();
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::create("red.png");
        s->setPosition(9000 + i, 9000 + i);  // parked
        root->addChild(s);
    }
    Sprite* seen = Sprite::create("red.png");
    seen->setPosition(50, 50);
    root->addChild(seen);
    show(root);
    render();
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_EQ(renderer_->stats().culled, 50);
    EXPECT_TRUE(isRed(50, 50));
}

TEST_F(RenderTest, FadeDarkensTheFrame) {
    ColorLayer* first = ColorLayer::create({255, 0, 0, 255});
    show(first);
    render();
    EXPECT_TRUE(isRed(100, 60));
    Scene* next = Scene::create();
    next->addChild(ColorLayer::create({255, 0, 0, 255}));
    Director::instance().replaceScene(next, 1.0f);
    driver_->step();
    driver_->advance(0.25);
    render();
    int r = at(100, 60).r;
    EXPECT_LT(r, 230);
    EXPECT_GT(r, 20);
    driver_->advance(1.0);
    render();
    EXPECT_TRUE(isRed(100, 60));
}

TEST_F(RenderTest, TheNotificationNodeDrawsOverTheSceneAndItsFade) {
    show(ColorLayer::create({0, 0, 255, 255}));
    ColorLayer* notice = ColorLayer::create({255, 0, 0, 255}, 40, 40);
    notice->setPosition(80, 40);
    Director::instance().setNotificationNode(notice);
    render();
    EXPECT_TRUE(isRed(100, 60));
    EXPECT_FALSE(isRed(20, 20));
    Director::instance().replaceScene(Scene::create(), 1.0f);
    driver_->step();
    driver_->advance(0.25);
    render();
    EXPECT_TRUE(isRed(100, 60)) << "the fade dims the scenes, not the notice";
    Director::instance().setNotificationNode(nullptr);
}

TEST_F(RenderTest, SteadyFramesRenderNothingAgain) {
    Node* root = Node::create();
    Label* still = Label::createWithTTF("Still", "", 24);
    still->setPosition(60, 60);
    Label* pulsing = Label::createWithTTF("Pulse", "", 24);
    pulsing->setPosition(140, 60);
    pulsing->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 1.04f), ScaleTo::create(0.5f, 1.f)})));
    root->addChild(still);
    root->addChild(pulsing);
    for (int i = 0; i < 20; ++i) {
        Sprite* s = Sprite::create(i % 2 ? "red.png" : "green.png");
        s->setPosition(10.f + i * 9, 20);
        root->addChild(s);
    }
    show(root);
    render();
    size_t renders = labels_->renders();
    size_t textures = textures_->size();
    for (int i = 0; i < 120; ++i) {
        driver_->step();
        render();
    }
    EXPECT_EQ(textures_->size(), textures);
    // The pulse crosses at most one size step each way.
    EXPECT_LE(labels_->renders() - renders, 4u);
}

TEST_F(RenderTest, SteadyFramesAllocateNothing) {
    if (!AllocationCounter::available()) GTEST_SKIP() << "the sanitizer owns operator new";
    Node* root = Node::create();
    root->addChild(ColorLayer::create({20, 20, 60, 255}));
    for (int i = 0; i < 30; ++i) {
        Sprite* s = Sprite::create(i % 3 ? "red.png" : "halves.png");
        s->setPosition(10.f + i * 6, 30.f + (i % 5) * 12);
        s->setRotation(i * 12.f);
        s->setOpacity(static_cast<uint8_t>(100 + i * 5));
        root->addChild(s, i % 4);
    }
    Label* label = Label::createWithTTF("Level 12", "", 20);
    label->setPosition(100, 100);
    root->addChild(label, 5);
    ProgressBar* bar = ProgressBar::create("bar.png");
    bar->setPosition(150, 20);
    bar->setPercentage(60);
    root->addChild(bar);
    ProgressBar* pie = ProgressBar::create("bar.png");
    pie->setType(ProgressBar::Type::Radial);
    pie->setMidpoint({0.5f, 0.5f});
    pie->setPercentage(70);
    pie->setPosition(150, 60);
    root->addChild(pie);
    ScrollView* view = ScrollView::create({80, 40});
    view->setInnerContainerSize({200, 40});
    view->getInnerContainer()->addChild(Sprite::create("green.png"));
    root->addChild(view);
    Sprite* dimmed = Sprite::create("halves.png");  // upright and tinted: drawn from a copy
    dimmed->setPosition(40, 100);
    dimmed->setColor({200, 120, 90});
    dimmed->setOpacity(150);
    root->addChild(dimmed, 6);
    show(root);
    render();  // first frame: textures load, the label renders
    render();  // second: the steady tint's copy is made
    ASSERT_GE(textures_->copyCount(), 1u);
    AllocationCounter counter;
    for (int i = 0; i < 10; ++i) renderer_->drawFrame(++frame_);
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(RenderTest, AWiderWindowShowsMoreOfTheDesignArea) {
    // 2:1 window, design 1136 x 640 at fixed height: the visible width is 1280.
    open(400, 200);
    Director::instance().setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedHeight);
    EXPECT_FLOAT_EQ(Director::instance().getVisibleSize().width, 1280.f);
    ColorLayer* block = ColorLayer::create({255, 0, 0, 255}, 40, 40);
    block->setPosition(1280 - 40, 640 - 40);  // the top-right corner of the visible area
    show(block);
    render();
    // Window pixels: the design point (1270, 630) is at (396.9, 3.1).
    EXPECT_TRUE(isRed(396, 196));
    EXPECT_TRUE(isBlack(380, 196));
}

// The shortcuts of the software renderer (opaque pictures copied, steady tints and sizes drawn
// from copies, pictures blended into the window's pixels directly) draw what SDL's own drawing
// draws.
class ShortcutTest : public RenderTest {
  protected:
    // How far a channel may differ. None: the shortcuts take SDL's own arithmetic, that of its
    // x86-64 build (its portable blend rounds a little differently).
#if defined(__x86_64__)
    static constexpr int kRounding = 0;
#else
    static constexpr int kRounding = 3;
#endif

    // The frame drawn the straightforward way, then the frame drawn with the shortcuts once
    // they are in place (the second frame of a steady scene); the largest channel difference.
    int compareWithStraightforward() {
        renderer_->setShortcuts(false);
        render();
        std::vector<unsigned char> plain = px_;
        plainDrawCalls_ = renderer_->stats().drawCalls;
        renderer_->setShortcuts(true);
        render();
        render();
        int worst = 0;
        differing_ = 0;
        for (size_t i = 0; i < px_.size(); ++i) {
            int d = std::abs(static_cast<int>(px_[i]) - static_cast<int>(plain[i]));
            worst = std::max(worst, d);
            if (d > 0) ++differing_;
        }
        return worst;
    }
    int plainDrawCalls_ = 0;
    size_t differing_ = 0;

    // Pictures over and under each other at the given spots, and a scroll view clipping more.
    static Node* spreadOfPictures(std::initializer_list<Vec2> spots) {
        Node* root = Node::create();
        root->addChild(ColorLayer::create({30, 90, 160, 255}));
        for (const Vec2& p : spots) {
            for (const char* picture : {"gradient.png", "halves.png", "gradient.png"}) {
                Sprite* s = Sprite::create(picture);
                s->setPosition(p.x, p.y);
                root->addChild(s);
            }
        }
        ScrollView* view = ScrollView::create({50, 30});
        view->setPosition(20, 70);
        view->setInnerContainerSize({200, 30});
        for (int i = 0; i < 4; ++i) {
            Sprite* s = Sprite::create(i % 2 ? "gradient.png" : "halves.png");
            s->setPosition(-5.f + i * 17.f, 3.f + i * 8.f);
            view->getInnerContainer()->addChild(s);
        }
        root->addChild(view);
        return root;
    }
};

TEST_F(ShortcutTest, TheBusiestBoardDrawsAsTheStraightforwardPathDoes) {
    // The board of the drawing benchmark with the game's real pack, plus the other ways the
    // level screen tints tiles: dimmed (opacity 254), coloured, flipped, faded; in a window of
    // the design size and in one half as large again (every picture scaled).
    struct Case {
        int width, height;
        size_t copies;
    };
    // The 108 shades share one copy, the upright odd tiles have one each; scaled, the tile and
    // the six icons have one each as well (the flipped tile goes through SDL).
    for (Case c : {Case{1136, 640, 4}, Case{1704, 960, 11}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        open(c.width, c.height);
        AssetCatalog::instance().loadDefaults();
        Director::instance().setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedWidth);
        Scene* board = tilecove_bench::BuildBoardScene();
        driver_->run(board);
        std::vector<Node*> tiles;  // the board's tiles, not its parked pieces
        for (Node* n : board->getChildren().front()->getChildren())
            if (n->getLocalZOrder() < 500) tiles.push_back(n);
        ASSERT_EQ(tiles.size(), 144u);
        tiles[140]->setOpacity(254);
        tiles[141]->setColor({255, 180, 180});
        static_cast<Sprite*>(tiles[142])->setFlippedX(true);
        tiles[142]->setColor({120, 120, 120});
        tiles[143]->setOpacity(90);
        driver_->step();
        int worst = compareWithStraightforward();
        EXPECT_LE(worst, kRounding) << differing_ << " channels differ";
        EXPECT_EQ(renderer_->stats().drawCalls, plainDrawCalls_);
        EXPECT_EQ(textures_->copyCount(), c.copies);
        EXPECT_EQ(textures_->missingCount(), 0u) << "the pack lacks the board's pictures";
    }
}

TEST_F(ShortcutTest, ScaledPicturesDrawExactlyAsSdlDoes) {
    // A design area of 200 x 120 in windows larger and smaller: every picture scaled, at
    // whole and fractional positions, over the window's edges and in a scroll view.
    for (float scale : {1.5f, 2.f, 0.75f, 1.3f}) {
        SCOPED_TRACE(scale);
        open(static_cast<int>(200 * scale), static_cast<int>(120 * scale));
        Director::instance().setDesignResolutionSize(200, 120, ResolutionPolicy::FixedWidth);
        Node* root = spreadOfPictures({{-3.5f, 50},
                                       {197.7f, 40},
                                       {60, -2.25f},
                                       {80.5f, 118.6f},
                                       {100.25f, 60},
                                       {0, 0},
                                       {104.9f, 63.1f}});
        show(root);
        EXPECT_LE(compareWithStraightforward(), kRounding) << differing_ << " channels differ";
        // A copy of each picture at each size it is drawn at (fractional positions give some
        // a pixel more or less).
        EXPECT_GE(textures_->copyCount(), 2u);
        if (AllocationCounter::available()) {
            AllocationCounter counter;
            for (int i = 0; i < 5; ++i) renderer_->drawFrame(++frame_);
            EXPECT_EQ(counter.count(), 0) << "steady scaled frames allocate nothing";
        }
    }
}

TEST_F(ShortcutTest, UntintedPicturesDrawExactlyAsSdlDoes) {
    // Pictures blended into the window's pixels directly: at whole and fractional positions,
    // over every edge of the window and clipped by a scroll view, over and under each other.
    Node* root = spreadOfPictures({{-3.5f, 50},
                                   {197.7f, 40},
                                   {60, -2.25f},
                                   {80.5f, 118.6f},
                                   {100.25f, 60},
                                   {0, 0},
                                   {200, 120},
                                   {104.9f, 63.1f}});
    show(root);
    EXPECT_LE(compareWithStraightforward(), kRounding) << differing_ << " channels differ";
    EXPECT_EQ(renderer_->stats().drawCalls, plainDrawCalls_);
}

TEST_F(ShortcutTest, TintsAndOpacitiesOverEveryKindOfPixel) {
    // Halves of pure colour over a backdrop of a colour layer, a sprite below and one above,
    // each with the tints and opacities a screen uses, at whole and half pixel positions.
    struct Case {
        Color3B tint;
        uint8_t opacity;
    };
    const Case cases[] = {{{255, 255, 255}, 254}, {{255, 255, 255}, 1},  {{255, 255, 255}, 128},
                          {{0, 0, 0}, 255},       {{90, 200, 30}, 255},  {{90, 200, 30}, 77},
                          {{255, 0, 0}, 200},     {{255, 255, 254}, 255}};
    Node* root = Node::create();
    root->addChild(ColorLayer::create({30, 90, 160, 255}));
    int n = 0;
    for (const Case& c : cases) {
        for (const char* picture : {"halves.png", "gradient.png"}) {
            Sprite* under = Sprite::create("red.png");
            float x = 15.f + (n % 6) * 30.f + (n % 2) * 0.5f, y = 15.f + (n / 6) * 25.f;
            under->setPosition(x + 4, y + 3);
            root->addChild(under);
            Sprite* s = Sprite::create(picture);
            s->setPosition(x, y);
            s->setColor(c.tint);
            s->setOpacity(c.opacity);
            root->addChild(s);
            ++n;
        }
    }
    show(root);
    int worst = compareWithStraightforward();
    EXPECT_LE(worst, kRounding) << differing_ << " channels differ";
    EXPECT_EQ(textures_->copyCount(), static_cast<size_t>(n));
}

TEST_F(ShortcutTest, OnlySteadyTintsGetCopiesAndTheirNumberIsBounded) {
    Sprite* fading = Sprite::create("red.png");
    fading->setPosition(50, 50);
    fading->runAction(FadeTo::create(1.f, 0));
    show(fading);
    for (int i = 0; i < 30; ++i) {
        driver_->step();
        render();
    }
    EXPECT_EQ(textures_->copyCount(), 0u) << "a fade takes a new opacity every frame";

    // More steady tints than the cache keeps: drawn all the same, and the frame still matches.
    Node* root = Node::create();
    const int many = static_cast<int>(sdl::TextureCache::kMaxCopies) + 40;
    for (int i = 0; i < many; ++i) {
        Sprite* s = Sprite::create("white.png");
        s->setPosition(5.f + (i % 19) * 10.f, 5.f + (i / 19 % 11) * 10.f);
        s->setColor({static_cast<uint8_t>(i % 256), static_cast<uint8_t>(255 - i / 4), 128});
        root->addChild(s);
    }
    show(root);
    int worst = compareWithStraightforward();
    EXPECT_LE(worst, kRounding);
    EXPECT_LE(textures_->copyCount(), sdl::TextureCache::kMaxCopies);
    EXPECT_GT(textures_->copyCount(), sdl::TextureCache::kMaxCopies / 2);

    // A new steady tint makes room by dropping copies no longer drawn.
    show(Sprite::create("white.png"));
    Sprite* s = static_cast<Sprite*>(Director::instance().getRunningScene()->getChildren()[0]);
    s->setPosition(50, 50);
    s->setColor({1, 2, 3});
    render();
    render();
    EXPECT_LE(textures_->copyCount(), sdl::TextureCache::kMaxCopies);
    EXPECT_NE(textures_->copy(textures_->picture("white.png"), 1, 2, 3, 255, 10, 10, frame_),
              nullptr);
    EXPECT_EQ(at(50, 50).g, 2);
}

}  // namespace
