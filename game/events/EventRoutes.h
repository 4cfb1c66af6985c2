// The rewards and events on the router: PopupRoute::DailyReward (the daily card reward),
// PopupRoute::Spin (the lucky wheel), PopupRoute::BoxLadder (the daily box ladder),
// PopupRoute::ClaimLadder (the eight-step claim ladder) and PopupRoute::EventBar (the event button
// bar an area adds to itself).
#pragma once

void RegisterEventRoutes();
