// The corner search of brushes with many faces: the outline search must find
// exactly the corners (triples, order and bits of every point) that trying
// every triple finds, on many random convex brushes of awkward kinds; a
// brush of thousands of faces converts, prisms of thousands of sides among
// them; brushes whose corners cannot be found in bounded work are refused
// with their location.
#include "FaceCorners.h"
#include "BrushFixtures.h"
#include "MapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace trevisk;
using namespace trevisk_test;

namespace {

// The plane the parser makes from three points rounded to whole units, as
// a map stores them: corners where more planes nearly meet.
Plane rounded(Vec3 point, Vec3 normal, std::mt19937& random)
{
    normal.normalize();
    Vec3 helper = std::fabs(normal.x) < 0.9 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 t1 = cross(helper, normal);
    t1.normalize();
    Vec3 t2 = cross(normal, t1);
    const double reach = std::uniform_real_distribution<double>(32, 96)(random);
    auto whole = [](Vec3 v) { return Vec3(std::round(v.x), std::round(v.y), std::round(v.z)); };
    Plane p;
    p.fromPoints(whole(point + t2 * reach), whole(point), whole(point + t1 * reach));
    return p;
}

Vec3 onSphere(std::mt19937& random)
{
    std::normal_distribution<double> g;
    Vec3 v(g(random), g(random), g(random));
    v.normalize();
    return v;
}

enum class Shape { Ellipsoid, RoundedEllipsoid, Prism, Pyramid, Doubled, WithRedundant };

// A convex solid of `faces` planes (about) of the given kind.
std::vector<Plane> solid(Shape shape, int faces, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const Vec3 centre(unit(random) * 4000 - 2000, unit(random) * 1000, unit(random) * 4000 - 2000);
    const Vec3 radii(64 + unit(random) * 512, 64 + unit(random) * 512, 64 + unit(random) * 512);
    auto onEllipsoid = [&](Vec3 n) {
        // The point of the ellipsoid where n is its outward normal.
        Vec3 scaled(n.x * radii.x * radii.x, n.y * radii.y * radii.y, n.z * radii.z * radii.z);
        double k = std::sqrt(dot(scaled, n));
        return centre + scaled / k;
    };
    std::vector<Plane> planes;
    switch (shape) {
    case Shape::Ellipsoid:
    case Shape::RoundedEllipsoid:
    case Shape::WithRedundant:
        for (int f = 0; f < faces; ++f) {
            Vec3 n = onSphere(random);
            planes.push_back(shape == Shape::RoundedEllipsoid ? rounded(onEllipsoid(n), n, random)
                                                              : planeThrough(onEllipsoid(n), n));
        }
        if (shape == Shape::WithRedundant)
            for (int f = 0; f < faces / 4; ++f) {
                // Planes that bound nothing, and planes through a corner of
                // the box around the solid.
                Vec3 n = onSphere(random);
                planes.push_back(planeThrough(onEllipsoid(n) + n * 100.0, n));
                planes.push_back(planeThrough(centre + radii, Vec3(1, 1, 1)));
            }
        break;
    case Shape::Prism:
    case Shape::Pyramid: {
        const int sides = faces - 2;
        for (int s = 0; s < sides; ++s) {
            double a = 2 * M_PI * s / sides;
            Vec3 n(std::cos(a), shape == Shape::Pyramid ? 0.5 : 0.0, std::sin(a));
            planes.push_back(planeThrough(centre + Vec3(std::cos(a), 0, std::sin(a)) * radii.x, n));
        }
        planes.push_back(planeThrough(centre, Vec3(0, -1, 0)));
        if (shape == Shape::Prism)
            planes.push_back(planeThrough(centre + Vec3(0, radii.y, 0), Vec3(0, 1, 0)));
        break;
    }
    case Shape::Doubled:
        // A box of many faces: every face given several times.
        for (int f = 0; f < faces; ++f) {
            Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
            Vec3 n = axes[f % 6];
            planes.push_back(
                planeThrough(centre + Vec3(n.x * radii.x, n.y * radii.y, n.z * radii.z), n));
        }
        break;
    }
    std::shuffle(planes.begin(), planes.end(), random);
    return planes;
}

} // namespace

TEST(FaceCorners, OutlineSearchFindsTheCornersEveryTripleGives)
{
    const struct {
        Shape shape;
        const char* name;
        int brushes, fewest, most;
    } kinds[] = {
        {Shape::Ellipsoid, "ellipsoid", 30, 33, 90},
        {Shape::Ellipsoid, "ellipsoid beyond the full search's limit", 3, 129, 140},
        {Shape::RoundedEllipsoid, "ellipsoid of rounded points", 30, 33, 90},
        {Shape::Prism, "prism", 10, 33, 80},
        {Shape::Pyramid, "pyramid", 10, 33, 60},
        {Shape::Doubled, "box of repeated faces", 10, 33, 60},
        {Shape::WithRedundant, "ellipsoid with planes that bound nothing", 20, 30, 60},
    };
    std::mt19937 random(29);
    for (const auto& kind : kinds)
        for (int b = 0; b < kind.brushes; ++b) {
            const int faces = std::uniform_int_distribution<int>(kind.fewest, kind.most)(random);
            std::vector<Plane> planes = solid(kind.shape, faces, random);
            std::vector<const Plane*> pointers;
            for (const Plane& p : planes)
                pointers.push_back(&p);
            SCOPED_TRACE(std::string(kind.name) + ", brush " + std::to_string(b) + ", " +
                         std::to_string(planes.size()) + " faces");
            const std::vector<CornerTriple> expected = findCornersByTriples(pointers);
            const std::vector<CornerTriple> found = findCorners(pointers);
            ASSERT_EQ(found.size(), expected.size());
            ASSERT_GE(found.size(), 4u);
            for (std::size_t c = 0; c < found.size(); ++c) {
                ASSERT_EQ(found[c].i, expected[c].i) << c;
                ASSERT_EQ(found[c].j, expected[c].j) << c;
                ASSERT_EQ(found[c].k, expected[c].k) << c;
                ASSERT_TRUE(found[c].position == expected[c].position) << c;
            }
        }
}

namespace {

// A map whose world is one brush cut around a sphere of radius 512 by
// `faces` planes touching it, with points of full precision.
std::string sphereMap(int faces)
{
    std::ostringstream map;
    map.precision(12);
    map << worldHead("a.wad") << "{\n";
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int f = 0; f < faces; ++f) {
        double z = 1.0 - 2.0 * (f + 0.5) / faces, ring = std::sqrt(1.0 - z * z);
        Vec3 n(std::cos(golden * f) * ring, std::sin(golden * f) * ring, z); // editor axes
        Vec3 helper = std::fabs(n.x) < 0.9 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 t1 = cross(helper, n);
        t1.normalize();
        Vec3 t2 = cross(n, t1);
        Vec3 p = n * 512.0;
        // The editor lists the points so that the plane faces out once
        // its axes are swapped: A = P + t1, B = P, C = P + t2.
        auto point = [&](Vec3 v) { map << "( " << v.x << ' ' << v.y << ' ' << v.z << " ) "; };
        point(p + t1 * 64.0), point(p), point(p + t2 * 64.0);
        map << "WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 \n";
    }
    map << "}\n}\n";
    return map.str();
}

class ManyFaces : public ConvertingTest {
protected:
    void SetUp() override
    {
        ConvertingTest::SetUp();
        writeWad("a.wad", {{"WALL", 64, 64}});
    }
};

} // namespace

TEST_F(ManyFaces, BrushOfThousandsOfFacesConverts)
{
    ASSERT_EQ(convert(sphereMap(2000)), 0) << out;
    LevelFile level = readLevelFile("out.dvk");
    ASSERT_EQ(level.entities.size(), 1u);
    ASSERT_EQ(level.entities[0].polygons.size(), 2000u);
    double area = 0;
    for (const LevelPolygon& p : level.entities[0].polygons) {
        EXPECT_GE(p.vertices.size(), 3u);
        area += polygonArea(p);
    }
    // The surface of a solid just outside the sphere.
    EXPECT_GT(area, 4 * M_PI * 512 * 512);
    EXPECT_LT(area, 1.01 * 4 * M_PI * 512 * 512);
}

TEST_F(ManyFaces, BrushesTooComplexAreRefusedWithTheirLocation)
{
    // A cone of 1,200 sides meeting at its apex (hundreds of millions of triples meet
    // there), and an open funnel of 300 faces (no outline closes).
    const struct {
        const char* name;
        std::string brush;
    } cases[] = {{"cone", coneBrush(1200, true)}, {"funnel", coneBrush(300, false)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string head =
            worldHead("a.wad") +
            trevisk_test::boxBrush(EditorPoint{0, 0, 0}, EditorPoint{64, 64, 64});
        ASSERT_EQ(convert(head + c.brush + "}\n"), 1) << out;
        const int line = 1 + static_cast<int>(std::count(head.begin(), head.end(), '\n'));
        EXPECT_NE(out.find("Brush too complex to convert!\nIn entity 1, brush 2, which starts on "
                           "line " +
                           std::to_string(line) + " of the map.\n"),
                  std::string::npos)
            << out.substr(0, 2000);
        EXPECT_FALSE(fileExists("out.dvk"));
    }
}

namespace {

// A prism as an editor writes it: `faces` - 2 sides around a circle of
// radius 4096, 64 high, each side given by two of its bottom corners and a
// top one written with six decimals, and the two caps first or last.
struct Prism {
    std::vector<Plane> planes; // as the parser makes them, in map order
    std::string brush;         // the brush's map text
};

Prism prism(int faces, bool capsFirst)
{
    const int sides = faces - 2;
    auto sixDecimals = [](double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", v);
        return std::string(text);
    };
    Prism p;
    std::vector<std::string> lines;
    // Points listed so that the plane faces out, the parser's way: the
    // editor's (x, y, z) is (x, z, y) here.
    auto add = [&](EditorPoint a, EditorPoint b, EditorPoint c, Vec3 inside) {
        auto engine = [&](EditorPoint e) {
            return Vec3(std::strtod(sixDecimals(e.x).c_str(), nullptr),
                        std::strtod(sixDecimals(e.z).c_str(), nullptr),
                        std::strtod(sixDecimals(e.y).c_str(), nullptr));
        };
        Plane plane;
        plane.fromPoints(engine(a), engine(b), engine(c));
        if (plane.distanceTo(inside) > 0) {
            std::swap(a, c);
            plane.fromPoints(engine(a), engine(b), engine(c));
        }
        std::string line;
        for (EditorPoint e : {a, b, c})
            line +=
                "( " + sixDecimals(e.x) + " " + sixDecimals(e.y) + " " + sixDecimals(e.z) + " ) ";
        lines.push_back(line + "WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 \n");
        p.planes.push_back(plane);
    };
    const Vec3 inside(0, 32, 0);
    auto caps = [&] {
        add({0, 0, 0}, {64, 0, 0}, {0, 64, 0}, inside);
        add({0, 0, 64}, {64, 0, 64}, {0, 64, 64}, inside);
    };
    if (capsFirst)
        caps();
    for (int s = 0; s < sides; ++s) {
        const double a = 2 * M_PI * s / sides, b = 2 * M_PI * (s + 1) / sides;
        const EditorPoint from{4096 * std::cos(a), 4096 * std::sin(a), 0};
        add(from, {4096 * std::cos(b), 4096 * std::sin(b), 0}, {from.x, from.y, 64}, inside);
    }
    if (!capsFirst)
        caps();
    p.brush = "{\n";
    for (const std::string& line : lines)
        p.brush += line;
    p.brush += "}\n";
    return p;
}

std::vector<const Plane*> pointersTo(const std::vector<Plane>& planes)
{
    std::vector<const Plane*> pointers;
    for (const Plane& p : planes)
        pointers.push_back(&p);
    return pointers;
}

} // namespace

TEST(FaceCorners, PrismsOfThousandsOfFacesFindEveryCorner)
{
    // Where the full search is feasible, the outline search must agree with
    // it on prisms built the same way.
    for (int faces : {130, 200})
        for (bool capsFirst : {false, true}) {
            SCOPED_TRACE(std::to_string(faces) + (capsFirst ? " faces, caps first" : " faces"));
            const Prism p = prism(faces, capsFirst);
            const std::vector<const Plane*> planes = pointersTo(p.planes);
            const std::vector<CornerTriple> expected = findCornersByTriples(planes);
            const std::vector<CornerTriple> found = findCorners(planes);
            ASSERT_EQ(found.size(), expected.size());
            ASSERT_EQ(found.size(), 2u * (faces - 2));
            for (std::size_t c = 0; c < found.size(); ++c) {
                ASSERT_EQ(found[c].i, expected[c].i) << c;
                ASSERT_EQ(found[c].j, expected[c].j) << c;
                ASSERT_EQ(found[c].k, expected[c].k) << c;
                ASSERT_TRUE(found[c].position == expected[c].position) << c;
            }
        }
    // Beyond it: each corner is where two neighbouring sides meet a cap.
    const struct {
        int faces;
        bool capsFirst;
    } cases[] = {{998, false},  {1000, false}, {1998, false}, {2002, false},
                 {3000, false}, {5000, false}, {998, true},   {1000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.faces) + (c.capsFirst ? " faces, caps first" : " faces"));
        const Prism p = prism(c.faces, c.capsFirst);
        std::vector<CornerTriple> found;
        ASSERT_NO_THROW(found = findCorners(pointersTo(p.planes)));
        const int sides = c.faces - 2, firstSide = c.capsFirst ? 2 : 0;
        const int bottom = c.capsFirst ? 0 : sides, top = bottom + 1;
        ASSERT_EQ(found.size(), 2u * sides);
        std::vector<int> perSide(static_cast<std::size_t>(sides)), perCap(2);
        for (const CornerTriple& t : found) {
            std::vector<int> sideOf;
            for (int f : {t.i, t.j, t.k}) {
                if (f == bottom || f == top)
                    ++perCap[static_cast<std::size_t>(f - bottom)];
                else
                    sideOf.push_back(f - firstSide);
            }
            ASSERT_EQ(sideOf.size(), 2u);
            const int gap = sideOf[1] - sideOf[0];
            EXPECT_TRUE(gap == 1 || gap == sides - 1) << sideOf[0] << " " << sideOf[1];
            for (int s : sideOf)
                ++perSide[static_cast<std::size_t>(s)];
        }
        EXPECT_EQ(perCap, std::vector<int>({sides, sides}));
        EXPECT_EQ(std::count(perSide.begin(), perSide.end(), 4), sides);
    }
}

TEST_F(ManyFaces, APrismOfThousandsOfFacesConverts)
{
    const int faces = 1000;
    ASSERT_EQ(convert(worldHead("a.wad") + prism(faces, false).brush + "}\n"), 0) << out;
    LevelFile level = readLevelFile("out.dvk");
    ASSERT_EQ(level.entities.size(), 1u);
    ASSERT_EQ(level.entities[0].polygons.size(), static_cast<std::size_t>(faces));
    std::vector<std::size_t> corners;
    for (const LevelPolygon& polygon : level.entities[0].polygons)
        corners.push_back(polygon.vertices.size());
    EXPECT_EQ(std::count(corners.begin(), corners.end(), 4u), faces - 2);
    EXPECT_EQ(std::count(corners.begin(), corners.end(), faces - 2u), 2);
}

TEST(FaceCorners, ABarrelOfThousandsOfFacesFindsEveryCorner)
{
    // Two frustums of `sides` sides each, leaning in by a twentieth, joined at
    // their wide ends and closed by two caps: each side is open towards the
    // far point where its frustum's sides meet until a cap cuts it.
    auto barrel = [](int sides) {
        std::vector<Plane> planes;
        for (int s = 0; s < sides; ++s) {
            const double a = 2 * M_PI * s / sides;
            const Vec3 rim(4096 * std::cos(a), 0, 4096 * std::sin(a));
            for (double lean : {0.05, -0.05})
                planes.push_back(planeThrough(rim, Vec3(std::cos(a), lean, std::sin(a))));
        }
        planes.push_back(planeThrough(Vec3(0, 150, 0), Vec3(0, 1, 0)));
        planes.push_back(planeThrough(Vec3(0, -150, 0), Vec3(0, -1, 0)));
        return planes;
    };
    {
        const std::vector<Plane> small = barrel(64);
        const std::vector<const Plane*> planes = pointersTo(small);
        const std::vector<CornerTriple> expected = findCornersByTriples(planes);
        const std::vector<CornerTriple> found = findCorners(planes);
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t c = 0; c < found.size(); ++c) {
            ASSERT_EQ(found[c].i, expected[c].i) << c;
            ASSERT_EQ(found[c].j, expected[c].j) << c;
            ASSERT_EQ(found[c].k, expected[c].k) << c;
            ASSERT_TRUE(found[c].position == expected[c].position) << c;
        }
    }
    for (int sides : {499, 1000}) {
        SCOPED_TRACE(std::to_string(2 * sides + 2) + " faces");
        const std::vector<Plane> large = barrel(sides);
        std::vector<CornerTriple> found;
        ASSERT_NO_THROW(found = findCorners(pointersTo(large)));
        // A corner at each side's end of the two caps' rims, and at each
        // corner of the rim where the frustums meet, where four sides meet,
        // once for each of their four triples.
        EXPECT_EQ(found.size(), 6u * sides);
    }
}
