/*
 * Keeps one factory per destination and per popup and makes screens through them, so callers need
 * no screen class. Modules fill the two tables by registering; later calls look the factory up by
 * enum value, log when nothing is there and return null or false. A scene change reaches the
 * Director only after a factory has delivered a scene.
 */
#include "game/frame/Router.h"

#include <array>

#include "engine/run/Director.h"
#include "engine/services/Log.h"

namespace {

// These sizes must match the number of enumerators in Destination and PopupRoute. The enum value
// is the array index with no range check, so a new enumerator needs a larger size here.
constexpr size_t kDestinations = 5;
constexpr size_t kPopups = 7;

std::array<Router::SceneFactory, kDestinations>& Scenes() {
    // A function-local static is built on first use, so registration works however early it is
    // called.
    static std::array<Router::SceneFactory, kDestinations> scenes;
    return scenes;
}

std::array<Router::PopupFactory, kPopups>& Popups() {
    static std::array<Router::PopupFactory, kPopups> popups;
    return popups;
}

size_t Index(Destination d) {
    return static_cast<size_t>(d);
}
size_t Index(PopupRoute p) {
    return static_cast<size_t>(p);
}

}  // namespace

namespace Router {

void Register(Destination destination, SceneFactory factory) {
    // Storing an empty function makes Has report false again.
    Scenes()[Index(destination)] = std::move(factory);
}

void RegisterPopup(PopupRoute popup, PopupFactory factory) {
    Popups()[Index(popup)] = std::move(factory);
}

bool Has(Destination destination) {
    return static_cast<bool>(Scenes()[Index(destination)]);
}

bool Has(PopupRoute popup) {
    return static_cast<bool>(Popups()[Index(popup)]);
}

eng::Scene* MakeScene(Destination destination, int number) {
    const SceneFactory& factory = Scenes()[Index(destination)];
    // Two different failures give null: no factory at all, or a factory that has nothing for this
    // number. Each logs its own line.
    if (!factory) {
        eng::logf(eng::LogLevel::Warning, "router: no screen for %s", Name(destination));
        return nullptr;
    }
    eng::Scene* scene = factory(number);
    if (!scene)
        eng::logf(eng::LogLevel::Warning, "router: %s has no screen %d", Name(destination), number);
    return scene;
}

bool Go(Destination destination, int number, float fadeSeconds) {
    eng::Scene* scene = MakeScene(destination, number);
    // The cause is already logged by MakeScene, and the running scene stays.
    if (!scene) return false;
    eng::Director::instance().replaceScene(scene, fadeSeconds);
    return true;
}

eng::Node* OpenPopup(PopupRoute popup, eng::Node* opener, int z) {
    const PopupFactory& factory = Popups()[Index(popup)];
    if (!factory) {
        eng::logf(eng::LogLevel::Warning, "router: no popup registered for %s", Name(popup));
        return nullptr;
    }
    // A null opener gives null without a log line, and the factory is not called.
    return opener ? factory(opener, z) : nullptr;
}

const char* Name(Destination destination) {
    switch (destination) {
        case Destination::Area:
            return "an area";
        case Destination::Chooser:
            return "the area chooser";
        case Destination::Level:
            return "the level screen";
        case Destination::MiniGame:
            return "the mini game";
        case Destination::Event:
            return "an event screen";
    }
    return "?";
}

const char* Name(PopupRoute popup) {
    switch (popup) {
        case PopupRoute::Theme:
            return "the theme popup";
        case PopupRoute::RefillLife:
            return "the refill life popup";
        case PopupRoute::DailyReward:
            return "the daily card reward";
        case PopupRoute::Spin:
            return "the lucky wheel";
        case PopupRoute::BoxLadder:
            return "the box ladder";
        case PopupRoute::ClaimLadder:
            return "the claim ladder";
        case PopupRoute::EventBar:
            return "the event button bar";
    }
    return "?";
}

}  // namespace Router
