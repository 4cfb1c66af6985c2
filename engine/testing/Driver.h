// The headless driver that tests (and the tools) run the game with: a manual clock, taps and
// the back key through the real dispatcher, and the logs of what the game did.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/Settings.h"

namespace eng::testing {

struct Options {
    Size window{1136, 640};
    uint32_t seed = 1;
    // The local date and time the manual clock starts at.
    LocalDateTime start{2026, 3, 10, 12, 0, 0};
    // Empty: an in-memory store. Otherwise a store file (kept between drivers: a relaunch).
    std::string storePath;
    // Echo the game's log lines to stderr as well.
    bool echoLog = false;
};

class Driver {
  public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit Driver(Options options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Makes `scene` the running scene (the first one, or a replacement applied at once).
    void run(Scene* scene);
    // One frame of dt seconds; the manual clock moves with it.
    void step(float dt = kFrame);
    // Steps 1/60 s frames until `seconds` have passed.
    void advance(double seconds);
    // Seconds the driver has stepped so far.
    double now() const { return elapsed_; }
    // Steps frames until `done` holds or `seconds` have passed; true when it holds.
    bool stepUntil(const std::function<bool()>& done, double seconds);
    // Steps until a node of type T is in the running scene (at most `seconds`): it, or null.
    template <class T>
    T* waitFor(double seconds) {
        stepUntil([this] { return findOf<T>() != nullptr; }, seconds);
        return findOf<T>();
    }
    // Steps until the running scene is `name` (at most `seconds`); true when it is.
    bool stepUntilScene(const std::string& name, double seconds);

    // Input at design points, each followed by one frame.
    void tap(Vec2 p, int id = 0);
    void touchDown(Vec2 p, int id = 0);
    void touchMove(Vec2 p, int id = 0);
    void touchUp(Vec2 p, int id = 0);
    // A drag in `frames` moves from one point to another, then the release.
    void drag(Vec2 from, Vec2 to, int frames = 10, int id = 0);
    // The back key (pressed and released).
    void back();
    // Taps the centre of a node's content, wherever it is on screen.
    void tapNode(const Node* node);
    static Vec2 centreOf(const Node* node);

    // The running scene and lookups in it.
    Scene* scene() const;
    // The running scene's name; empty when none runs.
    std::string sceneName() const;
    // Whether the dispatcher's global switch lets touches and keys through.
    bool inputOn() const;
    Node* find(const std::string& name) const;
    std::vector<Node*> findAll(const std::string& name) const;
    template <class T>
    T* findOf() const {
        T* out = nullptr;
        visit(scene(), [&](Node* n) {
            if (!out) out = dynamic_cast<T*>(n);
        });
        return out;
    }
    static void visit(Node* root, const std::function<void(Node*)>& fn);

    // Logs.
    const std::vector<Audio::Call>& audioCalls() const;
    const std::vector<SettingsStore::Write>& settingsLog() const;
    const std::vector<std::string>& scenes() const;
    const std::vector<std::string>& openedUrls() const;
    const std::vector<std::pair<std::string, std::string>>& messageBoxes() const;
    const std::vector<std::string>& logLines() const { return logLines_; }
    bool logContains(const std::string& text) const;
    // Asset names the game asked for that the manifest lacks.
    std::vector<std::string> missingAssets() const;

  private:
    Options options_;
    double elapsed_ = 0;
    std::vector<std::string> logLines_;
};

}  // namespace eng::testing
