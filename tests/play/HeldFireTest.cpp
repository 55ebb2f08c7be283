// Long held fire through whole game frames on the fake clock: with every
// weapon that launches projectiles, turning all the while, each projectile
// ends at the wall it meets or once it has left the level, so the pool never
// fills however many shots leave; and across the 32-bit wrap of the
// millisecond tick every frame still lasts its 30 ms and the held machine
// gun still fires in every second frame.
#include "GameFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "items/WeaponSystem.h"
#include "platform/InputScanCodes.h"
#include "play/ControllerState.h"

namespace {

namespace scan = platform::scan;

constexpr uint64_t kWrapMs = uint64_t(1) << 32;
constexpr int64_t kNsPerMs = 1000000;

class HeldFire : public GameTest {
protected:
    // The start level: the floor of the game fixture's levels with a wall
    // across it at z = 300, facing the start at the centre; the other sides
    // are open.
    void start(uint64_t startTickMs)
    {
        clock.nanoseconds = static_cast<int64_t>(startTickMs) * kNsPerMs;
        g_lastShotTime = CoolDownClock{};
        writeLevels();
        levelfile::Level level = gamefix::level({});
        level.entities[0].polygons.push_back(levelfile::polygonWithPlane(0, {{-500, 0, 300, 0, 0},
                                                                             {-500, 300, 300, 0, 1},
                                                                             {500, 300, 300, 1, 1},
                                                                             {500, 0, 300, 1, 0}}));
        writeLevel("levels/optionmenu.dvk", level);
        startGame();
        g_settings.firstPersonMode = false;
        WeaponSystem& w = game->weapons;
        for (int i : {0, 1, 2, 3, 5}) {
            w.owned[i] = true;
            w.ammo[i] = 100000;
        }
        for (int i = 0; i < 10; ++i)
            game->frame(); // the player lands
    }
    // The player's weapon (without a window nothing is drawn, so the wheel
    // does not set it again).
    void take(int weapon)
    {
        game->player.weapon = weapon;
        game->frame();
        ASSERT_EQ(game->player.weapon, weapon);
    }
    int live() const
    {
        int n = 0;
        for (const Projectile& p : game->weapons.projectiles)
            n += p.active ? 1 : 0;
        return n;
    }
};

TEST_F(HeldFire, EveryProjectileEndsSoThePoolNeverFills)
{
    start(1000);
    struct Row {
        int weapon;
        int frames;  // held this long
        int atLeast; // shots it gives in that time
    };
    // 30 ms frames: the refire intervals let a shot out every 41st, 2nd,
    // 7th, 17th and 4th frame; together more shots than the pool has slots.
    const Row rows[] = {
        {0, 410, 10}, {1, 1300, 650}, {2, 420, 60}, {3, 340, 20}, {5, 1200, 300},
    };
    int total = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.weapon);
        take(r.weapon);
        std::vector<int> born(kProjectileSlots, -1);
        int longest = 0;
        int most = 0;
        int atWall = 0;
        int leftLevel = 0;
        const int before = game->weapons.ammo[r.weapon];
        input.pressKey(scan::E);
        for (int f = 0; f < r.frames + 60; ++f) {
            if (f == r.frames)
                input.releaseKey(scan::E);
            input.moveMouse(7, 0); // 3.5 degrees a frame: shots go every way
            game->frame();
            for (int i = 0; i < kProjectileSlots; ++i) {
                const bool active = game->weapons.projectiles[i].active;
                if (active && born[i] < 0)
                    born[i] = f;
                if (!active && born[i] >= 0) {
                    longest = std::max(longest, f - born[i]);
                    born[i] = -1;
                    // On the wall's face, or past the level's box.
                    const Vector3 at = game->weapons.projectiles[i].position;
                    if (std::fabs(at.z - 300.0f) < 0.01f && std::fabs(at.x) <= 500.0f)
                        ++atWall;
                    else if (std::max(std::fabs(at.x), std::fabs(at.z)) > 600.0f)
                        ++leftLevel;
                    else
                        ADD_FAILURE() << "ended at " << at.x << " " << at.y << " " << at.z;
                }
            }
            most = std::max(most, live());
        }
        const int shots = before - game->weapons.ammo[r.weapon];
        total += shots;
        EXPECT_GE(shots, r.atLeast);
        EXPECT_EQ(live(), 0) << "every projectile ended";
        // The slowest (25 a frame) needs 34 frames from the centre to 100
        // beyond a corner of the level's box.
        EXPECT_LE(longest, 40);
        EXPECT_LT(most, 60);
        EXPECT_EQ(atWall + leftLevel, shots);
        EXPECT_GT(atWall, 0);
        EXPECT_GT(leftLevel, 0);
    }
    EXPECT_GT(total, kProjectileSlots);
}

TEST_F(HeldFire, AcrossTheTickWrapFramesLast30MsAndTheMachineGunFiresEverySecondFrame)
{
    start(kWrapMs - 4000);
    take(1);
    input.pressKey(scan::E);
    std::vector<uint64_t> startedAt;
    std::vector<int> firedIn;
    int ammo = game->weapons.ammo[1];
    for (int f = 0; f < 300; ++f) {
        startedAt.push_back(platform::tickMs());
        input.moveMouse(7, 0);
        game->frame();
        if (game->weapons.ammo[1] < ammo)
            firedIn.push_back(f);
        ammo = game->weapons.ammo[1];
    }
    ASSERT_LT(startedAt.front(), kWrapMs);
    ASSERT_GT(startedAt.back(), kWrapMs + 4000) << "the run crossed the wrap";

    for (size_t i = 1; i < startedAt.size(); ++i)
        ASSERT_EQ(startedAt[i] - startedAt[i - 1], 30u) << "frame " << i;
    // No second holds more than 34 frame starts.
    int most = 0;
    for (size_t i = 0, j = 0; i < startedAt.size(); ++i) {
        while (j < startedAt.size() && startedAt[j] - startedAt[i] < 1000)
            ++j;
        most = std::max(most, static_cast<int>(j - i));
    }
    EXPECT_LE(most, 34);

    // 40 ms between shots at 30 ms a frame: every second frame, also
    // through the frames at the wrap.
    ASSERT_GT(firedIn.size(), 140u);
    for (size_t i = 1; i < firedIn.size(); ++i)
        ASSERT_EQ(firedIn[i] - firedIn[i - 1], 2) << "shot " << i << " in frame " << firedIn[i];
}

} // namespace
