// The SDL2 window system: windows with OpenGL surfaces, display modes of the
// first display, full-screen switches, the cursor and GL contexts.
#pragma once

#include "platform/WindowBackend.h"

struct SDL_Window;

namespace platform {

class SdlWindowBackend : public WindowBackend {
public:
    ~SdlWindowBackend() override;
    bool start() override;
    std::vector<DisplayMode> displayModes() override;
    bool realize(Window& window) override;
    void show(Window& window) override;
    bool enterFullscreen(Window& window) override;
    void leaveFullscreen(Window& window, bool windowed) override;
    void destroy(Window& window) override;
    void clientSize(const Window& window, int& width, int& height) override;
    void setCursorVisible(bool visible) override;
    void* createContext(Window& window) override;
    bool makeCurrent(Window* window, void* context) override;
    void deleteContext(void* context) override;
    bool hasCurrentContext() override;
    void swap(Window& window) override;

private:
    bool started = false;
    bool glLibraryHeld = false;
};

// The SDL window behind a game window (null for none or a headless one),
// for the other platform parts that need it (input, progress window).
SDL_Window* sdlWindowOf(const Window* window);

} // namespace platform
