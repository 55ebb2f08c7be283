// What a newcomer meets in the demo levels, checked on the levels as the game
// loads them: from each player start the way on (the first point of the
// level's route, "content/maps/<level>.waypoints") lies within 45 degrees of
// the facing the game gives the player at every level start, and nothing
// stands in the first 200 units of it; and every level end is lit well, so
// that its frame is seen from afar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DemoLevelFixture.h"
#include "DemoRoutes.h"
#include "actors/Player.h"

using namespace content_test;

namespace {

class DemoWayOn : public DemoLevelFixture {
protected:
    DemoWayOn() : DemoLevelFixture(64, 48) {}
};

} // namespace

TEST_F(DemoWayOn, EachStartLooksDownTheWayOnWithNothingInTheWay)
{
    // The facing every level start gives the player.
    Player player;
    player.reset(0.0f, 0.0f, 0.0f, 100.0f);
    Vector3 facing(player.facing.x, 0.0f, player.facing.z);
    facing.normalize();
    int checked = 0;
    for (const LevelInfo& level : demoLevels()) {
        Vector3 first;
        if (!firstRoutePoint(level.file, first))
            continue; // the credits: a scene, no route
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        ++checked;
        const Vector3 start = g_camera.getPosition();
        Vector3 way = first - start;
        way.y = 0.0f;
        ASSERT_GT(way.length(), 1.0f);
        way.normalize();
        const double degrees =
            std::acos(std::clamp(double(way.dot(facing)), -1.0, 1.0)) * 180.0 / 3.14159265358979;
        std::printf("%s: the way on %.0f degrees from the start facing\n", level.file, degrees);
        EXPECT_LT(degrees, 45.0) << "the way on lies behind or beside the start";
        // The body's middle and both its sides, 200 units along the way.
        const Vector3 side(-way.z * g_bodyRadius.x, 0.0f, way.x * g_bodyRadius.x);
        for (const Vector3& from : {start, start + side, start - side}) {
            bool hit = false;
            Vector3 normal(0.0f, 0.0f, 0.0f);
            world.traceSmall(from, way * 200.0f, &hit, &normal);
            EXPECT_FALSE(hit) << "something stands within 200 units ahead of the start";
        }
    }
    EXPECT_EQ(checked, 5) << "the option menu and the four playing levels have routes";
}

TEST_F(DemoWayOn, EveryLevelEndIsLitWell)
{
    // The brightest channel of the baked colour, over the level's vertices
    // within 200 units of its level end.
    for (const LevelInfo& level : demoLevels()) {
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        const Entity& e = world.entities[0];
        double sum = 0;
        int count = 0;
        for (int i = 0; i < e.polygonCount; ++i)
            for (int c = 0; c < 3; ++c) {
                const Vertex& v = e.polygons[i].vertices[c];
                if (Vector3(v.x, v.y, v.z).distanceTo(world.levelEnd) > 200.0f)
                    continue;
                sum += std::max({v.r, v.g, v.b});
                ++count;
            }
        ASSERT_GT(count, 10) << "geometry around the level end";
        const double mean = sum / count;
        std::printf("%s: the level end lit %.2f over %d vertices\n", level.file, mean, count);
        EXPECT_GT(mean, 0.6) << "the level end should stand in a bright light of its own";
    }
}
