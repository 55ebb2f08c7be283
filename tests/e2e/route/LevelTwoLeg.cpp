// The play-through's leg on level 2.
#include "RouteLegs.h"

namespace route {

void levelTwo(Context& route)
{
    skipLevel(route, "level 2 to level 3", 4);
}

} // namespace route
