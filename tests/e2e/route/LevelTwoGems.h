// The walk through level 2's gem room that touches chosen gems and no
// other. A gem is touched by a body whose test point (its position plus
// twice the step, 50 higher) comes within 70 of it, and a body standing in
// that reach toggles the gem again every 500 ms; so the walk stands and
// turns only at points well clear of every gem and crosses a gem's reach
// only on the stretch that passes straight through it. The points form a
// grid: rows through the gem rows, lanes halfway between the gem columns.
#pragma once

#include "core/Vector3.h"

#include <string>
#include <vector>

namespace route::leveltwo {

struct Stretch {
    Vector3 to;   // where the stretch ends (across the floor)
    int gem = -1; // the gem it passes through, -1 for none
};

// Plans a walk from the grid point nearest `from` that passes through the
// gems of `order` in that order, once each, and through the reach of no
// other gem. `gems` are the room's gems (the grid comes from them). False,
// with the reason, when the gems stand on no grid with room between them.
bool planGemWalk(const std::vector<Vector3>& gems, const Vector3& from,
                 const std::vector<int>& order, std::vector<Stretch>& walk, std::string& why);

// The length of a walk from `from`, across the floor.
float walkLength(const Vector3& from, const std::vector<Stretch>& walk);

} // namespace route::leveltwo
