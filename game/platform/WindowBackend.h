// The window system behind Window.h: the operations that differ between the
// real SDL2 windows and the headless test double, and the window record they
// share. Only platform code includes this.
#pragma once

#include "platform/Window.h"

namespace platform {

class Window {
public:
    WindowSpec spec;
    WindowProc proc = nullptr;
    DeviceContext dc;
    bool fullscreen = false; // full screen asked for and, once shown, in effect
    DisplayMode mode;        // the full-screen mode
    bool shown = false;
    bool realized = false;  // the window system's window exists
    uint32_t id = 0;        // the window system's id
    void* native = nullptr; // the window system's window
};

struct GlContext {
    Window* window = nullptr;
    void* native = nullptr;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual bool start() = 0;
    virtual std::vector<DisplayMode> displayModes() = 0;
    // Makes the window system's window (hidden) for the record: its spec,
    // its pixel format when set, full-screen style when asked; sets id and native.
    virtual bool realize(Window& window) = 0;
    virtual void show(Window& window) = 0;
    // Switches the window's display to its mode; false when it did not happen.
    virtual bool enterFullscreen(Window& window) = 0;
    // Back to the desktop mode; `windowed` also gives the window the
    // ordinary framed style at its client size.
    virtual void leaveFullscreen(Window& window, bool windowed) = 0;
    virtual void destroy(Window& window) = 0;
    virtual void clientSize(const Window& window, int& width, int& height) = 0;
    virtual void setCursorVisible(bool visible) = 0;
    virtual void* createContext(Window& window) = 0;
    virtual bool makeCurrent(Window* window, void* context) = 0;
    virtual void deleteContext(void* context) = 0;
    virtual bool hasCurrentContext() = 0;
    virtual void swap(Window& window) = 0;
};

} // namespace platform
