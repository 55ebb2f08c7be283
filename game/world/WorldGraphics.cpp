// The world drawing's hook on the real frustum.
#include "world/WorldGraphics.h"

#include "core/Frustum.h"

namespace {

bool sphereInView(float x, float y, float z, float radius)
{
    return g_frustum.containsSphere(x, y, z, radius);
}

} // namespace

WorldGraphics defaultWorldGraphics()
{
    return WorldGraphics{sphereInView};
}

WorldGraphics g_worldGraphics = {sphereInView};
