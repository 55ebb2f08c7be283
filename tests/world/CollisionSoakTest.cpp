// Soak test of body collision: a closed room written as the converter writes
// one (the hollow box of six wall brushes, a pillar and a ramp, every face a
// polygon with its plane), loaded by the level loader with its octree; a body
// drops, walks, runs and jumps into walls, corners and the pillar for thousands of random moves and
// must never leave the room.
#include "CollisionFixtures.h"
#include "WorldTestSupport.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

using levelfile::Polygon;
using levelfile::Vertex;

Vertex at(Vector3 p)
{
    return fixtures::vtx(p.x, p.y, p.z);
}

// A quad wound so that its normal (v1 - v0) x (v2 - v0) points along facing.
Polygon quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 facing, unsigned texture)
{
    if ((b - a).cross(c - a).dot(facing) < 0.0f)
        std::swap(b, d);
    return levelfile::polygonWithPlane(texture, {at(a), at(b), at(c), at(d)});
}

// The six faces of the box lo..hi, facing outwards (inwards when inside).
void addBox(std::vector<Polygon>& out, Vector3 lo, Vector3 hi, bool inside)
{
    const float s = inside ? -1.0f : 1.0f;
    const Vector3 c[8] = {Vector3(lo.x, lo.y, lo.z), Vector3(hi.x, lo.y, lo.z),
                          Vector3(lo.x, hi.y, lo.z), Vector3(hi.x, hi.y, lo.z),
                          Vector3(lo.x, lo.y, hi.z), Vector3(hi.x, lo.y, hi.z),
                          Vector3(lo.x, hi.y, hi.z), Vector3(hi.x, hi.y, hi.z)};
    out.push_back(quad(c[0], c[1], c[5], c[4], Vector3(0, -s, 0), 1)); // bottom
    out.push_back(quad(c[2], c[3], c[7], c[6], Vector3(0, s, 0), 1));  // top
    out.push_back(quad(c[0], c[2], c[6], c[4], Vector3(-s, 0, 0), 0)); // low x
    out.push_back(quad(c[1], c[3], c[7], c[5], Vector3(s, 0, 0), 0));  // high x
    out.push_back(quad(c[0], c[1], c[3], c[2], Vector3(0, 0, -s), 0)); // low z
    out.push_back(quad(c[4], c[5], c[7], c[6], Vector3(0, 0, s), 0));  // high z
}

class CollisionSoak : public WorldTest {};

TEST_F(CollisionSoak, BodyNeverLeavesAClosedRoom)
{
    const Vector3 innerLo(-400, 0, -400), innerHi(400, 400, 400);
    std::vector<Polygon> faces;
    addBox(faces, innerLo, innerHi, true); // the room's inside
    addBox(faces, innerLo - Vector3(16, 16, 16), innerHi + Vector3(16, 16, 16),
           false);                                                    // the walls' outsides
    addBox(faces, Vector3(-60, 0, -60), Vector3(60, 200, 60), false); // a pillar
    faces.push_back(quad(Vector3(150, 0, 200), Vector3(350, 80, 200), Vector3(350, 80, 350),
                         Vector3(150, 0, 350), Vector3(-1, 2.5f, 0), 1)); // a ramp
    levelfile::Level level = fixtures::levelWith(faces);
    level.entities.push_back(fixtures::pointEntity("PlayerStart", 200, 100, -200));
    ASSERT_EQ(loadLevel(level), 0);
    ASSERT_NE(world.octreeRoot, nullptr);
    ASSERT_NE(world.playerPacket, nullptr);

    std::mt19937 random(20261215);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Vector3 position(200, 100, -200);
    auto moveBody = [&](Vector3 velocity) {
        world.currentPacket = world.playerPacket;
        world.beginVisitPass();
        Vector3 r = world.collideAndSlide(position.divComponents(g_bodyRadius),
                                          velocity.divComponents(g_bodyRadius), 0);
        position = r.mulComponents(g_bodyRadius);
    };

    const Vector3 targets[6] = {Vector3(500, 0, 500),  Vector3(-500, 0, 500),
                                Vector3(0, 0, 0),      Vector3(-500, 0, -500),
                                Vector3(500, 0, -500), Vector3(250, 0, 275)};
    int moves = 0;
    int wallContacts = 0;
    for (int frame = 0; frame < 6000; ++frame) {
        // The player's steps: walking slowly (6), walking (20) or running
        // (40) in a random direction, now and then with the jump's lift of
        // 50; then the gravity step of every frame.
        const float speeds[3] = {6.0f, 20.0f, 40.0f};
        float speed = speeds[random() % 3];
        // Every 150 frames the walk heads for another corner, wall or the
        // pillar, so that the body spends its time pressed against them.
        const Vector3 target = targets[(frame / 150) % 6];
        Vector3 walk = Vector3(target.x - position.x, 0.0f, target.z - position.z);
        if (!walk.isZero())
            walk.setLength(1.0f);
        walk += Vector3(unit(random), 0.0f, unit(random)) * 0.8f;
        if (!walk.isZero()) {
            walk.setLength(speed);
            if (frame % 40 == 0)
                walk += Vector3(0, 50, 0);
            moveBody(walk);
            ++moves;
            if (world.playerPacket->foundCollision)
                ++wallContacts;
        }
        moveBody(Vector3(0, -30, 0));
        ++moves;

        ASSERT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) &&
                    std::isfinite(position.z))
            << "frame " << frame;
        ASSERT_GT(position.x, innerLo.x) << "frame " << frame;
        ASSERT_LT(position.x, innerHi.x) << "frame " << frame;
        ASSERT_GT(position.y, innerLo.y) << "frame " << frame;
        ASSERT_LT(position.y, innerHi.y) << "frame " << frame;
        ASSERT_GT(position.z, innerLo.z) << "frame " << frame;
        ASSERT_LT(position.z, innerHi.z) << "frame " << frame;
        // Never inside the pillar.
        bool inPillar =
            std::fabs(position.x) < 60 && std::fabs(position.z) < 60 && position.y < 200;
        ASSERT_FALSE(inPillar) << "frame " << frame << " at " << position.x << " " << position.y
                               << " " << position.z;
    }
    EXPECT_GT(moves, 10000);
    EXPECT_GT(wallContacts, 1000); // the walk did press into walls and corners
}

} // namespace
