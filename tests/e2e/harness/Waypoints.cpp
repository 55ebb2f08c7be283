// Reading a waypoint file.
#include "Waypoints.h"

#include "support/RunFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace e2e {

bool Waypoints::read(const std::string& level, std::string& why)
{
    // The path is kept so that at() can name the file in its failure message.
    file_ = testsupport::sourceFolder() + "/content/maps/" + level + ".waypoints";
    std::ifstream in(file_);
    if (!in) {
        why = "no waypoint file " + file_;
        return false;
    }
    int number = 0;
    // Line numbers count every line, including blank ones and comments, so a message points to the
    // true line in the file.
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string name;
        // A line that is empty once the comment is removed is skipped.
        if (!(words >> name))
            continue;
        float x = 0, y = 0, z = 0;
        std::string rest;
        // Exactly three numbers must follow the name, and any further word rejects the line.
        if (!(words >> x >> y >> z) || (words >> rest)) {
            why = file_ + ":" + std::to_string(number) + ": not \"name x y z\"";
            return false;
        }
        // The map's z-up point is swapped into the game's y-up axes, so "a 1 2 3" becomes (1, 3,
        // 2). A repeated name replaces the earlier point, and points from an earlier read stay.
        points_[name] = Vector3(x, z, y);
    }
    return true;
}

Vector3 Waypoints::at(const std::string& name) const
{
    auto p = points_.find(name);
    if (p == points_.end()) {
        // This is a non-fatal gtest failure, so the test goes on with the origin in place of the
        // missing point.
        ADD_FAILURE() << "no waypoint " << name << " in " << file_;
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return p->second;
}

bool playerStartOf(const std::string& level, Vector3& out)
{
    // A map that cannot be opened yields no lines, so the function returns false.
    std::ifstream in(testsupport::sourceFolder() + "/content/maps/" + level + ".map");
    bool inStart = false;
    for (std::string line; std::getline(in, line);) {
        // A line that opens a new entity block ends the search for an origin in the previous one.
        if (line.rfind('{', 0) == 0)
            inStart = false;
        if (line.find("\"classname\" \"PlayerStart\"") != std::string::npos)
            inStart = true;
        float x = 0, y = 0, z = 0;
        // Only an origin line that comes after the PlayerStart classname line in the same block is
        // read. Its z-up coordinates are swapped as in read().
        if (inStart && std::sscanf(line.c_str(), "\"origin\" \"%f %f %f\"", &x, &y, &z) == 3) {
            out = Vector3(x, z, y);
            return true;
        }
    }
    return false;
}

} // namespace e2e
