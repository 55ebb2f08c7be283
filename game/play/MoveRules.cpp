// The game's rules of a move: enemy contact damage, the pickups with their
// effects and the crystal sound puzzle for mode-0 moves (the player's body
// and the chase camera), and the enemies' distance rule for mode 1. The
// world runs them through its move-rules hook before the geometric move.
#include "play/MoveRules.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "core/DebugLog.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "items/PowerupManager.h"
#include "platform/Clock.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "world/World.h"
#include "world/WorldHooks.h"

// Stamped only when contact damage lands. One clock serves every enemy, so the player takes
// contact damage at most once per 600 ms however many enemies touch.
CoolDownClock g_lastContactDamageTime;
// Stamped only when contact damage plays a pain quip, so quips come at most every 5000 ms even
// while damage lands every 600 ms.
CoolDownClock g_lastPainQuipTime;
// Stamped only when a gem touch toggles sounds, so a gem the player stands at is not toggled again
// on every move.
CoolDownClock g_lastGemToggleTime;
// Set by the hint gem and cleared only when a regular gem starts its tone; stopping a tone leaves
// it as is. While it is set, checkSolution does nothing, so the hint's own chord never counts as
// the solution.
bool g_chordHintPlaying = false;

namespace {

// The bodies' radius (the third component of the body ellipsoid).
constexpr float kBodyRadius = 30.0f;
constexpr uint64_t kContactDamageMs = 600;
constexpr uint64_t kPainQuipMs = 5000;
constexpr uint64_t kGemToggleMs = 500;
constexpr float kPickupReach = kBodyRadius + 20.0f;
constexpr float kGemReach = kBodyRadius + 40.0f;
constexpr float kEnemyKeepAway = 50.0f;
constexpr int kToneCount = 7;
// Gem index 6 plays the level's three chord tones once instead of toggling a tone of its own.
constexpr int kHintGem = 6;

// A distance cut to a whole number is below `reach` (a whole number) exactly
// when the distance is; one that is not a number is never in reach.
bool truncatedBelow(float distance, float reach)
{
    return std::trunc(distance) < reach;
}

bool validTone(int i)
{
    return i >= 0 && i < kToneCount;
}

// An index outside 0..6 counts as not playing. A bad chord entry therefore keeps checkSolution
// from ever solving, and a bad other entry never blocks it.
bool tonePlaying(int i)
{
    return validTone(i) && g_puzzleTones[i].isPlaying();
}

class GameMoveRules : public MoveRules {
public:
    bool enemyContact(const Vector3& position, const Vector3& velocity) override;
    void pickups(const Vector3& position, const Vector3& velocity) override;
    void crystalPuzzle(World& world, const Vector3& position, const Vector3& velocity) override;
    bool enemyDistance(const Vector3& position, const Vector3& velocity) override;

    // Null between unbinding and binding. Then enemyContact returns false, pickups does nothing
    // and enemyDistance checks only the other enemies; crystalPuzzle does not use it.
    Game* game = nullptr;
    // A gem without a tone has been logged since the level was loaded.
    bool tonelessGemLogged = false;

private:
    void applyPickup(const Powerup& item);
    void checkSolution(const World& world);
};

GameMoveRules s_rules;

// Tests the player's next position (player position plus velocity; the position argument is
// unused) against each live enemy except the end boss. Touching means centres closer than 30 plus
// the enemy's first sphere radius, e.g. under 50 for radius 20.
bool GameMoveRules::enemyContact(const Vector3& /*position*/, const Vector3& velocity)
{
    if (!game)
        return false;
    Player& player = game->player;
    const Vector3 p = player.position + velocity;
    for (int i = 0; i < g_enemyCount && g_enemies; ++i) {
        const Enemy& enemy = g_enemies[i];
        if (!enemy.alive)
            continue;
        const uint64_t now = platform::tickMs();
        g_lastContactDamageTime.startAt(now);
        g_lastPainQuipTime.startAt(now);
        // The end boss never touches.
        if (!((enemy.position - p).length() < kBodyRadius + enemy.sphereRadius[0]) ||
            enemy.type == EnemyType::kEndBoss)
            continue;
        if (g_lastContactDamageTime.since(now) > kContactDamageMs) {
            // Deals 1 to 10 points; the same number sets how many gore particles are emitted.
            const int damage = std::rand() % 10 + 1;
            player.health -= static_cast<float>(damage);
            if (g_lastPainQuipTime.since(now) > kPainQuipMs) {
                game->playPainQuip();
                g_lastPainQuipTime.set(now);
            }
            const Vector3 at = player.position;
            const int blood = std::rand() % 2 + 1;
            if (g_particles) {
                g_particles->emit(at.x, at.y, at.z, blood, kBlood, false);
                g_particles->emit(at.x, at.y, at.z, damage, kGore, false);
            }
            g_lastContactDamageTime.set(now);
        }
        // A touching enemy gives true whether or not the cooldown let damage through, and the
        // enemies after it are not tested.
        return true;
    }
    return false;
}

// Takes at most one item per move: the first available one whose truncated distance from the
// player's next position is below 50, e.g. 49.9 counts and 50.4 does not.
void GameMoveRules::pickups(const Vector3& /*position*/, const Vector3& velocity)
{
    if (!game || !g_powerups.items)
        return;
    const Vector3 p = game->player.position + velocity;
    for (int i = 0; i < g_powerups.itemCount; ++i) {
        Powerup& item = g_powerups.items[i];
        if (!item.available || !truncatedBelow((p - item.position).length(), kPickupReach))
            continue;
        applyPickup(item);
        item.available = false;
        return;
    }
}

// Ammo pickups add item.amount to one weapon's ammo, with the energy cube feeding the launcher.
// Health pickups add item.amount to health. Weapon pickups mark the weapon owned, select it on the
// HUD and play a weapon quip.
void GameMoveRules::applyPickup(const Powerup& item)
{
    WeaponSystem& w = game->weapons;
    auto weaponPickup = [&](int weapon, Sound* sound) {
        w.owned[weapon] = true;
        if (sound)
            sound->play(false);
        game->stage.hud.selectWeapon(weapon);
        game->playWeaponQuip();
    };
    using namespace PickupType;
    using namespace WeaponId;
    switch (item.type) {
    case kHandgunAmmo:
        w.ammo[kHandgun] += item.amount;
        g_handgunReload.play(false);
        break;
    case kMachineGunAmmo:
        w.ammo[kMachineGun] += item.amount;
        g_machinegunReload.play(false);
        break;
    case kAsrAmmo:
        w.ammo[kAsr] += item.amount;
        g_asrReload.play(false);
        break;
    case kFlameSleeveAmmo:
        w.ammo[kFlameSleeve] += item.amount;
        g_flamesleeveReload.play(false);
        break;
    case kEnergyCube:
        w.ammo[kLauncher] += item.amount;
        g_antiMatterLauncherReload.play(false);
        break;
    case kSmallHealth:
    case kMediumHealth:
    case kLargeHealth:
        // No upper bound: health may go past 100.
        game->player.health += static_cast<float>(item.amount);
        game->playHealthQuip();
        break;
    case kAsr:
        weaponPickup(kAsr, &g_asrReload);
        break;
    case kLauncher:
        weaponPickup(kLauncher, &g_antiMatterLauncherReload);
        break;
    case kFlameSleeve:
        weaponPickup(kFlameSleeve, &g_flamesleeveReload);
        break;
    case kFifth:
        weaponPickup(kFifth, nullptr);
        break;
    default:
        // Weapons 0 and 1 (owned from the start) and unknown types: used up.
        break;
    }
}

// Probes two velocities ahead and 50 up, e.g. position (0, 0, 0) with velocity (10, 0, 0) gives
// (20, 50, 0). The first gem within 70 is toggled once 500 ms have passed, and the loop then
// stops, so one gem per move.
void GameMoveRules::crystalPuzzle(World& world, const Vector3& position, const Vector3& velocity)
{
    Settings& s = g_settings;
    if (!s.crystalPuzzleSolved && world.gems) {
        for (int i = 0; i < world.gemCount; ++i) {
            const uint64_t now = platform::tickMs();
            g_lastGemToggleTime.startAt(now);
            Vector3 t = position + velocity * 2.0f;
            t.y += 50.0f;
            if (!truncatedBelow((t - world.gems[i].position).length(), kGemReach) ||
                !(g_lastGemToggleTime.since(now) > kGemToggleMs))
                continue;
            if (!validTone(i)) {
                // Seven tones: a gem from the eighth on has none to toggle.
                if (!tonelessGemLogged) {
                    g_debugLog << "PUZZLE gem " << i << " has no tone" << std::endl;
                    tonelessGemLogged = true;
                }
                continue;
            }
            // A playing tone stops; the hint gem plays the chord tones once without looping; any
            // other gem loops its tone.
            if (g_puzzleTones[i].isPlaying()) {
                g_puzzleTones[i].stop();
            } else if (i == kHintGem) {
                g_debugLog << "PUZZLE " << world.puzzleChord[0] << " " << world.puzzleChord[1]
                           << " " << world.puzzleChord[2] << std::endl;
                for (int k = 0; k < 3; ++k) {
                    if (validTone(world.puzzleChord[k]))
                        g_puzzleTones[world.puzzleChord[k]].play(false);
                }
                g_chordHintPlaying = true;
            } else {
                g_puzzleTones[i].play(true);
                g_chordHintPlaying = false;
            }
            g_lastGemToggleTime.set(now);
            break;
        }
    }
    checkSolution(world);
}

// Solved when all three chord tones play and none of the three other tones do; a tone in neither
// list does not matter. E.g. with chord 0, 2, 4 and others 1, 3, 5, tones 0, 2, 4 and 6 playing
// solve it.
void GameMoveRules::checkSolution(const World& world)
{
    Settings& s = g_settings;
    if (s.crystalPuzzleSolved || g_chordHintPlaying)
        return;
    for (int k = 0; k < 3; ++k) {
        if (!tonePlaying(world.puzzleChord[k]) || tonePlaying(world.puzzleOthers[k]))
            return;
    }
    s.crystalPuzzleSolved = true;
    // Each chord index passed tonePlaying above, so each is in range here.
    for (int k = 0; k < 3; ++k)
        g_puzzleTones[world.puzzleChord[k]].stop();
    g_puzzleSolve.play(false);
}

// Mode 1: true when the enemy's current position is under 50 from the player, or when its end
// position lies inside another enemy's first sphere radius; otherwise false.
bool GameMoveRules::enemyDistance(const Vector3& position, const Vector3& velocity)
{
    if (game && (position - game->player.position).length() < kEnemyKeepAway)
        return true;
    const Vector3 end = position + velocity;
    for (int j = 0; j < g_enemyCount && g_enemies; ++j) {
        const Enemy& other = g_enemies[j];
        // The moved enemy itself (or one sharing its exact position).
        if (other.position.distanceTo(position) == 0.0f)
            continue;
        if ((end - other.position).length() < other.sphereRadius[0])
            return true;
    }
    return false;
}

} // namespace

// Stores the game even when null, so binding null also drops the previous game.
MoveRules* bindMoveRules(Game* game)
{
    s_rules.game = game;
    return game ? &s_rules : nullptr;
}

MoveRules* unbindMoveRules(Game* game)
{
    // Another game's binding is left in place; with nothing bound, passing null still returns the
    // rules.
    if (s_rules.game != game)
        return nullptr;
    s_rules.game = nullptr;
    return &s_rules;
}

void moveRulesNewLevel()
{
    // Lets the next level log its own first gem without a tone.
    s_rules.tonelessGemLogged = false;
}
