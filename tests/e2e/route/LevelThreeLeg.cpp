// The play-through's leg on level 3.
#include "RouteLegs.h"

namespace route {

void levelThree(Context& route)
{
    skipLevel(route, "level 3 to the portal", 5);
}

} // namespace route
