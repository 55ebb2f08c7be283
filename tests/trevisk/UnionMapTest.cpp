// The brush union on maps whose computed corners carry rounding: brushes
// that touch though their boxes miss by a rounding error, and split pieces
// too thin for a plane of their own.
#include "MapFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sched.h>

using namespace trevisk_test;

namespace {

class UnionMaps : public ConvertingTest {
protected:
    void SetUp() override
    {
        ConvertingTest::SetUp();
        writeWad("a.wad", {{"WALL", 64, 64}});
    }
    // Converts the map; the polygons of the first entity.
    std::vector<LevelPolygon> polygons(const std::string& map)
    {
        EXPECT_EQ(convert(map), 0) << out;
        LevelFile level = readLevelFile("out.dvk");
        return level.entities.empty() ? std::vector<LevelPolygon>{} : level.entities[0].polygons;
    }
};

std::string face(const std::string& a, const std::string& b, const std::string& c,
                 const std::string& axes)
{
    return "( " + a + " ) ( " + b + " ) ( " + c + " ) WALL " + axes + " 0 1 1 \n";
}

// A six-sided brush with slanted sides whose +x face, at x = 192, is given
// last: its corners there are computed as 191.99999999999997, so its box
// ends short of the box beside it.
std::string slantedBrush()
{
    const std::string side = "[ 0 1 0 0 ] [ 0 0 -1 0 ]", front = "[ 1 0 0 0 ] [ 0 0 -1 0 ]",
                      flat = "[ 1 0 0 0 ] [ 0 -1 0 0 ]";
    return "{\n" + face("128 16 64", "128 16 0", "128 80 0", side) +
           face("192 17 0", "128 16 0", "128 31 64", front) +
           face("128 80 64", "128 80 0", "192 70 0", front) +
           face("128 80 0", "128 16 0", "192 16 16", flat) +
           face("192 16 48", "128 16 64", "128 80 64", flat) +
           face("192 80 0", "192 16 0", "192 16 64", side) + "}\n";
}

double areaWhere(const std::vector<LevelPolygon>& polys, double nx, double d)
{
    double total = 0;
    for (const LevelPolygon& p : polys)
        if (std::fabs(p.plane[0] - nx) < 1e-6 && std::fabs(p.plane[3] - d) < 1e-3)
            total += polygonArea(p);
    return total;
}

} // namespace

TEST_F(UnionMaps, BrushesWhoseBoxesMissByRoundingStillClipEachOther)
{
    const std::string neighbour = boxBrush({192, 16, 0}, {256, 80, 64});
    std::vector<LevelPolygon> alone = polygons(worldHead("a.wad") + slantedBrush() + "}\n");
    const double face = areaWhere(alone, 1, -192); // the slanted brush's +x face
    ASSERT_GT(face, 1000.0);

    for (bool slantedFirst : {true, false}) {
        SCOPED_TRACE(slantedFirst);
        std::string brushes =
            slantedFirst ? slantedBrush() + neighbour : neighbour + slantedBrush();
        std::vector<LevelPolygon> both = polygons(worldHead("a.wad") + brushes + "}\n");
        // The two faces where the brushes touch back to back are hidden: the
        // slanted brush's +x face goes, and the neighbour's -x face keeps
        // only what lies outside it.
        EXPECT_NEAR(areaWhere(both, 1, -192), 0, 1e-6);
        EXPECT_NEAR(areaWhere(both, -1, 192), 64 * 64 - face, 1e-3);
    }
}

TEST_F(UnionMaps, SplitPiecesTooThinForAPlaneKeepTheirPolygonsPlane)
{
    // A wedge inside a box, its sharp edge poking 0.002 out through the
    // box's +x face: the wedge's end faces are cut there, leaving tips of
    // 0.002 x 0.002 whose corners give no usable plane.
    const std::string tip = "64.002 32";
    std::string wedge = "{\n" + face("0 0 64", "0 0 0", "0 64 0", "[ 0 1 0 0 ] [ 0 0 -1 0 ]") +
                        face(tip + " 0", "0 0 0", "0 0 64", "[ 1 0 0 0 ] [ 0 0 -1 0 ]") +
                        face("0 64 64", "0 64 0", tip + " 0", "[ 1 0 0 0 ] [ 0 0 -1 0 ]") +
                        face("0 64 0", "0 0 0", "64 0 0", "[ 1 0 0 0 ] [ 0 -1 0 0 ]") +
                        face("64 0 64", "0 0 64", "0 64 64", "[ 1 0 0 0 ] [ 0 -1 0 0 ]") + "}\n";
    std::vector<LevelPolygon> polys =
        polygons(worldHead("a.wad") + boxBrush({-16, -16, -16}, {64, 80, 80}) + wedge + "}\n");
    int tips = 0;
    for (const LevelPolygon& p : polys) {
        double length = std::hypot(p.plane[0], p.plane[1], p.plane[2]);
        EXPECT_NEAR(length, 1, 1e-5)
            << p.plane[0] << " " << p.plane[1] << " " << p.plane[2] << " " << p.plane[3];
        for (const auto& v : p.vertices)
            EXPECT_NEAR(p.plane[0] * v[0] + p.plane[1] * v[1] + p.plane[2] * v[2] + p.plane[3], 0,
                        1e-3);
        if (polygonArea(p) < 1e-5)
            ++tips;
    }
    EXPECT_EQ(tips, 2); // one tip at each end of the wedge
}

TEST_F(UnionMaps, BrushesJoinedBehindTheReadingMatchBrushesJoinedAsTheyCome)
{
    // Overlapping boxes on an 8-unit grid, so that faces often share a
    // plane, a few large ones across many others, in a world and a brush
    // entity each large enough to be joined in many batches.
    unsigned seed = 12345;
    auto next = [&](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % range);
    };
    auto boxes = [&](int count) {
        std::string brushes;
        for (int i = 0; i < count; ++i) {
            const double size = i % 97 == 0 ? 512 : 8 * (2 + next(10));
            const double x = 8 * next(64), y = 8 * next(64), z = 8 * next(16);
            brushes += boxBrush({x, y, z}, {x + size, y + 8 * (2 + next(6)), z + size / 2});
        }
        return brushes;
    };
    const std::string map = worldHead("a.wad") + boxes(1500) +
                            "}\n{\n\"classname\" \"func_wall\"\n" + boxes(700) + "}\n";
    cpu_set_t all, one;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2)
        GTEST_SKIP() << "one core: every union is joined as its brushes come";
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    auto outputs = [&] {
        EXPECT_EQ(convert(map), 0) << out;
        return out + readFile("out.dvk") + readFile("test.cmf") + readFile("Debug.txt");
    };
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    const std::string asTheyCome = outputs();
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
    const std::string behind = outputs();
    EXPECT_GT(readLevelFile("out.dvk").entities.at(0).polygons.size(), 3000u);
    EXPECT_TRUE(asTheyCome == behind) << "the outputs differ";
}
