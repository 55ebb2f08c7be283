// The player record: the animation-key table (keys not in it stand, the four
// dying keys play other ranges), construction against reset.
#include <gtest/gtest.h>

#include "actors/Player.h"

namespace {

// Unlike the enemy's table, the dying keys play other ranges (170 plays 172..178, 191 plays
// 184..190), and 184 is not a key, so it falls back to 0..39 like 5, 250 and -1.
TEST(PlayerRecord, AnimationKeysSelectTheirRanges)
{
    struct Case {
        int key;
        int first;
        int last;
    } cases[] = {
        {0, 0, 39},      {40, 40, 46}, {155, 155, 161}, {162, 162, 169},
        {5, 0, 39},      {250, 0, 39}, {-1, 0, 39},     {170, 172, 178},
        {178, 179, 184}, {184, 0, 39}, {186, 191, 197}, {191, 184, 190},
    };
    for (const Case& c : cases) {
        Player p;
        // Starting values no key selects, so each case shows both bounds written and the frame
        // left alone.
        p.frame = 77;
        p.firstFrame = 3;
        p.lastFrame = 4;
        p.setAnimation(c.key);
        EXPECT_EQ(p.firstFrame, c.first) << c.key;
        EXPECT_EQ(p.lastFrame, c.last) << c.key;
        EXPECT_EQ(p.frame, 77) << "the frame is left where it is";
    }
}

TEST(PlayerRecord, ConstructionAgainstReset)
{
    Player p;
    EXPECT_EQ(p.position.x, 0.0f);
    EXPECT_EQ(p.position.y, 0.0f);
    EXPECT_EQ(p.position.z, 0.0f);
    EXPECT_EQ(p.health, 100.0f);
    EXPECT_EQ(p.facing.z, -1.0f);
    EXPECT_EQ(p.yaw, 270.0f);
    EXPECT_EQ(p.weapon, 0);
    EXPECT_FALSE(p.dead);
    EXPECT_EQ(p.frame, 0);
    EXPECT_EQ(p.trail, nullptr);
    EXPECT_EQ(p.spawnPosition.x, 0.0f);
    EXPECT_EQ(p.spawnPosition.y, 0.0f);
    EXPECT_EQ(p.spawnPosition.z, 0.0f);
    EXPECT_EQ(p.firstFrame, 0);
    EXPECT_EQ(p.lastFrame, 0);
    EXPECT_EQ(p.nextFrame, 1);
    EXPECT_EQ(p.interpolation, 0.0f);
    EXPECT_EQ(p.animationSpeed, 0.25f);
    EXPECT_EQ(p.loop, 1);
    // The CameraTarget base reads the same position as the player.
    EXPECT_EQ(static_cast<CameraTarget*>(&p)->position.x, p.position.x);

    // A dead player with another state: reset turns it back, but keeps the
    // frame, the animation speed, the trail and the spawn position.
    Vector3 trail[5];
    // Each field gets a value unlike its default, so the checks show which ones reset writes.
    p.dead = true;
    p.facing = Vector3(1, 0, 0);
    p.yaw = 12.0f;
    p.weapon = 4;
    p.frame = 180;
    p.firstFrame = 179;
    p.lastFrame = 184;
    p.nextFrame = 181;
    p.interpolation = 0.5f;
    p.animationSpeed = 0.1f;
    p.loop = 0;
    p.trail = trail;
    p.spawnPosition = Vector3(5, 6, 7);
    // The arguments are the position's x, y and z and then the health.
    p.reset(1, 2, 3, 40);
    EXPECT_EQ(p.position.x, 1.0f);
    EXPECT_EQ(p.position.y, 2.0f);
    EXPECT_EQ(p.position.z, 3.0f);
    EXPECT_EQ(p.health, 40.0f);
    EXPECT_EQ(p.facing.x, 0.0f);
    // Reset faces +z while construction faces -z, yet both set yaw 270.
    EXPECT_EQ(p.facing.z, 1.0f);
    EXPECT_EQ(p.yaw, 270.0f);
    EXPECT_EQ(p.weapon, 0);
    EXPECT_FALSE(p.dead);
    // The range goes back to 0..0 although the frame stays at 180, outside it.
    EXPECT_EQ(p.firstFrame, 0);
    EXPECT_EQ(p.lastFrame, 0);
    EXPECT_EQ(p.nextFrame, 1);
    EXPECT_EQ(p.interpolation, 0.0f);
    EXPECT_EQ(p.loop, 1);
    EXPECT_EQ(p.frame, 180);
    EXPECT_EQ(p.animationSpeed, 0.1f);
    EXPECT_EQ(p.trail, trail);
    EXPECT_EQ(p.spawnPosition.x, 5.0f);
}

} // namespace
