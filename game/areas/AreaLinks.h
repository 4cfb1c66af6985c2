// The screens and popups an area opens, in one place.
#pragma once

namespace eng {
class Node;
}

namespace AreaLinks {
// The level in GameGlobals::SelectedPlayArea, replacing the running scene at once.
void StartLevel();
// The area chooser, at once.
void OpenChooser();
// A new screen of area `number` (1 to 3), at once.
void RebuildArea(int number);
// The mini game, at once.
void OpenMiniGame();
// Popups, added to `area` at their depths.
void OpenSettings(eng::Node* area);
void OpenNotEnoughCoins(eng::Node* area);
void OpenRefillLife(eng::Node* area);
void OpenTheme(eng::Node* area);
void OpenSpin(eng::Node* area);
void OpenHalloween(eng::Node* area);
void OpenSequence(eng::Node* area);
void OpenDailyReward(eng::Node* area);
void OpenGiftBox(eng::Node* area);
}  // namespace AreaLinks
