// Lifetime: g_frameCounter, g_fps: for the whole run, counted by the main loop.
// The application shell: the program entry (WinMain's steps), the game
// window's procedure with its debug keys, the pixel-format choice and the
// main loop that runs one game frame per pass.
#pragma once

#include "platform/Message.h"

#include "core/GameWindow.h"

// Passes since the last frames-per-second figure, and the figure itself.
extern int g_frameCounter;
extern float g_fps;

// The entry: seeds the random generator (from the time, unless a start seed
// was set), opens the game window, runs Game::init, the main loop and
// Game::restoreDisplay. Returns 0; 1, with one line on the error output,
// when no display is found.
int WinMain(int argc, char** argv);

// WinMain's window steps: starts the window system, switches the display
// when full screen is asked (clearing `fullscreen` when that fails), creates
// the window "The Kelvaron" of the settings' size and shows it. False when
// the window system cannot start or the window cannot be made.
bool openGameWindow();

// Runs passes until `quitRequested` is set or the quit message arrives: each
// pass dispatches at most one message, runs one game frame and, every 10
// passes, recomputes g_fps.
void runMainLoop();

// The game window's procedure.
long WndProc(platform::Window* window, const platform::Message& message);

// Asks the surface for double buffering and the settings' colour and depth bits.
void setupPixelFormat(platform::DeviceContext* dc);
