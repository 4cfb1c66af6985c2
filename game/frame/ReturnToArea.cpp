/*
 * Rebuilds the area screen the player came from, using the stored area number. The caller's list
 * decides which numbers count as a match, and its fallback covers the rest. Scenes are made by
 * Router and handed to the Director only once one exists, so a failed lookup leaves the running
 * scene alone.
 */
#include "game/frame/ReturnToArea.h"

#include "engine/run/Director.h"
#include "engine/services/Log.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Router.h"

namespace {

eng::Scene* AreaScene(int area) {
    return area >= 1 && area <= 3 ? Router::MakeScene(Destination::Area, area) : nullptr;
}

const char* FallbackName(AreaFallback f) {
    switch (f) {
        case AreaFallback::AreaChooser:
            return "the area chooser";
        case AreaFallback::NoChange:
            return "no change";
        case AreaFallback::Area1:
            return "area 1";
    }
    return "?";
}

}  // namespace

bool ReturnToArea(std::initializer_list<int> order, AreaFallback fallback,
                  AreaTransition transition) {
    const int area = GameGlobals::SelectedLevelScreen;
    eng::Scene* scene = nullptr;
    for (int candidate : order) {
        // The first match ends the search even when no scene comes back; the fallback then applies
        // too. With order {2, 3} and area 1 nothing matches, so the fallback is taken without a
        // warning, because 1 is a valid area.
        if (candidate == area) {
            scene = AreaScene(candidate);
            break;
        }
    }
    if (!scene) {
        // Every return site is reached from inside an area, so this is a screen opened some
        // other way (a tool, a test, a broken hand-over): say so and take the site's fallback.
        if (area < 1 || area > 3)
            eng::logf(eng::LogLevel::Warning,
                      "return to the area: SelectedLevelScreen is %d, no area; taking %s", area,
                      FallbackName(fallback));
        switch (fallback) {
            case AreaFallback::AreaChooser:
                scene = Router::MakeScene(Destination::Chooser);
                break;
            case AreaFallback::Area1:
                scene = Router::MakeScene(Destination::Area, 1);
                break;
            case AreaFallback::NoChange:
                return false;
        }
    }
    // The fallback's own destination can also be unregistered.
    if (!scene) return false;
    eng::Director::instance().replaceScene(
        scene, transition == AreaTransition::Fade ? kAreaFadeSeconds : 0.f);
    return true;
}
