// Weapons, shots and pickups in the real game on the demo content under Xvfb
// at 800 x 600: on level 1 an ammunition box is drawn until the player's body
// is moved over it, which gives its ammunition; machine-gun fire at a type-0
// enemy kills it into a death range, and a shot that misses marks the wall;
// on the portal level a launcher kill of the end boss is followed about 5 s
// later by the change to the credits.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "core/Settings.h"
#include "core/Vector3.h"
#include "effects/DecalSystem.h"
#include "effects/ParticleSystem.h"
#include "items/PowerupManager.h"
#include "items/WeaponSystem.h"
#include "models/Md2Model.h"
#include "platform/Clock.h"
#include "play/EnemyVoices.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "render/FrameCapture.h"
#include "support/DemoGameFixture.h"
#include "world/World.h"

namespace {

using WeaponsDemo = testsupport::DemoGameFixture;

// The menu, then level 1.
void toLevelOne(Game& game)
{
    game.init();
    g_settings.levelChangeRequested = true;
    game.frame();
}

int activeDecals()
{
    int n = 0;
    for (int i = 0; i < kDecalSlots; ++i)
        n += g_decals->slot(i).active;
    return n;
}

// The weapon whose ammunition an ammunition pickup type gives.
int ammoWeapon(int type)
{
    static const int weapons[5] = {WeaponId::kHandgun, WeaponId::kMachineGun, WeaponId::kAsr,
                                   WeaponId::kFlameSleeve, WeaponId::kLauncher};
    return weapons[type - PickupType::kHandgunAmmo];
}

TEST_F(WeaponsDemo, AnAmmunitionBoxIsDrawnUntilWalkedOverAndGivesItsAmmunition)
{
    std::srand(20);
    toLevelOne(*game);
    ASSERT_FALSE(g_settings.inMenu);
    Powerup* box = nullptr;
    for (int i = 0; i < g_powerups.itemCount && !box; ++i)
        if (g_powerups.items[i].available && g_powerups.items[i].type >= PickupType::kHandgunAmmo &&
            g_powerups.items[i].type <= PickupType::kEnergyCube)
            box = &g_powerups.items[i];
    ASSERT_NE(box, nullptr) << "level 1 has an ammunition box";

    // The player beside the box, facing past it; the camera settles.
    game->player.reset(box->position.x - 60.0f, box->position.y, box->position.z - 70.0f,
                       game->player.health);
    for (int i = 0; i < 30; ++i)
        game->frame();
    game->player.reset(box->position.x - 60.0f, box->position.y, box->position.z - 70.0f,
                       game->player.health);
    // The box's brass between the HUD's bands (window rows 75..524) goes
    // once it is no longer available.
    auto brass = [](const unsigned char* p) {
        return p[0] > 140 && p[1] > 100 && p[2] * 2 < p[0] && p[1] < p[0];
    };
    render::CapturedFrame shown = capture();
    box->available = false;
    render::CapturedFrame gone = capture();
    box->available = true;
    ASSERT_EQ(shown.width, 800);
    // (Other boxes further off may show a few brass pixels in both.)
    const int with = count(shown, 0, 75, 799, 524, brass);
    const int without = count(gone, 0, 75, 799, 524, brass);
    EXPECT_GT(with, without + 150) << "the box drawn in its skin's colours, then not drawn";

    const int weapon = ammoWeapon(box->type);
    const int ammoBefore = game->weapons.ammo[weapon];
    // The player's body moved onto the box.
    game->player.position = box->position + Vector3(0.0f, 0.0f, -10.0f);
    game->stage.world.moveBody(game->player.position, Vector3(0.0f, 0.0f, 10.0f), 0);
    EXPECT_FALSE(box->available);
    EXPECT_EQ(game->weapons.ammo[weapon], ammoBefore + box->amount);
    EXPECT_GT(box->amount, 0);
}

TEST_F(WeaponsDemo, MachineGunFireKillsATypeZeroEnemyAndAMissMarksTheWall)
{
    std::srand(20);
    toLevelOne(*game);
    ASSERT_FALSE(g_settings.inMenu);
    Enemy* target = nullptr;
    for (int i = 0; i < g_enemyCount && !target; ++i)
        if (g_enemies[i].alive && g_enemies[i].type == EnemyType::kShrike)
            target = &g_enemies[i];
    ASSERT_NE(target, nullptr) << "level 1 has a type-0 enemy";
    Enemy death, headDeath;
    death.setAnimation(AnimKey::kDeath);
    headDeath.setAnimation(AnimKey::kHeadDeath);

    game->weapons.owned[WeaponId::kMachineGun] = true;
    game->weapons.ammo[WeaponId::kMachineGun] = 200;
    for (int shot = 0; shot < 100 && target->alive; ++shot) {
        Vector3 from = game->player.position;
        Vector3 aim = target->sphereCentre[0] - from;
        aim.normalize();
        game->weapons.firePlayer(from, aim, 1);
        for (int f = 0; f < 5; ++f)
            game->frame();
    }
    EXPECT_FALSE(target->alive);
    EXPECT_EQ(target->brain.state, 8);
    const bool deathRange =
        (target->firstFrame == death.firstFrame && target->lastFrame == death.lastFrame) ||
        (target->firstFrame == headDeath.firstFrame && target->lastFrame == headDeath.lastFrame);
    EXPECT_TRUE(deathRange) << "range " << target->firstFrame << ".." << target->lastFrame;
    EXPECT_EQ(target->loop, 0);

    // A shot along the level's floor away from every enemy: a new mark.
    g_decals->reset();
    ASSERT_EQ(activeDecals(), 0);
    Vector3 from = game->player.position;
    Vector3 away = from - target->position;
    away.y = 0.0f;
    away.normalize();
    game->weapons.firePlayer(from, away, 1);
    for (int f = 0; f < 120; ++f)
        game->frame();
    // Enemies' shots mark walls too: the mark sought lies on the shot's line.
    int onLine = 0;
    for (int i = 0; i < kDecalSlots; ++i) {
        const Decal& d = g_decals->slot(i);
        if (!d.active)
            continue;
        Vector3 centre = (d.corners[0] + d.corners[2]) * 0.5f - from;
        const float along = centre.x * away.x + centre.y * away.y + centre.z * away.z;
        onLine += along > 0.0f && (centre - away * along).length() < 5.0f;
    }
    EXPECT_EQ(onLine, 1) << activeDecals() << " marks, none on the missed shot's line";
}

TEST_F(WeaponsDemo, ALauncherKillOfTheBossChangesLevelAboutFiveSecondsLater)
{
    std::srand(20);
    game->init();
    // The menu, level 1, the credits, level 2, level 3, the portal.
    for (int i = 0; i < 5; ++i) {
        g_settings.levelChangeRequested = true;
        game->frame();
    }
    ASSERT_EQ(g_levelCounter, 5);
    Enemy* boss = nullptr;
    for (int i = 0; i < g_enemyCount && !boss; ++i)
        if (g_enemies[i].alive && g_enemies[i].type == EnemyType::kEndBoss)
            boss = &g_enemies[i];
    ASSERT_NE(boss, nullptr) << "the portal level has the end boss";

    // Launcher shots at the boss, the player kept alive.
    game->weapons.owned[WeaponId::kLauncher] = true;
    game->weapons.ammo[WeaponId::kLauncher] = 500;
    for (int shot = 0; shot < 200 && !g_settings.bossKilled; ++shot) {
        game->player.health = 1000.0f;
        // From 60 units off the boss on each side in turn, at its body
        // (the level's walls stand close to it on some sides).
        static const Vector3 sides[4] = {Vector3(1.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f),
                                         Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 0.0f, -1.0f)};
        const Vector3 from = boss->sphereCentre[0] + sides[shot % 4] * 60.0f;
        const Vector3 aim = sides[shot % 4] * -1.0f;
        game->weapons.firePlayer(from, aim, 3);
        for (int f = 0; f < 3 && !g_settings.bossKilled; ++f)
            game->frame();
    }
    ASSERT_TRUE(g_settings.bossKilled) << "boss health " << boss->health;
    EXPECT_FALSE(boss->alive);
    const uint64_t killed = platform::tickMs();
    while (g_levelCounter == 5 && platform::tickMs() - killed < 10000) {
        game->player.health = 1000.0f;
        game->frame();
    }
    const uint64_t elapsed = platform::tickMs() - killed;
    EXPECT_EQ(g_levelCounter, 6) << "the credits follow the portal";
    EXPECT_GE(elapsed, 5000u);
    EXPECT_LT(elapsed, 6500u);
}

} // namespace
