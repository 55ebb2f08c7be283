// The decal slots and their drawing: add, reset and the three ways a decal
// is coloured and blended (dark-red blood, additive scorch, dark marks).
#include "effects/DecalSystem.h"

#include <cstdlib>

#include "core/Camera.h"
#include "images/PictureUpload.h"
#include "render/Render.h"

DecalSystem* g_decals = nullptr;

namespace {

constexpr int kBloodDecal = 2;
constexpr int kScorchDecal = 9;

// A mark lies in its wall's plane, so only the pull towards the eye lets it
// pass the depth test. The offset's slope part is 0 for a wall seen head-on,
// which leaves its two units of the depth buffer's resolution: on a 16-bit
// buffer two steps, enough. On a deeper buffer two of its far finer steps
// lie below the precision of the depth the rasteriser computes (Mesa's, with
// a 32-bit buffer, loses them altogether) and the mark is hidden by its own
// wall. There the pass also draws into a depth range ending two 16-bit steps
// short of the far end, which pulls the marks towards the eye by what the
// offset gives on 16 bits. Returns whether it did.
bool pullWithDepthRange()
{
    constexpr double kTwoSixteenBitSteps = 2.0 / 65536.0;
    int depthBits = 0;
    render::getIntegers(GL_DEPTH_BITS, &depthBits);
    if (depthBits <= 16)
        return false;
    render::depthRange(0.0, 1.0 - kTwoSixteenBitSteps);
    return true;
}

void clearSlots(Decal* decals)
{
    for (int i = 0; i < kDecalSlots; ++i)
        decals[i].active = false;
}

} // namespace

void DecalSystem::init()
{
    static const char* const pictures[3] = {"gfx/part.bmp", "gfx/blood.bmp", "gfx/blood2.bmp"};
    for (int i = 0; i < 3; ++i) {
        textures[i].load(pictures[i]);
        uploadTexture(textures[i]);
    }
    reset();
}

void DecalSystem::reset()
{
    clearSlots(decals);
    primed = false;
    head = 0;
}

void DecalSystem::add(Vector3 c0, Vector3 c1, Vector3 c2, Vector3 c3, int type)
{
    if (!primed) {
        for (Decal& d : decals) {
            d.corners[0] = c0;
            d.corners[1] = c1;
            d.corners[2] = c2;
            d.corners[3] = c3;
        }
        primed = true;
    }
    head = (head + kDecalSlots - 1) % kDecalSlots;
    Decal& d = decals[head];
    d.corners[0] = c0;
    d.corners[1] = c1;
    d.corners[2] = c2;
    d.corners[3] = c3;
    d.type = type;
    d.textureIndex = type == kBloodDecal ? 1 + std::rand() % 2 : 0;
    d.active = true;
}

void DecalSystem::render()
{
    render::pushMatrix();
    g_camera.look();
    render::enable(GL_POLYGON_OFFSET_FILL);
    render::polygonOffset(-1.0f, -2.0f);
    const bool deepDepth = pullWithDepthRange();
    render::enable(GL_BLEND);
    render::depthMask(false);

    for (int i = 0; i < kDecalSlots; ++i) {
        const Decal& d = slot(i);
        if (!d.active)
            continue;
        if (d.type == kBloodDecal) {
            render::colour3ub(55, 0, 0);
            render::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else if (d.type == kScorchDecal) {
            render::colour3ub(20, 20, 20);
            render::blendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
            render::colour3ub(3, 3, 3);
            render::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        render::bindTexture(GL_TEXTURE_2D, textures[d.textureIndex].glName);
        render::begin(GL_QUADS);
        render::texCoord2i(0, 0);
        render::vertex3f(d.corners[0].x, d.corners[0].y, d.corners[0].z);
        render::texCoord2i(0, 1);
        render::vertex3f(d.corners[1].x, d.corners[1].y, d.corners[1].z);
        render::texCoord2i(1, 1);
        render::vertex3f(d.corners[2].x, d.corners[2].y, d.corners[2].z);
        render::texCoord2i(1, 0);
        render::vertex3f(d.corners[3].x, d.corners[3].y, d.corners[3].z);
        render::end();
    }

    render::colour3ub(255, 255, 255);
    if (deepDepth)
        render::depthRange(0.0, 1.0);
    render::disable(GL_POLYGON_OFFSET_FILL);
    render::disable(GL_BLEND);
    render::depthMask(true);
    render::popMatrix();
}
