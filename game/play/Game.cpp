// The minimal game object: the place where the game-object issue puts the
// start-up, the frame's steps and the frame rendering. Until then a frame
// clears the window and swaps, and ends with the frame's busy wait.
#include "play/Game.h"

#include "effects/ParticleSystem.h"
#include "core/FrameWait.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "core/GameWindow.h"
#include "core/InitOrder.h"

#include "render/Render.h"

#include <new>

Game* g_game = nullptr;

namespace {

// Creates the game object at its place in the construction order (null when
// it cannot be allocated).
struct GameCreation {
    GameCreation() { g_game = new (std::nothrow) Game; }
};

GameCreation s_gameCreation KV_INIT_ORDER(GAME);

} // namespace

void Game::init()
{
    delete particles;
    particles = new ParticleSystem;
    particles->init();
}

void Game::frame()
{
    uint64_t frameStart = platform::tickMs();

    // After Escape has released the OpenGL context the loop may still run a
    // frame: without a current context nothing is drawn or swapped.
    if (platform::hasCurrentContext()) {
        render::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        render::swapBuffers(g_hDC);
    }

    waitForFrameEnd(frameStart);
}

long Game::restoreDisplay()
{
    return platform::restoreDesktopMode();
}
