// The desktop app: its flags, a headless run in this process, and the game binary writing a
// screenshot of its last frame.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/run/Director.h"
#include "engine/run/Input.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/services/Settings.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawn below so that the game
// binary gets the test's own environment.
extern char** environ;

namespace fs = std::filesystem;
using eng::sdl::AppOptions;

namespace {

// A decoded picture, four bytes per pixel, row by row from the top left. A default one has width
// 0, which is how loadPng reports a file it couldn't read.
struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool ok() const { return w > 0; }
    // The byte offset is (y * w + x) * 4: in a picture 1136 wide, the point (568, 320) starts at
    // byte 1456352. The coordinates aren't checked, so they must lie inside the picture.
    const unsigned char* at(int x, int y) const {
        return &px[(static_cast<size_t>(y) * w + x) * 4];
    }
};

Png loadPng(const fs::path& p) {
    Png img;
    int c = 0;
    // The last argument makes stb deliver four channels whatever the file holds. `c` receives the
    // file's own channel count and must not be used for the size of the data.
    unsigned char* data = stbi_load(p.c_str(), &img.w, &img.h, &c, 4);
    if (!data) return {};
    img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
    stbi_image_free(data);
    return img;
}

// How much of the picture the most common colour covers, and how many colours it has.
void colourSpread(const Png& img, double& topShare, size_t& colours) {
    std::map<uint32_t, size_t> count;
    for (size_t i = 0; i < img.px.size(); i += 4) {
        // Packs the colour as 0xRRGGBB, so {200, 30, 40} becomes 0xC81E28. Alpha is left out, and
        // pixels that differ only in it count as one colour.
        uint32_t key = img.px[i] << 16 | img.px[i + 1] << 8 | img.px[i + 2];
        ++count[key];
    }
    size_t top = 0;
    for (auto& [k, n] : count) top = std::max(top, n);
    // px.size() / 4 is the number of pixels, so the caller must have checked ok() first: an empty
    // picture would divide by zero.
    topShare = static_cast<double>(top) / (img.px.size() / 4);
    colours = count.size();
}

// A scratch directory that lives as long as its object. The process id in its name keeps test
// processes that run at the same time apart; within one process, two live objects with the same
// tag would share a directory.
class TempDir {
  public:
    explicit TempDir(const std::string& tag) {
        path_ =
            fs::temp_directory_path() / ("tilecove_app_" + tag + "_" + std::to_string(getpid()));
        // An earlier process with the same id may have left its files here, and a test must not
        // find an old screenshot or settings store.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

TEST(AppOptions, ParsesTheFlags) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* errorPart;
    };
    // Each refused row names a piece of the message that must appear, so a row can't pass by being
    // refused for another reason. The seed 4294967296 is one more than 32 bits hold; the largest
    // that fits, 4294967295, is accepted further down.
    const Case cases[] = {
        {{}, true, ""},
        {{"--frames", "30", "--screenshot", "a.png", "--seed", "7", "--data-dir", "d"}, true, ""},
        {{"--videos", "fail", "--size", "2000x1000", "--software", "--stats", "--mute"}, true, ""},
        {{"--frames", "0"}, false, "--frames"},
        {{"--frames", "ten"}, false, "--frames"},
        {{"--frames"}, false, "needs a value"},
        {{"--seed", "-1"}, false, "--seed"},
        {{"--seed", "4294967296"}, false, "--seed"},
        {{"--videos", "sometimes"}, false, "--videos"},
        {{"--size", "100"}, false, "--size"},
        {{"--size", "10x10"}, false, "--size"},
        {{"--data-dir", ""}, false, "--data-dir"},
        {{"--fullscreen"}, false, "unknown flag"},
        // A screenshot is PNG: a name of another format is refused, one without a format taken.
        {{"--screenshot", "x.jpg"}, false, "\"x.jpg\" names another format"},
        {{"--screenshot", "shots/x.BMP"}, false, "names another format"},
        {{"--screenshot", "shots/X.PNG"}, true, ""},
        {{"--screenshot", "shots.v2/frame"}, true, ""},
        // A flag given twice: one of its values would go unused.
        {{"--seed", "1", "--seed", "2"}, false, "--seed is given twice"},
        {{"--frames", "3", "--mute", "--frames", "3"}, false, "--frames is given twice"},
        {{"--mute", "--mute"}, false, "--mute is given twice"},
        {{"-h", "--help"}, false, "--help is given twice"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        std::string error;
        bool help = false;
        bool ok = eng::sdl::parseOptions(c.args, o, error, help);
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(ok, c.ok) << joined << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << joined << error;
        }
    }

    // Neither --headless nor --frames is given here, so the screenshot flag alone has to bring
    // both the headless mode and the single frame.
    AppOptions o;
    std::string error;
    bool help = false;
    ASSERT_TRUE(eng::sdl::parseOptions(
        {"--screenshot", "x.png", "--seed", "4294967295", "--size", "800x1000"}, o, error, help));
    EXPECT_TRUE(o.headless) << "a screenshot run is headless";
    EXPECT_EQ(o.frames, 1);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 1000);
    // A request for help is a successful parse: the result is true and only `help` tells it from a
    // normal run.
    ASSERT_TRUE(eng::sdl::parseOptions({"--help"}, o, error, help));
    EXPECT_TRUE(help);
}

// Runs the desktop app inside the test process. The settings store is a singleton that outlives a
// test, so it is closed in TearDown, which gtest runs before the fixture's members go, and thus
// before dir_ deletes the store's folder.
class HeadlessApp : public ::testing::Test {
  protected:
    void TearDown() override { eng::SettingsStore::instance().close(); }
    TempDir dir_{"inproc"};
};

TEST_F(HeadlessApp, RunsTheLaunchedSceneAndWritesTheLastFrame) {
    AppOptions o;
    o.frames = 5;
    o.screenshot = (dir_.path() / "shot.png").string();
    o.headless = true;
    o.dataDir = (dir_.path() / "data").string();
    o.seedGiven = true;
    o.seed = 3;
    eng::sdl::DesktopApp app;
    eng::sdl::DesktopApp::Hooks hooks;
    int launched = 0;
    hooks.launch = [&launched] {
        ++launched;
        eng::Director& d = eng::Director::instance();
        d.setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::FixedWidth);
        eng::Scene* s = eng::Scene::create();
        s->addChild(eng::ColorLayer::create({200, 30, 40, 255}));
        d.runWithScene(s);
    };
    EXPECT_EQ(app.run(o, hooks), 0);
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(app.framesDrawn(), 5u);
    EXPECT_TRUE(fs::exists(dir_.path() / "data" / "settings.db"))
        << "the store lives in --data-dir";
    // The options set no size, so the checks below also pin the default window of 1136 x 640.
    Png shot = loadPng(o.screenshot);
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.w, 1136);
    EXPECT_EQ(shot.h, 640);
    const unsigned char* mid = shot.at(568, 320);
    // The margin of 2 leaves room for rounding in drawing.
    EXPECT_NEAR(mid[0], 200, 2);
    EXPECT_NEAR(mid[1], 30, 2);
}

// A resized window: the game is told the frame it may fit to; once it fits to it (the
// director's frame size) the window draws at that size, and until then it scales the old
// drawing with bars. A window wider than the design is the frame itself; a narrower one (here
// 800 x 600) gets the widest 1136:640 frame it holds, with bars above and below.
TEST_F(HeadlessApp, AResizedWindowDrawsAtTheSizeTheGameFitsTo) {
    struct Case {
        const char* name;
        int w, h;
        bool fits;
        eng::Size told;
        int x, y;  // a point that shows the game's colour only when the game fits
        int midX, midY;
    };
    // In the kept fit the old drawing stays 1136 wide in a 1600 window, which leaves bars of (1600
    // - 1136) / 2 = 232 pixels, so x = 20 lies in one. In the narrow window the height is 800 *
    // 640 / 1136 = 450.7, told as 450. There -1 means that no side point is checked.
    const Case cases[] = {
        {"wide, the game fits", 1600, 640, true, {1600, 640}, 20, 320, 800, 320},
        {"wide, the game keeps its fit", 1600, 640, false, {1600, 640}, 20, 320, 800, 320},
        {"narrow, the game fits", 800, 600, true, {800, 450}, -1, -1, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppOptions o;
        o.frames = 4;
        o.screenshot = (dir_.path() / "resized.png").string();
        o.headless = true;
        o.dataDir = (dir_.path() / "data").string();
        eng::sdl::DesktopApp app;
        eng::sdl::DesktopApp::Hooks hooks;
        hooks.launch = [&app, &c] {
            eng::Director& d = eng::Director::instance();
            d.setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::FixedWidth);
            eng::Scene* s = eng::Scene::create();
            s->addChild(eng::ColorLayer::create({200, 30, 40, 255}));
            d.runWithScene(s);
            // Done in launch, when the window is already open at its first size, so the app meets
            // a real resize and still has frames left to draw at the new one.
            SDL_SetWindowSize(app.window().sdlWindow(), c.w, c.h);
        };
        std::vector<eng::Size> told;
        hooks.resized = [&told, &c](eng::Size size) {
            told.push_back(size);
            // Leaving the director's frame size alone is what makes the second case a game that
            // keeps its fit.
            if (c.fits) eng::Director::instance().setFrameSize(size);
        };
        ASSERT_EQ(app.run(o, hooks), 0);
        ASSERT_FALSE(told.empty());
        // Only the last size counts: one resize may be told more than once.
        EXPECT_EQ(told.back(), c.told);
        Png shot = loadPng(o.screenshot);
        ASSERT_TRUE(shot.ok());
        EXPECT_EQ(shot.w, c.w);
        EXPECT_EQ(shot.h, c.h);
        EXPECT_NEAR(shot.at(c.midX, c.midY)[0], 200, 2);
        if (c.x >= 0) {
            // Fitted, the game's colour reaches the window's edge; the scaled old drawing
            // leaves bars at the sides.
            if (c.fits)
                EXPECT_NEAR(shot.at(c.x, c.y)[0], 200, 2);
            else
                EXPECT_LT(shot.at(c.x, c.y)[0], 20);
        } else {
            // Bars above and below the 800 x 450 frame.
            EXPECT_LT(shot.at(400, 10)[0], 20);
            // The bars are (600 - 450) / 2 = 75 pixels high, so the lower one starts at row 525
            // and row 590 is inside it.
            EXPECT_LT(shot.at(400, 590)[0], 20);
        }
    }
}

TEST_F(HeadlessApp, AVideoOverlayCoversTheGame) {
    AppOptions o;
    o.frames = 2;
    o.screenshot = (dir_.path() / "video.png").string();
    o.headless = true;
    o.dataDir = (dir_.path() / "data").string();
    eng::sdl::DesktopApp app;
    eng::sdl::DesktopApp::Hooks hooks;
    hooks.launch = [] {
        eng::Scene* s = eng::Scene::create();
        s->addChild(eng::ColorLayer::create({200, 30, 40, 255}));
        eng::Director::instance().runWithScene(s);
    };
    // A fixed text stands in for the host's, so no thread or countdown affects the picture.
    hooks.overlayText = [] { return std::string("Rewarded video  2"); };
    ASSERT_EQ(app.run(o, hooks), 0);
    Png shot = loadPng(o.screenshot);
    ASSERT_TRUE(shot.ok());
    EXPECT_LT(shot.at(10, 10)[0], 60) << "the game is dimmed under the overlay";
    bool text = false;
    // Searches a band of 536 x 80 pixels around the centre (568, 320) for one bright pixel, so the
    // test doesn't depend on the exact shape of the letters. The game's colour can't match, as its
    // green is only 30. Both loops stop at the first hit.
    for (int y = 280; y < 360 && !text; ++y)
        for (int x = 300; x < 836 && !text; ++x)
            text = shot.at(x, y)[0] > 240 && shot.at(x, y)[1] > 200;
    EXPECT_TRUE(text);
}

TEST_F(HeadlessApp, AScreenshotThatCantBeWrittenFailsTheRun) {
    AppOptions o;
    o.frames = 1;
    // The parent folder is never created, so the frame is drawn but its file can't be opened, and
    // the run has to return 1.
    o.screenshot = (dir_.path() / "no such folder" / "shot.png").string();
    o.headless = true;
    o.dataDir = (dir_.path() / "data").string();
    eng::sdl::DesktopApp app;
    eng::sdl::DesktopApp::Hooks hooks;
    hooks.launch = [] { eng::Director::instance().runWithScene(eng::Scene::create()); };
    EXPECT_EQ(app.run(o, hooks), 1);
}

// /dev/full takes the file open and refuses every byte, as a full disk does.
TEST_F(HeadlessApp, AScreenshotCutShortByAFullDiskFailsTheRun) {
    // Without the device this path would be just a missing file under /dev, and the test would no
    // longer be about a full disk.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    AppOptions o;
    o.frames = 1;
    o.screenshot = "/dev/full";
    o.headless = true;
    o.dataDir = (dir_.path() / "data").string();
    eng::sdl::DesktopApp app;
    eng::sdl::DesktopApp::Hooks hooks;
    hooks.launch = [] { eng::Director::instance().runWithScene(eng::Scene::create()); };
    EXPECT_EQ(app.run(o, hooks), 1);
}

// Queues a window event as if the system had sent it. The window's id is filled in so that a
// handler can match the event to its window; the remaining fields are zero.
void pushWindowEvent(SDL_Window* w, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
}

// Queues a press and then a release of the left button at one point, in window pixels with y
// counted down from the top.
void pushClick(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

TEST_F(HeadlessApp, MinimisingOrLosingFocusPausesTheGame) {
    AppOptions o;
    o.frames = 3;
    o.headless = true;
    o.dataDir = (dir_.path() / "data").string();
    eng::sdl::DesktopApp app;
    eng::sdl::DesktopApp::Hooks hooks;
    std::vector<std::string> seen;
    // The events only wait in SDL's queue here; the app handles them in this order once its loop
    // polls the queue.
    hooks.launch = [&app] {
        eng::Director::instance().runWithScene(eng::Scene::create());
        SDL_Window* w = app.window().sdlWindow();
        pushWindowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST);
        pushWindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED);
        pushWindowEvent(w, SDL_WINDOWEVENT_MINIMIZED);
        pushWindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED);  // still minimised: stays paused
        pushWindowEvent(w, SDL_WINDOWEVENT_RESTORED);
    };
    // The hooks also check the order inside the app: the director is already paused when the game
    // hears of the background, and already running again when it hears of the foreground.
    hooks.toBackground = [&seen] {
        seen.push_back("background");
        EXPECT_TRUE(eng::Director::instance().isPaused());
    };
    hooks.toForeground = [&seen] {
        seen.push_back("foreground");
        EXPECT_FALSE(eng::Director::instance().isPaused());
    };
    ASSERT_EQ(app.run(o, hooks), 0);
    // Five events give four entries: focus lost and gained make the first pair, minimised and
    // restored the second. The focus gained in between adds none, because the window is still
    // minimised.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
    EXPECT_EQ(app.framesDrawn(), 3u);
}

TEST_F(HeadlessApp, ClicksReachTheGameUnlessAVideoCoversIt) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "under a video" : "no video");
        AppOptions o;
        o.frames = 3;
        o.headless = true;
        o.dataDir = (dir_.path() / "data").string();
        eng::sdl::DesktopApp app;
        eng::sdl::DesktopApp::Hooks hooks;
        std::vector<eng::Vec2> began;
        hooks.launch = [&began] {
            eng::Director& d = eng::Director::instance();
            d.setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::FixedWidth);
            eng::Scene* s = eng::Scene::create();
            auto l = eng::TouchListener::create();
            l->onTouchBegan = [&began](eng::Touch& t) {
                began.push_back(t.location);
                return true;
            };
            s->addEventListener(l);
            d.runWithScene(s);
            // Queued after the listener is in place and the scene is running, so a missing touch
            // can only come from the overlay.
            pushClick(100, 40);
        };
        if (video) hooks.overlayText = [] { return std::string("Rewarded video  2"); };
        ASSERT_EQ(app.run(o, hooks), 0);
        if (video) {
            EXPECT_TRUE(began.empty());
        } else {
            ASSERT_EQ(began.size(), 1u);
            // The window counts y from the top and the game from the bottom, so 40 becomes 640 -
            // 40 = 600. x stays 100 because window and design are both 1136 wide.
            EXPECT_EQ(began[0], (eng::Vec2{100, 600}));
        }
    }
}

// The game binary itself, as a reviewer runs it.
class GameBinary : public ::testing::Test {
  protected:
    // Starts the game with `args`, waits for it to end and returns its exit code, or -1 if the
    // binary is missing, can't be started or is ended by a signal. After a run that started, log_
    // holds what that run wrote to its error stream.
    int run(const std::vector<std::string>& args) {
        std::string exe = std::string(TILECOVE_BINARY_DIR) + "/bin/tilecove";
        if (!fs::exists(exe)) {
            ADD_FAILURE() << exe << " is missing: build the tilecove target";
            return -1;
        }
        std::vector<std::string> all = {exe};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers lead into the strings of `all`, so that vector must stay unchanged until
        // the spawn. posix_spawn finds the end of the list by the null entry.
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string logPath = (dir_.path() / "log.txt").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // Truncating the file keeps the runs of one test apart: the log never mixes in lines of
        // the run before.
        posix_spawn_file_actions_addopen(&fa, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return -1;
        int status = 0;
        // The wait must come before the read, since the log is complete only when the game has
        // ended.
        waitpid(pid, &status, 0);
        std::ifstream in(logPath);
        std::stringstream ss;
        ss << in.rdbuf();
        log_ = ss.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    TempDir dir_{"binary"};
    std::string log_;
};

TEST_F(GameBinary, WritesAScreenshotThatIsNotBlank) {
    fs::path shot = dir_.path() / "game.png";
    ASSERT_EQ(run({"--frames", "30", "--screenshot", shot.string(), "--seed", "7", "--data-dir",
                   (dir_.path() / "data").string()}),
              0)
        << log_;
    Png img = loadPng(shot);
    ASSERT_TRUE(img.ok()) << log_;
    EXPECT_EQ(img.w, 1136);
    EXPECT_EQ(img.h, 640);
    double top = 0;
    size_t colours = 0;
    colourSpread(img, top, colours);
    // Of the 1136 x 640 = 727040 pixels, more than 36352 must differ from the most common colour.
    // A plain background would pass the size checks above but not this one.
    EXPECT_LT(top, 0.95) << "one colour covers the frame";
    EXPECT_GT(colours, 16u);
    EXPECT_TRUE(fs::exists(dir_.path() / "data" / "settings.db"));
}

TEST_F(GameBinary, AScreenshotOnAFullDiskIsReportedAsFailed) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // The path has no extension, so the flags are accepted and the failure comes from the write:
    // exit code 1, not the 2 of a refused flag.
    EXPECT_EQ(run({"--frames", "2", "--screenshot", "/dev/full", "--data-dir",
                   (dir_.path() / "data").string()}),
              1)
        << log_;
    EXPECT_NE(log_.find("screenshot: write of /dev/full failed"), std::string::npos) << log_;
    // The log must not claim success as well, so the word may not appear anywhere in it.
    EXPECT_EQ(log_.find("written"), std::string::npos) << log_;
}

TEST_F(GameBinary, TakesTheWindowSizeAndRejectsBadFlags) {
    fs::path shot = dir_.path() / "tall.png";
    // Width and height are those of the default window swapped, so a picture that ignored --size
    // would fail both checks below.
    ASSERT_EQ(run({"--frames", "3", "--screenshot", shot.string(), "--size", "640x1136",
                   "--data-dir", (dir_.path() / "data").string()}),
              0)
        << log_;
    Png img = loadPng(shot);
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img.w, 640);
    EXPECT_EQ(img.h, 1136);

    // Exit code 2 marks a refused command line. The usage text is looked for in this run's log
    // alone.
    EXPECT_EQ(run({"--frames", "many"}), 2);
    EXPECT_NE(log_.find("usage"), std::string::npos);
}

}  // namespace
