// Puts every screen module's screens on the router. The desktop game, the tools and the tests
// call it once before the first screen opens; calling it again changes nothing.
#pragma once

void RegisterGameRoutes();
