// The area chooser on the router: Destination::Chooser.
#pragma once

void RegisterChooserRoutes();
