// The play-through's waypoints: a file beside each demo map
// ("content/maps/<level>.waypoints") with one named point a line in the
// map's coordinates ("name x y z", z up; '#' begins a comment). A point is
// handed out in the game's axes (the map's x, z, y).
#pragma once

#include "core/Vector3.h"

#include <map>
#include <string>

namespace e2e {

class Waypoints {
public:
    // Reads "<source>/content/maps/<level>.waypoints"; false (with the
    // reason) when the file is missing or a line is not a point.
    bool read(const std::string& level, std::string& why);
    // The point named `name`; a failure of the test when there is none.
    Vector3 at(const std::string& name) const;

private:
    std::map<std::string, Vector3> points_;
    std::string file_;
};

// The "PlayerStart" origin of "<source>/content/maps/<level>.map" in the
// game's axes; false when the map has none.
bool playerStartOf(const std::string& level, Vector3& out);

} // namespace e2e
