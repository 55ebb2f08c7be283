// Stage 15 of a level load: every "Light" entity bakes its colour into the
// vertices of the first entity's triangles that lie within its radius and
// marks them for pulsing when it is of "Type" 1 or 2.
#include "world/World.h"

#include <cmath>
#include <cstring>

#include "world/LevelText.h"

namespace {

int g_lightCursor = 0;

float finiteOrZero(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

} // namespace

void World::bakeLights()
{
    g_lightCursor = 0;
    // The colour carries over from one light to the next that lacks
    // "color"; the first such light of a load is black.
    float colour[3] = {0.0f, 0.0f, 0.0f};
    Polygon* triangles = worldTriangles();
    const int triangleCount = worldTriangleCount();

    for (int i = 0; i < entityCount; ++i) {
        const Entity& e = entities[i];
        if (std::strcmp(e.className, "Light") != 0)
            continue;
        int radius = 0;
        int type = 0;
        for (int k = 0; k < e.propertyCount; ++k) {
            const EntityProperty& p = e.properties[k];
            if (std::strcmp(p.key, "radius") == 0) {
                leveltext::leadingInt(p.value, radius);
            } else if (std::strcmp(p.key, "color") == 0) {
                float c[4] = {colour[0], colour[1], colour[2], 0.0f};
                leveltext::scanReals(p.value, c, 4);
                for (int n = 0; n < 3; ++n)
                    colour[n] = finiteOrZero(c[n]);
            } else if (std::strcmp(p.key, "Type") == 0) {
                leveltext::leadingInt(p.value, type);
            }
        }
        lights[g_lightCursor].position = e.origin;
        const Vector3 light = e.origin;
        const float reach = static_cast<float>(radius);

        for (int t = 0; t < triangleCount; ++t) {
            Polygon& triangle = triangles[t];
            Vector3 normal = triangle.normal;
            normal.normalize();
            for (int c = 0; c < 3; ++c) {
                Vertex& v = triangle.vertices[c];
                const Vector3 position(v.x, v.y, v.z);
                const float d = light.distanceTo(position);
                if (!(d < reach))
                    continue;
                if (type == 1)
                    v.pulseA = 1;
                else if (type == 2)
                    v.pulseB = 1;
                // A vertex at the light itself has no direction to it: it
                // takes the full direction term.
                double facing = 1.0;
                if (d > 0.0f) {
                    Vector3 toLight = light - position;
                    toLight.normalize();
                    facing = static_cast<double>(toLight.dot(normal));
                }
                float intensity =
                    static_cast<float>((static_cast<double>(radius) - d) * facing / radius);
                if (!(intensity > 0.0f))
                    intensity = 0.0f; // also a non-number (a zero normal)
                if (intensity > 1.0f)
                    intensity = 1.0f;
                v.r += intensity * colour[0];
                v.g += intensity * colour[1];
                v.b += intensity * colour[2];
            }
        }
        ++g_lightCursor;
    }
}
