// The play-through's route files of the demo levels, beside their maps
// ("content/maps/<level>.waypoints": one point a line, a name and the map's
// x y z, z up), as the content tests read them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/Vector3.h"

namespace content_test {

// "levels/level1.dvk" -> "level1".
std::string levelStem(const std::string& levelFile);
// The route file of a level file; it exists only for the levels with a route.
std::string routeFile(const std::string& levelFile);
bool hasRoute(const std::string& levelFile);
// The route's first point, where the way on leads from the start, in the
// game's axes (Y up); false when the file has none.
bool firstRoutePoint(const std::string& levelFile, Vector3& out);
// Every point of the route in order, named, in the game's axes; empty when
// the level has no route or a line is not a point.
std::vector<std::pair<std::string, Vector3>> routePoints(const std::string& levelFile);
// A point of the game's axes as the editor map gives it: "(x y z)", z up.
std::string where(const Vector3& p);

} // namespace content_test
