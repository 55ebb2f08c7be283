// The demo levels' baked light and their look: over the floor and wall
// vertices that face open space, most baked colours lie between 0.15 and
// 0.95, almost none clamp above 1 and hardly any are left unlit (each start
// view is then lit too, not only the rooms seen from above), brightness
// falls off between the lights, and the portal's light stays magenta. Each
// level is drawn from its player start and from above (the roof cut away by
// the near plane) into PNG files under tests/work/content/views/ in the
// build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "DemoLevelFixture.h"
#include "DemoLevels.h"
#include "DemoRoutes.h"
#include "PngWriter.h"

using namespace content_test;

namespace {

struct Spread {
    int vertices = 0;
    int inRange = 0; // brightest channel in [0.15, 0.95]
    int clamped = 0; // brightest channel above 1
    int dark = 0;    // brightest channel below 0.15
    int unlit = 0;   // brightest channel below 0.05: no light reaches it
    double sum = 0, sumSquares = 0;
    double red = 0, green = 0, blue = 0;
};

// The vertices of the level's triangles that face open space in the
// level's layout (a point 8 units in front of the triangle is open), floors
// and walls only. Engine axes are the editor's with Y and Z swapped.
Spread bakedSpread(const World& world, const content::MapBuilder& map)
{
    Spread s;
    const Entity& level = world.entities[0];
    for (int i = 0; i < level.polygonCount; ++i) {
        const Polygon& t = level.polygons[i];
        if (t.normal.y < -0.5f)
            continue; // ceilings
        const Vertex* v = t.vertices;
        const float cx = (v[0].x + v[1].x + v[2].x) / 3 + t.normal.x * 8;
        const float cy = (v[0].y + v[1].y + v[2].y) / 3 + t.normal.y * 8;
        const float cz = (v[0].z + v[1].z + v[2].z) / 3 + t.normal.z * 8;
        if (!map.isOpenAt({int(std::lround(cx)), int(std::lround(cz)), int(std::lround(cy))}))
            continue;
        for (int c = 0; c < 3; ++c) {
            const double bright = std::max({v[c].r, v[c].g, v[c].b});
            ++s.vertices;
            s.inRange += bright >= 0.15 && bright <= 0.95;
            s.clamped += bright > 1.0;
            s.dark += bright < 0.15;
            s.unlit += bright < 0.05;
            s.sum += bright;
            s.sumSquares += bright * bright;
            s.red += v[c].r;
            s.green += v[c].g;
            s.blue += v[c].b;
        }
    }
    return s;
}

std::string viewPath(const std::string& level, const char* view)
{
    const std::filesystem::path folder =
        std::filesystem::path(KELVARON_BUILD_FOLDER) / "tests/work/content/views";
    std::filesystem::create_directories(folder);
    const std::string stem = level.substr(7, level.size() - 7 - 4); // "levels/" .. ".dvk"
    return (folder / (stem + "_" + view + ".png")).string();
}

class DemoLevelViews : public DemoLevelFixture {
protected:
    DemoLevelViews() : DemoLevelFixture(640, 480) {}

    // The band as a PNG (top row first, RGB); returns the share of pixels
    // that are lit and the share that are white.
    std::pair<double, double> save(const std::vector<unsigned char>& band, const std::string& path)
    {
        std::vector<std::uint8_t> rgb;
        int lit = 0, white = 0;
        for (int y = bandHeight() - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &band[(static_cast<size_t>(y) * width + x) * 4];
                rgb.insert(rgb.end(), p, p + 3);
                lit += p[0] + p[1] + p[2] > 60;
                white += p[0] > 250 && p[1] > 250 && p[2] > 250;
            }
        EXPECT_TRUE(content::writePng(path, width, bandHeight(), rgb)) << path;
        const double total = double(width) * bandHeight();
        return {lit / total, white / total};
    }
};

} // namespace

TEST_F(DemoLevelViews, BakedLightFallsBetweenLightsWithoutClampingAndTints)
{
    const std::vector<content::DemoLevel> layouts = content::buildDemoLevels();
    ASSERT_EQ(layouts.size(), demoLevels().size());
    for (size_t i = 0; i < layouts.size(); ++i) {
        const LevelInfo& level = demoLevels()[i];
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        const Spread s = bakedSpread(world, layouts[i].map);
        ASSERT_GT(s.vertices, 1000);
        const double mean = s.sum / s.vertices;
        const double deviation = std::sqrt(s.sumSquares / s.vertices - mean * mean);
        std::printf("%s: %d vertices, %.0f %% in [0.15, 0.95], %.1f %% below 0.15, %.1f %% "
                    "below 0.05, %.1f %% above 1, mean %.2f, deviation %.2f\n",
                    level.file, s.vertices, 100.0 * s.inRange / s.vertices,
                    100.0 * s.dark / s.vertices, 100.0 * s.unlit / s.vertices,
                    100.0 * s.clamped / s.vertices, mean, deviation);
        EXPECT_GT(s.inRange, s.vertices * 9 / 10);
        EXPECT_LT(s.clamped, s.vertices / 50);
        // Dark corners are fine; whole walls that no light reaches are not.
        EXPECT_LT(s.unlit, s.vertices / 50) << "vertices that no light reaches";
        EXPECT_LT(s.dark, s.vertices / 10) << "vertices darker than 0.15";
        EXPECT_GT(deviation, 0.1) << "brightness should fall off between the lights";
        if (i == 5) {
            EXPECT_GT(s.red, 1.8 * s.green);
            EXPECT_GT(s.blue, 1.8 * s.green);
        }
    }
}

TEST_F(DemoLevelViews, EachLevelDrawsFromItsStartAndFromAbove)
{
    for (const LevelInfo& level : demoLevels()) {
        SCOPED_TRACE(level.file);
        // The load sets the camera's place and view, not its up axis: the
        // view from above before it would roll the next start's view.
        g_camera.resetOrientation();
        ASSERT_EQ(load(level), kLoadOk);
        const auto [startLit, startWhite] = save(drawBand(), viewPath(level.file, "start"));
        EXPECT_GT(startLit, 0.6);
        EXPECT_LT(startWhite, 0.02);

        // From above: the camera over the middle of the level looking down,
        // high enough to take in all of it; the near plane cuts away
        // everything above the highest ceiling.
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, ceiling = -1e9f;
        const Entity& e = world.entities[0];
        for (int i = 0; i < e.polygonCount; ++i)
            for (int c = 0; c < 3; ++c) {
                const Vertex& v = e.polygons[i].vertices[c];
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minZ = std::min(minZ, v.z);
                maxZ = std::max(maxZ, v.z);
                if (e.polygons[i].normal.y < -0.5f)
                    ceiling = std::max(ceiling, v.y);
            }
        // The level's longer side runs across the picture.
        const float aspect = static_cast<float>(width) / bandHeight();
        const bool zLonger = maxZ - minZ > maxX - minX;
        const float across = zLonger ? maxZ - minZ : maxX - minX;
        const float along = zLonger ? maxX - minX : maxZ - minZ;
        const float reach =
            std::max(across / 2 / aspect, along / 2) / std::tan(30.0f * 3.14159265f / 180.0f);
        g_camera.resetOrientation();
        g_camera.setPosition((minX + maxX) / 2, ceiling + reach, (minZ + maxZ) / 2);
        g_camera.setView(0, -1, 0);
        if (zLonger)
            g_camera.setUp(1, 0, 0);
        else
            g_camera.setUp(0, 0, -1);
        const auto [aboveLit, aboveWhite] =
            save(drawBand(reach + 8, reach + ceiling + 2000), viewPath(level.file, "above"));
        EXPECT_GT(aboveLit, 0.15) << "the floors seen from above";
        EXPECT_LT(aboveWhite, 0.02);
    }
}

TEST_F(DemoLevelViews, EachLegOfTheRouteDrawsFromWhereItBegins)
{
    for (const LevelInfo& level : demoLevels()) {
        const auto points = routePoints(level.file);
        if (points.empty())
            continue;
        SCOPED_TRACE(level.file);
        g_camera.resetOrientation();
        ASSERT_EQ(load(level), kLoadOk);
        Vector3 from = g_camera.getPosition();
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector3 to = points[i].second;
            Vector3 look = to - from;
            look.y = 0.0f;
            if (look.length() < 1.0f)
                continue;
            look.normalize();
            g_camera.resetOrientation();
            g_camera.setPosition(from.x, from.y, from.z);
            g_camera.setView(look.x, 0.0f, look.z);
            char name[64];
            std::snprintf(name, sizeof name, "leg%02zu_%s", i, points[i].first.c_str());
            const auto [lit, white] = save(drawBand(), viewPath(level.file, name));
            std::printf("%s %s: %.0f %% lit, %.1f %% white\n", level.file, name, 100 * lit,
                        100 * white);
            // The way ahead of each leg is lit, not glaring.
            EXPECT_GT(lit, 0.6) << name;
            EXPECT_LT(white, 0.02) << name;
            from = to;
        }
    }
}
