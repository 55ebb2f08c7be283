// What the tests that open the game window share: the window settings they
// run with (800 x 600, 32-bit colour, 16-bit depth, windowed, no quit
// request, an empty message queue) and the clean-up afterwards (the GL
// context released, every window destroyed, the handles cleared).
#pragma once

#include "core/GameWindow.h"
#include "core/Settings.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"

namespace testsupport {

inline void useTestWindowSettings()
{
    g_settings.screenWidth = 800;
    g_settings.screenHeight = 600;
    g_settings.colourBits = 32;
    g_settings.depthBits = 16;
    g_settings.fullscreen = false;
    g_settings.quitRequested = false;
    platform::messageQueue().clear();
}

// Releases the game's GL context (when it has one) and destroys every window.
inline void closeGameWindow()
{
    if (g_hGLRC) {
        platform::makeCurrent(nullptr, nullptr);
        platform::deleteGLContext(g_hGLRC);
        g_hGLRC = nullptr;
    }
    while (platform::Window* w = platform::mainWindow())
        platform::destroyWindow(w);
    g_hWnd = nullptr;
    g_hDC = nullptr;
}

} // namespace testsupport
