// The game window and its OpenGL context, as the game sees them: a display
// mode switch with a silent windowed fallback, a window whose creation sends
// the Create message (where the procedure sets the pixel format and makes the
// GL context) and whose first showing sends the first Size message, buffer
// swaps, and the call that gives the desktop its own display mode back.
// The window system behind it is a WindowBackend (SDL2, or a headless double).
#pragma once

#include "platform/Message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Window;
class WindowBackend;
struct GlContext;

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;       // Hz, 0 when unknown
    uint32_t nativeFormat = 0; // the window system's pixel format code
};

// What the window's drawing surface is asked to provide.
struct PixelFormat {
    int colourBits = 32; // 32 (8 bits per channel) or 16 (5-6-5)
    int depthBits = 16;
    bool doubleBuffer = true;
};

struct WindowSpec {
    std::string title;
    int x = 0;
    int y = 0;
    int clientWidth = 0; // the client area's size; frames come on top
    int clientHeight = 0;
    bool fullscreen = false; // a popup covering the switched display
};

// The window's drawing surface (the window system's device context).
struct DeviceContext {
    Window* window = nullptr;
    PixelFormat format;
    bool formatSet = false;
};

// Starts the window system; false when it cannot run (no display).
bool startWindowing();
// Finds the display mode of exactly width x height (the closest colour depth
// among those) and keeps it for the next full-screen window. False, and
// nothing kept, when the display has no mode of that size.
bool changeDisplayMode(int width, int height, int bitsPerPixel);
// Gives every window's display back its desktop mode. Safe at any time, also
// with no window; call it before ending the program from anywhere.
// Returns 0 on success, as the original platform's display-settings change.
long restoreDesktopMode();

// Creates the window, sends it Create (inside this call) and returns it; null
// when it cannot be made. A full-screen window takes the mode that
// changeDisplayMode kept.
Window* createWindow(const WindowSpec& spec, WindowProc proc);
// Shows the window; a full-screen window switches the display now, and when
// that fails it silently becomes an ordinary window of the same client size
// (see isFullscreen). The first showing sends the first Size message.
void showWindow(Window* window);
void destroyWindow(Window* window);
bool isWindow(const Window* window);
bool isFullscreen(const Window* window);
void clientSize(const Window* window, int& width, int& height);
WindowProc windowProc(const Window* window);
// The window system's id of the window (0 when none).
uint32_t nativeId(const Window* window);
Window* windowFromNativeId(uint32_t id);
// The oldest window still alive (the game window); null when none.
Window* mainWindow();

void setCursorVisible(bool visible);

DeviceContext* getDC(Window* window);
// Chooses the drawing surface's format: double buffering, colour and depth
// bits as asked, falling back to the closest the driver has.
void setPixelFormat(DeviceContext* dc, const PixelFormat& format);
// A compatibility-profile OpenGL context on the surface (immediate mode and
// GLU work), with swap interval 0; null when none can be made.
GlContext* createGLContext(DeviceContext* dc);
// Makes the context current on the surface; (nullptr, nullptr) makes none current.
bool makeCurrent(DeviceContext* dc, GlContext* context);
void deleteGLContext(GlContext* context);
bool hasCurrentContext();
void swapBuffers(DeviceContext* dc);

// Installs a window system in place of SDL2 (nullptr restores SDL2).
void setWindowBackend(WindowBackend* backend);
WindowBackend& windowBackend();

} // namespace platform
