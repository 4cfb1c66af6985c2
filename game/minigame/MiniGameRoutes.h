// Puts the mini game on the router (Destination::MiniGame).
#pragma once

void RegisterMiniGameRoutes();
