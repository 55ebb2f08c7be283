// The play-through's leg on level 1.
#include "RouteLegs.h"

namespace route {

void levelOne(Context& route)
{
    skipLevel(route, "level 1 to the credits", 2);
}

} // namespace route
