// A window system without a display, for logic tests: a scriptable list of
// display modes and failures, and a record of what the game asked of it
// (cursor, full screen, contexts, swaps). It has no real GL context.
#pragma once

#include "platform/WindowBackend.h"

namespace platform {

class HeadlessWindowBackend : public WindowBackend {
public:
    // What the display offers and what fails.
    std::vector<DisplayMode> modes{{800, 600, 32}, {1024, 768, 32}};
    bool failStart = false;
    bool failRealize = false;
    bool failFullscreen = false; // the mode exists but the switch fails
    bool failContext = false;

    // What happened.
    bool cursorVisible = true;
    bool displaySwitched = false; // the display runs at a full-screen mode
    int desktopRestores = 0;
    int contextsCreated = 0;
    int contextsDeleted = 0;
    int swaps = 0;
    void* current = nullptr;

    bool start() override { return !failStart; }
    std::vector<DisplayMode> displayModes() override { return modes; }
    bool realize(Window& window) override;
    void show(Window&) override {}
    bool enterFullscreen(Window& window) override;
    void leaveFullscreen(Window& window, bool windowed) override;
    void destroy(Window& window) override;
    void clientSize(const Window& window, int& width, int& height) override;
    void setCursorVisible(bool visible) override { cursorVisible = visible; }
    void* createContext(Window& window) override;
    bool makeCurrent(Window* window, void* context) override;
    void deleteContext(void* context) override;
    bool hasCurrentContext() override { return current != nullptr; }
    void swap(Window& window) override;

private:
    uint32_t nextId = 1000;
    int contextTokens[64] = {};
};

} // namespace platform
