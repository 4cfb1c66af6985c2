// The rewards and events on the router: PopupRoute::DailyReward (the daily card reward),
// PopupRoute::Spin (the lucky wheel) and PopupRoute::EventBar (the event button bar an area
// adds to itself).
#pragma once

void RegisterEventRoutes();
