// What the legs of the play-through share: skipping a level with L.
#include "RouteLegs.h"

#include "Keys.h"

namespace route {

void skipLevel(Context& route, const std::string& name, int counter)
{
    route.driver.add(
        e2e::waitUntil(name + ": the level is up", 200, [counter](const e2e::GameView& v) {
            return v.levelCounter == counter - 1;
        }));
    route.driver.add(e2e::tap(e2e::key::L));
    route.driver.add(e2e::waitUntil(
        name, 5, [counter](const e2e::GameView& v) { return v.levelCounter == counter; }));
}

} // namespace route
