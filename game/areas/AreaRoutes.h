// The area screens on the router: Destination::Area with the area's number.
#pragma once

void RegisterAreaRoutes();
