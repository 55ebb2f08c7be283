// The window layer's own logic over the installed WindowBackend: the window
// registry, the kept full-screen mode, creation with its Create and first
// Size messages, and the full-screen fallback.
#include "platform/Window.h"

#include "platform/SdlWindowBackend.h"
#include "platform/WindowBackend.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// The installed backend; while it is null, windowBackend() falls back to its own SDL2 backend.
WindowBackend* g_backend = nullptr;
// Every live window in creation order: membership here is what isWindow checks, and the front
// entry is mainWindow.
std::vector<Window*> g_windows;
// Cleared at the start of every changeDisplayMode, so a failed search leaves no mode for
// createWindow to use.
bool g_modeKept = false;
DisplayMode g_keptMode;

// A message to a window without a procedure is dropped.
void send(Window* window, const Message& message)
{
    if (window->proc)
        window->proc(window, message);
}

} // namespace

void setWindowBackend(WindowBackend* backend)
{
    g_backend = backend;
}

WindowBackend& windowBackend()
{
    // Built on the first call and kept for the program's life, so reinstalling null always returns
    // to this same backend.
    static SdlWindowBackend sdl;
    return g_backend ? *g_backend : sdl;
}

bool startWindowing()
{
    return windowBackend().start();
}

// Only modes of exactly the asked size count; among them the smallest colour-depth difference
// wins, and a tie keeps the earlier one. Example: modes 800x600x16 then 800x600x32, asked 24: both
// differ by 8, so the 16-bit mode is kept.
bool changeDisplayMode(int width, int height, int bitsPerPixel)
{
    g_modeKept = false;
    // Points into the local `modes`, so it is copied into g_keptMode before the vector goes away.
    const DisplayMode* best = nullptr;
    std::vector<DisplayMode> modes = windowBackend().displayModes();
    for (const DisplayMode& m : modes) {
        if (m.width != width || m.height != height)
            continue;
        if (!best ||
            std::abs(m.bitsPerPixel - bitsPerPixel) < std::abs(best->bitsPerPixel - bitsPerPixel))
            best = &m;
    }
    if (!best)
        return false;
    g_keptMode = *best;
    g_modeKept = true;
    return true;
}

// Only windows that are full screen and shown are switched back, because showWindow is the only
// place the display switch happens; leaveFullscreen gets false, so the display returns to desktop
// mode without the window being restyled.
long restoreDesktopMode()
{
    for (Window* w : g_windows) {
        if (w->fullscreen && w->shown) {
            windowBackend().leaveFullscreen(*w, false);
            w->fullscreen = false;
        }
    }
    // Always 0.
    return 0;
}

Window* createWindow(const WindowSpec& spec, WindowProc proc)
{
    // A non-positive client size fails before anything is allocated or registered.
    if (spec.clientWidth <= 0 || spec.clientHeight <= 0)
        return nullptr;
    Window* window = new Window;
    window->spec = spec;
    window->proc = proc;
    window->dc.window = window;
    // A window asks for full screen only when a mode of exactly its client size was kept;
    // otherwise it starts as an ordinary window.
    if (spec.fullscreen) {
        // Full screen needs the mode that the display switch found.
        window->fullscreen = g_modeKept && g_keptMode.width == spec.clientWidth &&
                             g_keptMode.height == spec.clientHeight;
        window->mode = g_keptMode;
    }
    // Registered before Create is sent, so the procedure can already use isWindow, getDC and
    // setPixelFormat on it.
    g_windows.push_back(window);

    Message create;
    create.type = MessageType::Create;
    create.window = window;
    send(window, create);

    // A procedure that set no pixel format still gets its window.
    if (isWindow(window) && !window->realized && !windowBackend().realize(*window)) {
        destroyWindow(window);
        return nullptr;
    }
    // Null when the procedure destroyed the window during Create.
    return isWindow(window) ? window : nullptr;
}

void showWindow(Window* window)
{
    if (!isWindow(window))
        return;
    bool first = !window->shown;
    windowBackend().show(*window);
    window->shown = true;
    // A failed switch restores the desktop mode, gives the window the framed style, and clears the
    // flag so isFullscreen reports false.
    if (window->fullscreen && first && !windowBackend().enterFullscreen(*window)) {
        windowBackend().leaveFullscreen(*window, true);
        window->fullscreen = false;
    }
    // Sent once, after any full-screen fallback, so the first Size message carries the size the
    // window ends up with.
    if (first) {
        Message size;
        size.type = MessageType::Size;
        size.window = window;
        clientSize(window, size.width, size.height);
        send(window, size);
    }
}

void destroyWindow(Window* window)
{
    // A pointer that is not registered (null or already destroyed) is ignored, so a second destroy
    // does nothing.
    auto it = std::find(g_windows.begin(), g_windows.end(), window);
    if (it == g_windows.end())
        return;
    g_windows.erase(it);
    if (window->realized)
        windowBackend().destroy(*window);
    delete window;
}

bool isWindow(const Window* window)
{
    return window && std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end();
}

bool isFullscreen(const Window* window)
{
    return isWindow(window) && window->fullscreen;
}

void clientSize(const Window* window, int& width, int& height)
{
    width = height = 0;
    if (!isWindow(window))
        return;
    // Before realization, the requested client size is reported.
    if (window->realized) {
        windowBackend().clientSize(*window, width, height);
    } else {
        width = window->spec.clientWidth;
        height = window->spec.clientHeight;
    }
}

WindowProc windowProc(const Window* window)
{
    return isWindow(window) ? window->proc : nullptr;
}

uint32_t nativeId(const Window* window)
{
    return isWindow(window) ? window->id : 0;
}

Window* windowFromNativeId(uint32_t id)
{
    // Unrealized windows are skipped, since their id has not been set.
    for (Window* w : g_windows)
        if (w->realized && w->id == id)
            return w;
    return nullptr;
}

Window* mainWindow()
{
    return g_windows.empty() ? nullptr : g_windows.front();
}

void setCursorVisible(bool visible)
{
    windowBackend().setCursorVisible(visible);
}

DeviceContext* getDC(Window* window)
{
    return isWindow(window) ? &window->dc : nullptr;
}

void setPixelFormat(DeviceContext* dc, const PixelFormat& format)
{
    // Any later call on the same surface is ignored.
    if (!dc || !isWindow(dc->window) || dc->formatSet)
        return; // a surface's format is chosen once
    dc->format = format;
    dc->formatSet = true;
    Window* window = dc->window;
    // If realization fails, the format is unmarked, so a later call may try again.
    if (!window->realized && !windowBackend().realize(*window))
        dc->formatSet = false;
}

GlContext* createGLContext(DeviceContext* dc)
{
    // A context needs a realized window and a chosen format.
    if (!dc || !isWindow(dc->window) || !dc->window->realized || !dc->formatSet)
        return nullptr;
    void* native = windowBackend().createContext(*dc->window);
    if (!native)
        return nullptr;
    // The caller owns the record; deleteGLContext frees it.
    return new GlContext{dc->window, native};
}

bool makeCurrent(DeviceContext* dc, GlContext* context)
{
    // A null context clears the current context whatever `dc` is.
    if (!context)
        return windowBackend().makeCurrent(nullptr, nullptr);
    if (!dc || !isWindow(dc->window))
        return false;
    return windowBackend().makeCurrent(dc->window, context->native);
}

void deleteGLContext(GlContext* context)
{
    if (!context)
        return;
    windowBackend().deleteContext(context->native);
    delete context;
}

bool hasCurrentContext()
{
    return windowBackend().hasCurrentContext();
}

void swapBuffers(DeviceContext* dc)
{
    if (dc && isWindow(dc->window) && dc->window->realized)
        windowBackend().swap(*dc->window);
}

} // namespace platform
