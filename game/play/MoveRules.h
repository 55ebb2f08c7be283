// Lifetime: clocks and hint flag: for the whole run; rules set by Game::init, cleared by ~Game.
// The game's rules of a move through the world, installed as the world's
// move-rules hook: in mode 0 the contact damage enemies deal, the pickups and
// the crystal puzzle; in mode 1 the distance enemies keep from the player and
// from each other. Their process-wide clocks and the hint flag last the run.
#pragma once

#include "play/CoolDownClock.h"

class MoveRules;

// Millisecond stamps of the last contact damage, the last pain quip from
// contact and the last gem touch that took effect.
extern CoolDownClock g_lastContactDamageTime;
extern CoolDownClock g_lastPainQuipTime;
extern CoolDownClock g_lastGemToggleTime;
// The last gem touch that started sounds was the chord (hint) gem.
extern bool g_chordHintPlaying;

class Game;

// The rules of `game` (its player, weapons, HUD and quips), for
// g_worldHooks.moveRules; null for no game.
MoveRules* bindMoveRules(Game* game);
// Unbinds the rules when they are those of `game` (a game that goes) and
// returns them; null when they are another game's.
MoveRules* unbindMoveRules(Game* game);
// A new level's gems: its first gem without a tone is logged again.
void moveRulesNewLevel();
