// Lifetime: for the whole run.
// The game's fixed sounds and quip arrays and their files. They are built during static
// construction, after the sound system, and destroyed in the reverse order, so every sound releases
// its buffer before the sound device is closed with whatever is left (the level's sound nodes, the
// enemy voices of play/EnemyVoices.h).
#pragma once

#include "audio/Sound.h"
#include "audio/Sound3D.h"

extern Sound g_ambient1;
extern Sound g_ambient2;
extern Sound g_song1;
extern Sound g_handgunFire;
extern Sound g_machineGunFire;
extern Sound g_antiMatterLauncherFire;
extern Sound g_dartgunFire;
extern Sound g_outOfAmmo;
extern Sound3D g_explosion;
extern Sound g_handgunReload;
extern Sound g_machinegunReload;
extern Sound g_asrReload;
extern Sound g_antiMatterLauncherReload;
extern Sound g_flamesleeveReload;
extern Sound g_handgunEmpty;
extern Sound g_machinegunEmpty;
extern Sound g_asrEmpty;
extern Sound g_antiMatterLauncherEmpty;
extern Sound g_flamesleeveEmpty;
extern Sound g_puzzleTones[7];
extern Sound g_flamesleeveFire;
extern Sound g_portalWarp;
extern Sound g_songRap;
extern Sound g_puzzleSolve;

constexpr int kHealthQuips = 6;
constexpr int kIdleQuips = 7;
constexpr int kKillingQuips = 12;
constexpr int kPainQuips = 7;
constexpr int kWeaponQuips = 3;
extern Sound g_quipsHealth[kHealthQuips];
extern Sound g_quipsIdle[kIdleQuips];
extern Sound g_quipsKilling[kKillingQuips];
extern Sound g_quipsPain[kPainQuips];
extern Sound g_quipsWeapon[kWeaponQuips];

// The files of the puzzle tones and the quips, in array order (quip paths
// are full: folder and file name).
extern const char* const kPuzzleToneFiles[7];
extern const char* const kHealthQuipFiles[kHealthQuips];
extern const char* const kIdleQuipFiles[kIdleQuips];
extern const char* const kKillingQuipFiles[kKillingQuips];
extern const char* const kPainQuipFiles[kPainQuips];
extern const char* const kWeaponQuipFiles[kWeaponQuips];
