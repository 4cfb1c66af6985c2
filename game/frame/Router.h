// Screens reach each other by destination, not by class: each screen module registers the
// factories of the screens it owns when the game starts (see game/GameRoutes.h), and frame/
// knows no screen above it. A destination nobody registered logs one line and changes nothing.
//
//   Router::Go(Destination::Area, 2, 0.5f);      // area 2 through a 0.5 s fade
//   Router::Go(Destination::Level);              // the level in SelectedPlayArea, at once
//   Router::OpenPopup(PopupRoute::Theme, this);  // a popup another module owns, at depth 1000
#pragma once

#include <functional>

namespace eng {
class Node;
class Scene;
}  // namespace eng

// Full screens.
enum class Destination {
    Area,      // an area screen; the number is the area (1 to 3)
    Chooser,   // the area chooser
    Level,     // the level screen for GameGlobals::SelectedPlayArea
    MiniGame,  // the mini game
    Event,     // an event screen; the number names it
};

// Popups that a screen opens over itself although another module owns them.
enum class PopupRoute {
    Theme,        // the tile theme popup
    RefillLife,   // the out-of-lives popup
    DailyReward,  // the daily card reward
    Spin,         // the lucky wheel
    BoxLadder,    // the daily box ladder
    ClaimLadder,  // the eight-step claim ladder
    EventBar,     // the event button bar of areas 2 and 3 (a child layer, not a popup)
};

namespace Router {

// Makes the scene of a destination; `number` is the area or event number (ignored elsewhere).
// Returns null when it has no such screen.
using SceneFactory = std::function<eng::Scene*(int number)>;
// Builds a popup and adds it to `opener` at depth `z`; returns it, or null.
using PopupFactory = std::function<eng::Node*(eng::Node* opener, int z)>;

// Registering again replaces the factory.
void Register(Destination destination, SceneFactory factory);
void RegisterPopup(PopupRoute popup, PopupFactory factory);

bool Has(Destination destination);
bool Has(PopupRoute popup);

// A new scene for the destination, or null (logged) when none is registered or the factory
// has none for `number`.
eng::Scene* MakeScene(Destination destination, int number = 0);
// Replaces the running scene with MakeScene(destination, number), through a fade of
// `fadeSeconds` (0: at once). Returns false when there was no scene.
bool Go(Destination destination, int number = 0, float fadeSeconds = 0.f);
// Opens the popup over `opener` at depth `z` (1000 unless given); null when none is registered.
eng::Node* OpenPopup(PopupRoute popup, eng::Node* opener, int z = 1000);

const char* Name(Destination destination);
const char* Name(PopupRoute popup);

}  // namespace Router
