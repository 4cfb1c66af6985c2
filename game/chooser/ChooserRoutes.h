// The area chooser and the theme popup on the router: Destination::Chooser and
// PopupRoute::Theme.
#pragma once

void RegisterChooserRoutes();
