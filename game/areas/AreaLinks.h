// The screens and popups an area opens, in one place. Each returns false when that screen is
// not part of the game yet; the area then logs one line and switches its input back on.
#pragma once

namespace eng {
class Node;
}

namespace AreaLinks {
// The level in GameGlobals::SelectedPlayArea, replacing the running scene at once.
bool StartLevel();
// The area chooser, at once.
bool OpenChooser();
// A new screen of area `number` (1 to 3), at once.
bool RebuildArea(int number);
// The mini game, at once.
bool OpenMiniGame();
// Popups, added to `area` at their depths.
bool OpenSettings(eng::Node* area);
bool OpenNotEnoughCoins(eng::Node* area);
bool OpenRefillLife(eng::Node* area);
bool OpenTheme(eng::Node* area);
bool OpenSpin(eng::Node* area);
bool OpenHalloween(eng::Node* area);
bool OpenSequence(eng::Node* area);
bool OpenDailyReward(eng::Node* area);
bool OpenGiftBox(eng::Node* area);
}  // namespace AreaLinks
