/*
 * Runs the game headless by driving process-wide singletons (director, clock, audio, platform,
 * settings store and others) one frame at a time. The constructor puts them in a known state, so a
 * second driver built while one is alive resets the game under the first. Input helpers queue
 * events on the dispatcher and then call step(), the single place where the director, the manual
 * clock and elapsed_ move together. Lookups walk the running scene as it is at that moment.
 */
#include "engine/testing/Driver.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Ref.h"
#include "engine/run/Director.h"
#include "engine/services/Assets.h"
#include "engine/services/Platform.h"
#include "engine/services/Random.h"

namespace eng::testing {

Driver::Driver(Options options) : options_(std::move(options)) {
    Director& d = Director::instance();
    d.reset();
    d.setFrameSize(options_.window);
    d.setDesignResolutionSize(options_.window.width, options_.window.height,
                              ResolutionPolicy::ExactFit);
    Clock::setManual(options_.start);
    Random::seed(options_.seed);
    Audio::instance().reset();
    Platform::reset();
    Platform::setSpawnEnabled(false);
    auto& cat = AssetCatalog::instance();
    // The catalogue outlives a driver, so later drivers find it filled and skip the load; only the
    // list of missing names starts afresh.
    if (cat.entries().empty()) cat.loadDefaults();
    cat.clearMissing();
    auto& store = SettingsStore::instance();
    store.close();
    if (options_.storePath.empty())
        store.openInMemory();
    else
        store.open(options_.storePath);
    store.clearLog();
    bool echo = options_.echoLog;
    // The sink holds a raw this, so it must be removed before the driver goes away; the destructor
    // does that last.
    setLogSink([this, echo](LogLevel level, const std::string& line) {
        logLines_.push_back(line);
        if (echo) std::fprintf(stderr, "tilecove %s: %s\n", logLevelName(level), line.c_str());
    });
}

Driver::~Driver() {
    Director::instance().reset();
    // Drained before the store closes and the sink goes, so objects freed here can still write
    // settings or log.
    AutoreleasePool::instance().drain();
    SettingsStore::instance().close();
    setLogSink(nullptr);
}

void Driver::run(Scene* scene) {
    Director& d = Director::instance();
    if (!d.getRunningScene()) {
        d.runWithScene(scene);
    } else {
        d.replaceScene(scene);
        // This step adds one frame to now(); starting the first scene adds none.
        step();
    }
}

void Driver::step(float dt) {
    // The director runs before the clock moves, so code in a frame sees the time at which that
    // frame began.
    Director::instance().step(dt);
    Clock::advance(dt);
    elapsed_ += dt;
}

void Driver::advance(double seconds) {
    // Round to whole frames; a hair under a frame boundary counts as the boundary.
    long frames = std::lround(std::ceil(seconds * 60.0 - 1e-6));
    // For example 0.51 s is 30.6 frames and runs 31, 0.5 s runs 30, and zero or less runs none.
    for (long i = 0; i < frames; ++i) step(kFrame);
}

// The condition is tested before each frame, so one that already holds costs no time, and again at
// the end, so one met by the last frame counts.
bool Driver::stepUntil(const std::function<bool()>& done, double seconds) {
    // A hair over the limit still counts as within it (the frames add up in floating point).
    const double begin = elapsed_;
    while (!done() && elapsed_ - begin < seconds + 1e-9) step();
    return done();
}

bool Driver::stepUntilScene(const std::string& name, double seconds) {
    return stepUntil([&] { return sceneName() == name; }, seconds);
}

void Driver::tap(Vec2 p, int id) {
    auto& disp = Director::instance().getEventDispatcher();
    disp.queueTouchBegan(id, p);
    disp.queueTouchEnded(id, p);
    step();
}

void Driver::touchDown(Vec2 p, int id) {
    Director::instance().getEventDispatcher().queueTouchBegan(id, p);
    step();
}

void Driver::touchMove(Vec2 p, int id) {
    Director::instance().getEventDispatcher().queueTouchMoved(id, p);
    step();
}

void Driver::touchUp(Vec2 p, int id) {
    Director::instance().getEventDispatcher().queueTouchEnded(id, p);
    step();
}

// With 10 frames this steps 12 times: press, ten moves at t = 0.1 to 1.0, release. With 0 frames
// the loop is skipped, so nothing divides by zero.
void Driver::drag(Vec2 from, Vec2 to, int frames, int id) {
    touchDown(from, id);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        touchMove(from + (to - from) * t, id);
    }
    touchUp(to, id);
}

void Driver::back() {
    auto& disp = Director::instance().getEventDispatcher();
    disp.queueKey(kKeyBack, true);
    disp.queueKey(kKeyBack, false);
    step();
}

Vec2 Driver::centreOf(const Node* node) {
    if (!node) return {};
    const Size& s = node->getContentSize();
    return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
}

void Driver::tapNode(const Node* node) {
    tap(centreOf(node));
}

std::string Driver::sceneName() const {
    const Scene* s = scene();
    return s ? s->getName() : std::string();
}

bool Driver::inputOn() const {
    return Director::instance().getEventDispatcher().isEnabled();
}

Scene* Driver::scene() const {
    return Director::instance().getRunningScene();
}

// Goes depth first, parent before children. find() and findOf() keep the first match in that
// order, although the walk itself goes on to the end.
void Driver::visit(Node* root, const std::function<void(Node*)>& fn) {
    if (!root) return;
    fn(root);
    for (Node* c : root->getChildren()) visit(c, fn);
}

Node* Driver::find(const std::string& name) const {
    Node* out = nullptr;
    visit(scene(), [&](Node* n) {
        if (!out && n->getName() == name) out = n;
    });
    return out;
}

std::vector<Node*> Driver::findAll(const std::string& name) const {
    std::vector<Node*> out;
    visit(scene(), [&](Node* n) {
        if (n->getName() == name) out.push_back(n);
    });
    return out;
}

const std::vector<Audio::Call>& Driver::audioCalls() const {
    return Audio::instance().calls();
}

const std::vector<SettingsStore::Write>& Driver::settingsLog() const {
    return SettingsStore::instance().log();
}

const std::vector<std::string>& Driver::scenes() const {
    return Director::instance().sceneLog();
}

const std::vector<std::string>& Driver::openedUrls() const {
    return Platform::openedUrls();
}

const std::vector<std::pair<std::string, std::string>>& Driver::messageBoxes() const {
    return Platform::messageBoxes();
}

bool Driver::logContains(const std::string& text) const {
    for (auto& l : logLines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> Driver::missingAssets() const {
    const auto& m = AssetCatalog::instance().missing();
    return {m.begin(), m.end()};
}

}  // namespace eng::testing
