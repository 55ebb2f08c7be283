// The numbers the game's rules share between folders, named once: the enemy
// types a level file gives, the enemies' AI states, the weapon numbers, the
// pickup types and the animation keys the rules set. They stay plain ints
// (the records, level files and tests hold them as numbers); each set has
// its own namespace so that a file's local names never clash with them.
#pragma once

// The "Type" property of a level's enemy; every table by type follows it
// (types 1 and 2 are voiced with each other's voice).
namespace EnemyType {
inline constexpr int kShrike = 0;
inline constexpr int kStrider = 1;
inline constexpr int kOptikal = 2;
inline constexpr int kEndBoss = 3;
inline constexpr int kRekkar = 4;
} // namespace EnemyType

// EnemyBrain::state (4 and 6 are never set).
namespace BrainState {
inline constexpr int kIdle = 0;    // stands until alerted
inline constexpr int kWander = 1;  // turns and steps at random
inline constexpr int kPatrol = 2;  // walks the AI path from its start
inline constexpr int kStrafe = 3;  // shoots while stepping sideways
inline constexpr int kAdvance = 5; // shoots while walking at the player
inline constexpr int kChase = 7;   // runs at the player
inline constexpr int kDead = 8;
inline constexpr int kRoam = 9; // walks the AI path where it stands
} // namespace BrainState

// The index of a weapon in the weapon tables and Player::weapon.
namespace WeaponId {
inline constexpr int kHandgun = 0;
inline constexpr int kMachineGun = 1;
inline constexpr int kAsr = 2;      // the dart gun, the one that zooms
inline constexpr int kLauncher = 3; // anti-matter launcher: its shots explode
inline constexpr int kFlameSleeve = 4;
inline constexpr int kFifth = 5;       // the one no pickup names
inline constexpr int kEnemyWeapon = 6; // the enemies' shots; never the player's
} // namespace WeaponId

// Powerup::type of the ammunition boxes and health packs (a weapon pickup's
// type is its WeaponId, 0..5). The level file's "Type" of an "Ammo" counts
// from kHandgunAmmo, of a "HealthPack" from kSmallHealth.
namespace PickupType {
inline constexpr int kHandgunAmmo = 1000;     // ammunition of weapon 0
inline constexpr int kMachineGunAmmo = 1001;  // ammunition of weapon 1
inline constexpr int kAsrAmmo = 1002;         // ammunition of weapon 2
inline constexpr int kFlameSleeveAmmo = 1003; // ammunition of weapon 4
inline constexpr int kEnergyCube = 1004;      // ammunition of weapon 3, the launcher
inline constexpr int kSmallHealth = 1005;     // small health pack
inline constexpr int kMediumHealth = 1006;    // medium health pack
inline constexpr int kLargeHealth = 1007;     // large health pack
} // namespace PickupType

// The keys of the player's and the enemies' animation-key tables (each
// table maps a key to its frame range).
namespace AnimKey {
inline constexpr int kStand = 0;
inline constexpr int kRun = 40;
inline constexpr int kSlowRun = 155;   // slow walking, and the body in the air
inline constexpr int kSlowStand = 162; // slow standing; the wandering enemy
inline constexpr int kSlowDeath = 170;
inline constexpr int kDeath = 178;
inline constexpr int kBossDeath = 184; // the enemies' table only
inline constexpr int kHeadDeath = 186;
inline constexpr int kLastDeath = 191;
} // namespace AnimKey
