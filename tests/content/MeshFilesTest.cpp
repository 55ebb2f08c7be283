// Every demo mesh loads with its skin through the game's MD2 loader, holds
// the key frames the game plays, and every animation range the player and
// the enemies play shows a movement of its own; the BMP skin of the marine
// maps onto the mesh like its PCX corpse skin; a shot at each enemy's drawn
// upper body meets one of the body parts the game hits it with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "DemoInventory.h"
#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "models/Md2Model.h"
#include "support/GlTestContext.h"
#include "support/RunFolder.h"

using namespace content_test;
using namespace testsupport;

namespace {

struct Range {
    int first, last; // the drawer shows first .. last - 1 (and holds last - 1 when not looping)
    bool death;
};

// The ranges of the player's and the enemies' animation keys.
const Range kPlayerRanges[] = {
    {0, 39, false},    {40, 46, false},   {47, 60, false},   {61, 66, false},
    {67, 73, false},   {74, 95, false},   {96, 112, false},  {113, 122, false},
    {123, 135, false}, {136, 154, false}, {155, 161, false}, {162, 169, false},
    {172, 178, true},  {179, 184, true},  {191, 197, true},  {184, 190, true},
};
const Range kEnemyDeaths[] = {
    {170, 177, true}, {178, 185, true}, {184, 190, true}, {186, 190, true}, {191, 198, true}};

double largestMove(const Md2Model& m, int a, int b)
{
    double most = 0;
    for (int v = 0; v < m.numVertices; ++v) {
        const float* p = m.frameVertices(a) + v * 3;
        const float* q = m.frameVertices(b) + v * 3;
        most = std::max(most,
                        std::hypot(double(p[0] - q[0]), double(p[1] - q[1]), double(p[2] - q[2])));
    }
    return most;
}

// The lowest and highest model z (the game's up) of key frame f.
void heightRange(const Md2Model& m, int f, float& low, float& high)
{
    low = 1e9f;
    high = -1e9f;
    for (int v = 0; v < m.numVertices; ++v) {
        low = std::min(low, m.frameVertices(f)[v * 3 + 2]);
        high = std::max(high, m.frameVertices(f)[v * 3 + 2]);
    }
}

double height(const Md2Model& m, int f)
{
    float low, high;
    heightRange(m, f, low, high);
    return high - low;
}

// True when the ray from `origin` along `direction` crosses a triangle of
// key frame f in front of the origin.
bool rayMeetsFrame(const Md2Model& m, int f, const Vector3& origin, const Vector3& direction)
{
    const float* p = m.frameVertices(f);
    const auto at = [&](int i) {
        const int v = m.triangles[i];
        return Vector3(p[v * 3], p[v * 3 + 1], p[v * 3 + 2]);
    };
    for (int t = 0; t < m.numTriangles; ++t) {
        const Vector3 a = at(t * 6), b = at(t * 6 + 1), c = at(t * 6 + 2);
        const Vector3 e1 = b - a, e2 = c - a;
        const Vector3 h = direction.cross(e2);
        const float det = e1.dot(h);
        if (std::fabs(det) < 1e-6f)
            continue;
        const Vector3 s = origin - a;
        const float u = s.dot(h) / det;
        const Vector3 q = s.cross(e1);
        const float w = direction.dot(q) / det;
        if (u < 0 || w < 0 || u + w > 1)
            continue;
        if (e2.dot(q) / det > 0)
            return true;
    }
    return false;
}

// The mesh each enemy type is drawn with, as the stage loads them.
struct EnemyMesh {
    int type;
    const char* mesh;
    const char* skin;
};
const EnemyMesh kEnemyMeshes[] = {
    {EnemyType::kShrike, "models/duvova/duvova.md2", "models/duvova/shriketex.pcx"},
    {EnemyType::kStrider, "models/zozided/zozided.md2", "models/zozided/stridertex.pcx"},
    {EnemyType::kOptikal, "models/rarizor/rarizor.md2", "models/rarizor/optikaltex.pcx"},
    {EnemyType::kEndBoss, "models/marine/endboss.md2", "models/marine/tavin.pcx"},
    {EnemyType::kRekkar, "models/vozeze/vozeze.md2", "models/vozeze/vozeze.pcx"},
};

class MeshFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()) << gl.why(); }

    std::unique_ptr<Md2Model> load(const std::string& mesh, const std::string& skin)
    {
        return std::unique_ptr<Md2Model>(
            loadMd2(runPath(mesh).c_str(), runPath(skin).c_str(), 1.0f));
    }

    void expectRangesMove(const Md2Model& m, const std::vector<Range>& ranges,
                          const std::string& name)
    {
        const double standing = height(m, 0);
        for (const Range& r : ranges) {
            double most = 0;
            for (int f = r.first + 1; f < r.last; ++f)
                most = std::max(most, largestMove(m, r.first, f));
            EXPECT_GT(most, 1.0) << name << ": frames " << r.first << "-" << r.last
                                 << " stand still";
            if (r.death) {
                EXPECT_GT(largestMove(m, 0, r.last - 1), standing * 0.5)
                    << name << ": the death " << r.first << "-" << r.last
                    << " ends close to standing";
            }
        }
    }

    GlTestContext gl;
};

} // namespace

TEST_F(MeshFiles, EveryMeshLoadsWithItsSkinAndHoldsTheFramesTheGamePlays)
{
    for (const MeshInfo& info : demoMeshes()) {
        const auto m = load(info.mesh, info.skin);
        ASSERT_TRUE(m) << info.mesh << " with " << info.skin << " does not load";
        EXPECT_GE(m->numFrames, info.minFrames) << info.mesh;
        EXPECT_GT(m->numTriangles, 0) << info.mesh;
        ASSERT_TRUE(m->skin);
        EXPECT_GT(m->skin->width, 0);
        for (float st : m->texCoords) {
            EXPECT_GE(st, 0.0f) << info.mesh;
            EXPECT_LE(st, 1.0f) << info.mesh;
        }
    }
}

TEST_F(MeshFiles, PlayerAnimationRangesEachShowTheirOwnMovement)
{
    const auto body = load("models/marine/tris.md2", "models/marine/corpse2.pcx");
    ASSERT_TRUE(body);
    expectRangesMove(*body, std::vector<Range>(std::begin(kPlayerRanges), std::end(kPlayerRanges)),
                     "marine");
    // The corpse is drawn at key frame 177: lying down.
    EXPECT_LT(height(*body, 177), height(*body, 0) * 0.5);
    // The held guns follow the hand.
    const auto gun = load("models/marine/machinegun.md2", "models/marine/weapon.pcx");
    ASSERT_TRUE(gun);
    EXPECT_GT(largestMove(*gun, 40, 43), 1.0);
}

TEST_F(MeshFiles, EnemyAnimationRangesEachShowTheirOwnMovement)
{
    std::vector<Range> ranges(std::begin(kPlayerRanges), std::begin(kPlayerRanges) + 12);
    ranges.insert(ranges.end(), std::begin(kEnemyDeaths), std::end(kEnemyDeaths));
    for (const MeshInfo& info : demoMeshes()) {
        if (info.minFrames < 199)
            continue;
        const auto m = load(info.mesh, info.skin);
        ASSERT_TRUE(m) << info.mesh;
        expectRangesMove(*m, ranges, info.mesh);
    }
}

TEST_F(MeshFiles, TheBmpSkinMapsOntoTheMeshLikeThePcxSkin)
{
    const auto bmp = load("models/marine/tris.md2", "models/marine/Kivo.bmp");
    const auto pcx = load("models/marine/tris.md2", "models/marine/corpse2.pcx");
    ASSERT_TRUE(bmp && pcx);
    ASSERT_EQ(bmp->skin->kind, ModelSkin::kBmp);
    ASSERT_EQ(pcx->skin->kind, ModelSkin::kPcx);
    // Sample both skins at every texture coordinate of the mesh (texture row 0
    // is the skins' first pixel row in both); apart from the corpse's blood
    // they show the same colours.
    int same = 0, total = 0;
    for (std::size_t i = 0; i + 1 < bmp->texCoords.size(); i += 2) {
        const float s = std::clamp(bmp->texCoords[i], 0.0f, 0.999f),
                    t = std::clamp(bmp->texCoords[i + 1], 0.0f, 0.999f);
        const ModelSkin& a = *bmp->skin;
        const ModelSkin& b = *pcx->skin;
        const std::uint8_t* pa = &a.pixels[(int(t * a.height) * a.width + int(s * a.width)) * 3];
        const std::uint8_t* pb =
            &b.pixels[(int(t * b.potHeight) * b.potWidth + int(s * b.potWidth)) * 4];
        const int diff =
            std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]);
        same += diff < 90;
        ++total;
    }
    ASSERT_GT(total, 0);
    EXPECT_GT(same, total * 7 / 10) << same << " of " << total << " samples agree";
}

TEST_F(MeshFiles, TheEndBossStandsAboutTwiceTheMarinesHeight)
{
    const auto marine = load("models/marine/tris.md2", "models/marine/Kivo.bmp");
    const auto boss = load("models/marine/endboss.md2", "models/marine/tavin.pcx");
    ASSERT_TRUE(marine && boss);
    const double ratio = height(*boss, 0) / height(*marine, 0);
    EXPECT_GT(ratio, 1.85);
    EXPECT_LT(ratio, 2.15);
}

TEST_F(MeshFiles, ALevelShotAtEachEnemysDrawnUpperBodyMeetsOneOfItsHitParts)
{
    // The drawer puts the model's origin at the enemy's position with model z
    // as the world's up, so a model height is a height above the position.
    for (const EnemyMesh& e : kEnemyMeshes) {
        const auto m = load(e.mesh, e.skin);
        ASSERT_TRUE(m) << e.mesh;
        float low, high;
        heightRange(*m, 0, low, high);
        // The upper body: three quarters of the standing frame's height.
        const float aim = low + 0.75f * (high - low);
        // Seen from the front (the model faces +x), the body is there.
        EXPECT_TRUE(rayMeetsFrame(*m, 0, Vector3(1000, 0, aim), Vector3(-1, 0, 0)))
            << e.mesh << ": nothing drawn on the axis at height " << aim;
        Enemy enemy;
        enemy.type = e.type;
        enemy.position = Vector3(40, 16, -70);
        enemy.setup();
        // Level shots through the enemy's axis from four sides and three
        // distances, with both starting guns.
        int misses = 0;
        for (int weapon : {WeaponId::kHandgun, WeaponId::kMachineGun}) {
            for (float distance : {100.0f, 300.0f, 600.0f}) {
                for (int side = 0; side < 4; ++side) {
                    const float turn = side * 1.5707963f;
                    const Vector3 toward(-std::cos(turn), 0, -std::sin(turn));
                    const Vector3 origin =
                        Vector3(enemy.position.x, enemy.position.y + aim, enemy.position.z) -
                        toward * distance;
                    misses += enemy.hitTest(origin, toward, weapon) < 1;
                }
            }
        }
        EXPECT_EQ(misses, 0) << e.mesh << ": " << misses << " of 24 shots at height " << aim
                             << " (drawn body " << low << " to " << high
                             << " about the position) miss every hit part";
    }
}
