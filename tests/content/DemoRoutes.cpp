// The demo levels' route files (see DemoRoutes.h).
#include "DemoRoutes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunFolder.h"

namespace content_test {

// Cuts the seven characters of "levels/" and the four of ".dvk": "levels/level1.dvk" has 17
// characters, so substr(7, 6) gives "level1".
std::string levelStem(const std::string& levelFile)
{
    return levelFile.substr(7, levelFile.size() - 7 - 4); // "levels/" .. ".dvk"
}

std::string routeFile(const std::string& levelFile)
{
    return testsupport::sourceFolder() + "/content/maps/" + levelStem(levelFile) + ".waypoints";
}

bool hasRoute(const std::string& levelFile)
{
    return std::filesystem::exists(routeFile(levelFile));
}

std::vector<std::pair<std::string, Vector3>> routePoints(const std::string& levelFile)
{
    std::vector<std::pair<std::string, Vector3>> points;
    std::ifstream in(routeFile(levelFile));
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with '#' are skipped.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        float x = 0, y = 0, z = 0;
        // One line that does not read as a name and three numbers empties the whole route instead
        // of being skipped.
        if (!(fields >> name >> x >> y >> z))
            return {};
        // The map's z-up axes become the game's Y-up by swapping the last two: map "a 10 20 30"
        // gives game (10, 30, 20).
        points.emplace_back(name, Vector3(x, z, y));
    }
    return points;
}

std::string where(const Vector3& p)
{
    char text[80];
    // Prints x, z, y so the game point reads back in the map's order.
    std::snprintf(text, sizeof text, "(%.0f %.0f %.0f)", p.x, p.z, p.y);
    return text;
}

bool firstRoutePoint(const std::string& levelFile, Vector3& out)
{
    const std::vector<std::pair<std::string, Vector3>> points = routePoints(levelFile);
    if (points.empty())
        return false;
    out = points.front().second;
    return true;
}

} // namespace content_test
