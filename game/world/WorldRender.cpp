// World rendering: the first entity's triangles drawn each frame in
// immediate mode, all of them or only the octree nodes the frustum can see,
// each triangle at most once; the pulsing lights; the fountains' bursts.
#include "world/World.h"

#include <cstdlib>
#include <cstring>

#include "core/Camera.h"
#include "core/Frustum.h"
#include "core/Settings.h"
#include "render/Render.h"
#include "world/WorldHooks.h"

namespace {

void stepUp(Vertex& v, float step)
{
    v.r += step;
    v.g += step;
    v.b += step;
    if (v.r > 1.0f)
        v.r = 1.0f;
    if (v.g > 1.0f)
        v.g = 1.0f;
    if (v.b > 1.0f)
        v.b = 1.0f;
}

void stepDown(Vertex& v, float step)
{
    v.r -= step;
    v.g -= step;
    v.b -= step;
    if (v.r < 0.0f)
        v.r = 0.0f;
    if (v.g < 0.0f)
        v.g = 0.0f;
    if (v.b < 0.0f)
        v.b = 0.0f;
}

// One pulse step of a vertex: brighten or darken, count, and turn at the ends.
void pulse(Vertex& v, float step, bool& up, int& counter, int top, int bottom)
{
    if (up) {
        stepUp(v, step);
        if (++counter == top)
            up = false;
    } else {
        stepDown(v, step);
        if (--counter == bottom)
            up = true;
    }
}

void pulseVertices(Polygon* triangles, int count)
{
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) {
            Vertex& v = triangles[i].vertices[c];
            if (v.pulseA)
                pulse(v, 0.02f, g_pulseUpA, g_pulseCounterA, 5000, -10000);
            if (v.pulseB)
                pulse(v, 0.2f, g_pulseUpB, g_pulseCounterB, 100, -200);
        }
    }
}

} // namespace

// Binds the triangle's level texture (none for an id outside the list) and
// draws it.
static void drawTriangle(const World& world, const Polygon& t, bool lit)
{
    const bool known = t.textureIndex >= 0 && t.textureIndex < world.textureCount;
    render::bindTexture(GL_TEXTURE_2D, known ? world.textures[t.textureIndex].glTexture : 0u);
    render::begin(GL_TRIANGLES);
    for (int c = 0; c < 3; ++c) {
        const Vertex& v = t.vertices[c];
        if (lit)
            render::colour3f(v.r, v.g, v.b);
        render::texCoord2f(v.u, v.v);
        render::vertex3f(v.x, v.y, v.z);
    }
    render::end();
}

void World::render(ParticleSystem* particles)
{
    beginVisitPass();
    render::pushMatrix();
    // The camera of this frame on the identity model-view matrix; the
    // frustum's planes follow it.
    render::loadIdentity();
    g_camera.orthogonalizeView();
    g_camera.look();
    g_frustum.update(g_camera);

    Polygon* triangles = worldTriangles();
    const int count = worldTriangleCount();
    const bool lit = g_settings.vertexLighting;
    if (!lit)
        render::colour3ub(255, 255, 255);
    else
        pulseVertices(triangles, count);

    if (!g_settings.octreeRendering) {
        for (int i = 0; i < count; ++i)
            drawTriangle(*this, triangles[i], lit);
    } else if (octreeRoot) {
        renderNode(octreeRoot);
    }

    // Each "Fountain" emits 1 to 5 particles of kind 5 into the installed sink.
    if (ParticleSink* sink = g_worldHooks.particles) {
        for (int i = 0; i < entityCount; ++i) {
            const Entity& e = entities[i];
            if (std::strcmp(e.className, "Fountain") == 0)
                sink->emit(particles, e.origin.x, e.origin.y, e.origin.z, std::rand() % 5 + 1, 5,
                           false);
        }
    }

    render::popMatrix();
    render::colour3ub(255, 255, 255);
}

// The view test of the culling: the installed hook's, or the real frustum.
static bool sphereInView(float x, float y, float z, float radius)
{
    if (ViewCulling* view = g_worldHooks.view)
        return view->sphereInView(x, y, z, radius);
    return g_frustum.containsSphere(x, y, z, radius);
}

static bool allCornersInView(const OctreeNode* node)
{
    for (int i = 0; i < 8; ++i) {
        if (!sphereInView(node->cornerX[i], node->cornerY[i], node->cornerZ[i], 0.0f))
            return false;
    }
    return true;
}

void World::renderNode(OctreeNode* node)
{
    if (!isNodeVisible(node))
        return;
    if (!node->hasChildren || allCornersInView(node)) {
        drawNode(node);
        return;
    }
    for (OctreeNode* child : node->children)
        renderNode(child);
}

bool World::isNodeVisible(const OctreeNode* node) const
{
    for (int i = 0; i < 8; ++i) {
        if (sphereInView(node->cornerX[i], node->cornerY[i], node->cornerZ[i], 0.0f))
            return true;
    }
    return sphereInView(node->centre[0], node->centre[1], node->centre[2], node->maxZ - node->minZ);
}

void World::drawNode(const OctreeNode* node)
{
    const bool lit = g_settings.vertexLighting;
    for (int i = 0; i < node->polygonCount; ++i) {
        Polygon* t = node->polygons[i];
        if (isVisited(t))
            continue;
        drawTriangle(*this, *t, lit);
        markVisited(t);
    }
}

void World::drawMarker(int x, int y, int z, int size)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fz = static_cast<float>(z);
    const float s = static_cast<float>(size);
    render::colour3ub(255, 0, 255);
    render::begin(GL_TRIANGLE_FAN);
    render::vertex3f(fx + s / 2, fy + s, fz - s / 2);
    render::vertex3f(fx, fy, fz);
    render::vertex3f(fx + s, fy, fz);
    render::vertex3f(fx + s, fy, fz - s);
    render::vertex3f(fx, fy, fz - s);
    render::vertex3f(fx, fy, fz);
    render::end();
    render::colour3ub(255, 255, 255);
}
