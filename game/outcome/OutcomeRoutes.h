// Puts the level outcome's popups that other modules open on the router: the out-of-lives
// popup (PopupRoute::RefillLife), opened by the areas and the area chooser.
#pragma once

void RegisterOutcomeRoutes();
