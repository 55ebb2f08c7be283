// The option menu's floor pads, checked on the level as the game loads it:
// each option trigger acts where the player's body centre comes nearer its
// entity than the trigger's radius, so the pad drawn under it must cover
// that reach and no more: an upward face in a pad texture centred on the
// trigger, as wide as the reach on every side, whose edge shows the
// picture's bright border (the plate ends where the face ends), a texture
// of its own per trigger.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "DemoLevelFixture.h"
#include "images/LevelTexture.h"

using namespace content_test;

namespace {

class DemoOptionPads : public DemoLevelFixture {
protected:
    DemoOptionPads() : DemoLevelFixture(64, 48) {}
};

// The extent of the floor drawn in a pad texture around one trigger.
struct PadFace {
    int triangles = 0;
    std::set<std::string> textures;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    float minU = 1e9f, maxU = -1e9f, minV = 1e9f, maxV = -1e9f;
};

PadFace padFaceAround(const World& world, const Vector3& trigger)
{
    PadFace pad;
    const Entity& level = world.entities[0];
    for (int i = 0; i < level.polygonCount; ++i) {
        const Polygon& t = level.polygons[i];
        const std::string name = world.textures[t.textureIndex].name;
        if (t.normal.y < 0.5f || name.rfind("pad_", 0) != 0)
            continue;
        const Vertex* v = t.vertices;
        const float cx = (v[0].x + v[1].x + v[2].x) / 3, cz = (v[0].z + v[1].z + v[2].z) / 3;
        if (std::hypot(cx - trigger.x, cz - trigger.z) > 128.0f)
            continue; // another bay's pad
        ++pad.triangles;
        pad.textures.insert(name);
        for (int c = 0; c < 3; ++c) {
            pad.minX = std::min(pad.minX, v[c].x);
            pad.maxX = std::max(pad.maxX, v[c].x);
            pad.minZ = std::min(pad.minZ, v[c].z);
            pad.maxZ = std::max(pad.maxZ, v[c].z);
            pad.minU = std::min(pad.minU, v[c].u);
            pad.maxU = std::max(pad.maxU, v[c].u);
            pad.minV = std::min(pad.minV, v[c].v);
            pad.maxV = std::max(pad.maxV, v[c].v);
        }
    }
    return pad;
}

// The texels (blue-green-red) of the picture that the face's texture
// coordinates show just inside its edges, two texels in: the ring that a
// plate's border lies on when the plate fills the face.
std::vector<std::array<int, 3>> edgeRing(const std::string& texture, const PadFace& pad)
{
    int w = 0, h = 0;
    unsigned char* pixels =
        readBmp24(testsupport::runPath("gfx/" + texture + ".bmp").c_str(), &w, &h);
    std::vector<std::array<int, 3>> ring;
    if (!pixels)
        return ring;
    const auto texel = [&](double u, double v) {
        const int x = ((static_cast<int>(std::floor(u * w)) % w) + w) % w;
        const int y = ((static_cast<int>(std::floor(v * h)) % h) + h) % h;
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const double inU = 2.5 / w, inV = 2.5 / h;
    for (int i = 0; i <= 20; ++i) {
        const double u = pad.minU + inU + (pad.maxU - pad.minU - 2 * inU) * i / 20;
        const double v = pad.minV + inV + (pad.maxV - pad.minV - 2 * inV) * i / 20;
        ring.push_back(texel(u, pad.minV + inV));
        ring.push_back(texel(u, pad.maxV - inV));
        ring.push_back(texel(pad.minU + inU, v));
        ring.push_back(texel(pad.maxU - inU, v));
    }
    delete[] pixels;
    return ring;
}

} // namespace

TEST_F(DemoOptionPads, EachPadIsDrawnAsTheReachOfItsTrigger)
{
    ASSERT_EQ(load(demoLevels()[0]), kLoadOk);
    ASSERT_EQ(world.menuOptionCount, 8);
    std::set<std::string> used;
    for (int i = 0; i < world.menuOptionCount; ++i) {
        const MenuOption& option = world.menuOptions[i];
        SCOPED_TRACE("the trigger of type " + std::to_string(option.type));
        const PadFace pad = padFaceAround(world, option.position);
        ASSERT_GT(pad.triangles, 0) << "no pad drawn under the trigger";
        ASSERT_EQ(pad.textures.size(), 1u) << "one pad picture per trigger";
        used.insert(*pad.textures.begin());
        std::printf("type %d: %s drawn %.0f x %.0f, the trigger's reach %.0f\n", option.type,
                    pad.textures.begin()->c_str(), pad.maxX - pad.minX, pad.maxZ - pad.minZ,
                    option.radius);
        // Centred on the trigger, reaching as far as it acts on each side.
        EXPECT_NEAR((pad.minX + pad.maxX) / 2, option.position.x, 1.0);
        EXPECT_NEAR((pad.minZ + pad.maxZ) / 2, option.position.z, 1.0);
        EXPECT_NEAR((pad.maxX - pad.minX) / 2, option.radius, 1.0)
            << "the pad is drawn wider or narrower than its trigger acts";
        EXPECT_NEAR((pad.maxZ - pad.minZ) / 2, option.radius, 1.0)
            << "the pad is drawn longer or shorter than its trigger acts";
        // The face shows less than one picture, so no border is cut in two.
        EXPECT_LE(pad.maxU - pad.minU, 1.0 + 1e-4);
        EXPECT_LE(pad.maxV - pad.minV, 1.0 + 1e-4);
        // Its edge is the plate's bright border, one colour all round.
        const std::vector<std::array<int, 3>> ring = edgeRing(*pad.textures.begin(), pad);
        ASSERT_FALSE(ring.empty()) << "the pad picture does not read";
        int offBorder = 0;
        for (const auto& t : ring) {
            const bool bright = std::max({t[0], t[1], t[2]}) > 150;
            const bool same = std::abs(t[0] - ring[0][0]) + std::abs(t[1] - ring[0][1]) +
                                  std::abs(t[2] - ring[0][2]) <
                              30;
            offBorder += !(bright && same);
        }
        EXPECT_EQ(offBorder, 0) << "of " << ring.size()
                                << " texels along the face's edge, not the plate's border";
    }
    EXPECT_EQ(used.size(), 8u) << "each trigger its own pad picture";
}
