// The level screen on the router: Destination::Level plays GameGlobals::SelectedPlayArea.
#pragma once

void RegisterLevelRoutes();
