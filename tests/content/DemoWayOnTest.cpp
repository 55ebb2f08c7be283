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

#include <string>
#include <vector>

using namespace content_test;

namespace {

class DemoWayOn : public DemoLevelFixture {
protected:
    DemoWayOn() : DemoLevelFixture(64, 48) {}

    // The lights within `across` units of `at` across the floor that are in
    // sight of it.
    std::vector<Vector3> lightsOver(const Vector3& at, float across)
    {
        std::vector<Vector3> found;
        for (int i = 0; i < world.lightCount; ++i) {
            const Vector3 light = world.lights[i].position;
            if (flat(light - at) <= across && !traceBlocked(at, light))
                found.push_back(light);
        }
        return found;
    }
    bool anySeen(const std::vector<Vector3>& from, const std::vector<Vector3>& lights)
    {
        for (const Vector3& eye : from)
            for (const Vector3& light : lights)
                if (!traceBlocked(eye, light))
                    return true;
        return false;
    }
    static float flat(Vector3 v)
    {
        v.y = 0.0f;
        return v.length();
    }
};

// Three cells: how far off a mark must be seen.
constexpr float kSeenFrom = 384.0f;

// The distance across the floor from p to the segment from a to b.
float flatDistanceToSegment(Vector3 p, Vector3 a, Vector3 b)
{
    p.y = a.y = b.y = 0.0f;
    const Vector3 ab = b - a;
    const float length2 = ab.dot(ab);
    const float t = length2 > 0.0f ? std::clamp((p - a).dot(ab) / length2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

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

TEST_F(DemoWayOn, EachWeaponLiesInALightOfItsOwnSeenFromTheWayBeforeIt)
{
    int weapons = 0;
    for (const LevelInfo& level : demoLevels()) {
        const auto route = routePoints(level.file);
        if (route.empty())
            continue;
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        // The way as walked: the start, then the route's points.
        std::vector<Vector3> way = {g_camera.getPosition()};
        for (const auto& point : route)
            way.push_back(point.second);
        for (int e = 0; e < world.entityCount; ++e) {
            if (std::string(world.entities[e].className) != "Weapon")
                continue;
            ++weapons;
            const Vector3 weapon = world.entities[e].origin;
            // The start, and the places the way passes before it reaches the
            // weapon (all of them when it passes the weapon by) three cells
            // off or more.
            size_t reached = way.size();
            for (size_t i = 1; i < way.size() && reached == way.size(); ++i)
                if (flatDistanceToSegment(weapon, way[i - 1], way[i]) < 64.0f)
                    reached = i;
            std::vector<Vector3> before = {way[0]};
            for (size_t i = 1; i < reached; ++i)
                if (flat(way[i] - weapon) >= kSeenFrom)
                    before.push_back(way[i]);
            const std::vector<Vector3> lights = lightsOver(weapon, 96.0f);
            std::printf("%s: the weapon at %s, %zu lights over it, %zu places before it\n",
                        level.file, where(weapon).c_str(), lights.size(), before.size());
            EXPECT_FALSE(lights.empty())
                << "no light of its own over the weapon at " << where(weapon);
            EXPECT_TRUE(anySeen(before, lights))
                << "the light over the weapon at " << where(weapon)
                << " is seen neither from the start nor from a place of the way three cells "
                   "before it";
        }
    }
    EXPECT_GT(weapons, 2) << "the dart gun, the flame sleeve and the launchers";
}

TEST_F(DemoWayOn, EachRampsFootIsLitSeenFromTheRoomItRisesOutOf)
{
    int ramps = 0;
    for (const LevelInfo& level : demoLevels()) {
        if (!hasRoute(level.file))
            continue;
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        // The ramps: sloped floor triangles, gathered into runs that touch.
        struct Ramp {
            std::vector<Vector3> corners;
            Vector3 downhill{0.0f, 0.0f, 0.0f};
        };
        std::vector<Ramp> found;
        const Entity& e = world.entities[0];
        for (int i = 0; i < e.polygonCount; ++i) {
            const Polygon& t = e.polygons[i];
            if (t.normal.y < 0.5f || t.normal.y > 0.999f)
                continue;
            const Vertex* v = t.vertices;
            Ramp* ramp = nullptr;
            for (Ramp& r : found)
                for (const Vector3& c : r.corners)
                    for (int k = 0; k < 3 && !ramp; ++k)
                        if ((c - Vector3(v[k].x, v[k].y, v[k].z)).length() < 1.0f)
                            ramp = &r;
            if (!ramp) {
                found.push_back({});
                ramp = &found.back();
            }
            for (int k = 0; k < 3; ++k)
                ramp->corners.push_back(Vector3(v[k].x, v[k].y, v[k].z));
            ramp->downhill = ramp->downhill + Vector3(t.normal.x, 0.0f, t.normal.z);
        }
        for (Ramp& ramp : found) {
            ++ramps;
            ramp.downhill.normalize();
            float low = 1e9f;
            for (const Vector3& c : ramp.corners)
                low = std::min(low, c.y);
            // The foot: the middle of the ramp's lowest edge, a body's height up.
            Vector3 foot(0.0f, 0.0f, 0.0f);
            int n = 0;
            for (const Vector3& c : ramp.corners)
                if (c.y < low + 1.0f) {
                    foot = foot + c;
                    ++n;
                }
            foot = foot * (1.0f / n) + Vector3(0.0f, 48.0f, 0.0f);
            // Into the room below, as far as it goes up to three cells.
            Vector3 room = foot;
            for (float d = 32.0f; d <= kSeenFrom; d += 32.0f) {
                const Vector3 next = foot + ramp.downhill * d;
                if (traceBlocked(foot, next))
                    break;
                room = next;
            }
            const std::vector<Vector3> lights = lightsOver(foot, 160.0f);
            std::printf("%s: the ramp's foot at %s, %zu lights at it, the room %.0f units out\n",
                        level.file, where(foot).c_str(), lights.size(), flat(room - foot));
            EXPECT_GE(flat(room - foot), 250.0f) << "no room below the ramp at " << where(foot);
            EXPECT_TRUE(anySeen({room}, lights))
                << "no light at the ramp's foot at " << where(foot) << " seen from " << where(room);
        }
    }
    EXPECT_EQ(ramps, 5) << "one ramp on each level with a route";
}
