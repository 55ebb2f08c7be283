// The play-through's leg on the portal.
#include "RouteLegs.h"

namespace route {

void portal(Context& route)
{
    skipLevel(route, "the portal to the credits", 6);
}

} // namespace route
