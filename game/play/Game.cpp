// The game object's life: its creation during static construction, its
// destruction, the desktop display mode given back after the main loop, and
// the five quip operations.
#include "play/Game.h"

#include <cstdlib>
#include <new>

#include "core/InitOrder.h"
#include "platform/Window.h"
#include "play/GameHooks.h"
#include "play/GameSounds.h"

Game* g_game = nullptr;

namespace {

// Creates the game object at its place in the construction order (null when
// it cannot be allocated).
struct GameCreation {
    GameCreation() { g_game = new (std::nothrow) Game; }
};

GameCreation s_gameCreation KV_INIT_ORDER(GAME);

template <int N>
bool playOneOf(Sound (&quips)[N])
{
    return quips[std::rand() % N].play(false);
}

} // namespace

Game::~Game()
{
    removeGameHooks(this);
    input.shutdown();
}

long Game::restoreDisplay()
{
    return platform::restoreDesktopMode();
}

bool Game::playHealthQuip()
{
    return playOneOf(g_quipsHealth);
}
bool Game::playIdleQuip()
{
    return playOneOf(g_quipsIdle);
}
bool Game::playKillQuip()
{
    return playOneOf(g_quipsKilling);
}
bool Game::playPainQuip()
{
    return playOneOf(g_quipsPain);
}
bool Game::playWeaponQuip()
{
    return playOneOf(g_quipsWeapon);
}
