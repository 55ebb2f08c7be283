// SdlWindowBackend: the game window over SDL2 with a compatibility OpenGL
// context. A pixel format the driver cannot give is lowered step by step
// (depth bits first, then colour bits) until a surface can be made.
#include "platform/SdlWindowBackend.h"

#include <SDL.h>

#include <vector>

namespace platform {
namespace {

SDL_Window* sdl(const Window& window)
{
    return static_cast<SDL_Window*>(window.native);
}

void setColourBits(int colourBits)
{
    int r = 0, g = 0, b = 0;
    if (colourBits >= 24) {
        r = g = b = 8;
    } else if (colourBits >= 15) {
        r = 5;
        g = 6;
        b = 5;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, r);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, g);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, b);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
}

// The formats to try, the asked one first, each later one a step lower.
std::vector<PixelFormat> fallbacks(const PixelFormat& asked)
{
    std::vector<int> depths{asked.depthBits};
    for (int d : {24, 16, 0})
        if (d < depths.back())
            depths.push_back(d);
    std::vector<int> colours{asked.colourBits};
    for (int c : {16, 0})
        if (c < colours.back())
            colours.push_back(c);
    std::vector<PixelFormat> out;
    for (int c : colours)
        for (int d : depths)
            out.push_back(PixelFormat{c, d, asked.doubleBuffer});
    return out;
}

// Whether the window's surface has a back buffer, asked of a trial context.
bool doubleBuffered(SDL_Window* window)
{
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext trial = SDL_GL_CreateContext(window);
    if (!trial)
        return false;
    int value = 0;
    bool known = SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value) == 0;
    SDL_GL_MakeCurrent(previousWindow, previous);
    SDL_GL_DeleteContext(trial);
    return known && value != 0;
}

} // namespace

SdlWindowBackend::~SdlWindowBackend() = default;

bool SdlWindowBackend::start()
{
    if (started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // When no display answers, SDL falls back to drivers that show nothing
    // (offscreen, dummy). Unless one of them was asked for by name, that is
    // no display at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    started = true;
    return true;
}

std::vector<DisplayMode> SdlWindowBackend::displayModes()
{
    std::vector<DisplayMode> modes;
    if (!start())
        return modes;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0)
            continue;
        modes.push_back(DisplayMode{m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)),
                                    m.refresh_rate, m.format});
    }
    return modes;
}

bool SdlWindowBackend::realize(Window& window)
{
    if (!start())
        return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    flags |= window.fullscreen ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
    const WindowSpec& s = window.spec;

    SDL_Window* created = nullptr;
    if (window.dc.formatSet) {
        flags |= SDL_WINDOW_OPENGL;
        // Hold the GL library loaded: a window that fails to be made would
        // otherwise unload it, and every fallback would load it again.
        if (!glLibraryHeld)
            glLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        // First only surfaces that really double-buffer when that is asked
        // (a driver may hand out a single-buffered one for a depth it lacks
        // otherwise), then whatever the driver gives.
        for (int strict = 1; strict >= 0 && !created; --strict) {
            for (const PixelFormat& f : fallbacks(window.dc.format)) {
                setColourBits(f.colourBits);
                SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depthBits);
                SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, f.doubleBuffer ? 1 : 0);
                created = SDL_CreateWindow(s.title.c_str(), s.x, s.y, s.clientWidth, s.clientHeight,
                                           flags);
                if (created && strict && f.doubleBuffer && !doubleBuffered(created)) {
                    SDL_DestroyWindow(created);
                    created = nullptr;
                }
                if (created)
                    break;
            }
        }
    } else {
        created = SDL_CreateWindow(s.title.c_str(), s.x, s.y, s.clientWidth, s.clientHeight, flags);
    }
    if (!created)
        return false;
    window.native = created;
    window.id = SDL_GetWindowID(created);
    window.realized = true;
    return true;
}

void SdlWindowBackend::show(Window& window)
{
    SDL_ShowWindow(sdl(window));
    SDL_RaiseWindow(sdl(window));
}

bool SdlWindowBackend::enterFullscreen(Window& window)
{
    SDL_Window* w = sdl(window);
    SDL_DisplayMode wanted{};
    wanted.w = window.mode.width;
    wanted.h = window.mode.height;
    wanted.format = window.mode.nativeFormat;
    wanted.refresh_rate = window.mode.refreshRate;
    if (SDL_SetWindowDisplayMode(w, &wanted) != 0)
        return false;
    if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) != 0)
        return false;
    // The switch counts only when the display really runs at the size.
    SDL_DisplayMode now;
    int display = SDL_GetWindowDisplayIndex(w);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &now) != 0)
        return false;
    return now.w == window.mode.width && now.h == window.mode.height;
}

void SdlWindowBackend::leaveFullscreen(Window& window, bool windowed)
{
    SDL_Window* w = sdl(window);
    SDL_SetWindowFullscreen(w, 0);
    if (windowed) {
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowResizable(w, SDL_TRUE);
        SDL_SetWindowSize(w, window.spec.clientWidth, window.spec.clientHeight);
        SDL_SetWindowPosition(w, window.spec.x, window.spec.y);
    }
}

void SdlWindowBackend::destroy(Window& window)
{
    if (window.fullscreen && window.shown)
        SDL_SetWindowFullscreen(sdl(window), 0);
    SDL_DestroyWindow(sdl(window));
    window.native = nullptr;
    window.realized = false;
}

void SdlWindowBackend::clientSize(const Window& window, int& width, int& height)
{
    SDL_GetWindowSize(sdl(window), &width, &height);
}

void SdlWindowBackend::setCursorVisible(bool visible)
{
    if (start())
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void* SdlWindowBackend::createContext(Window& window)
{
    SDL_GLContext context = SDL_GL_CreateContext(sdl(window));
    if (!context)
        return nullptr;
    // The frame's own busy wait sets the pace, not the display's refresh.
    SDL_GL_SetSwapInterval(0);
    return context;
}

bool SdlWindowBackend::makeCurrent(Window* window, void* context)
{
    if (!context)
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    return SDL_GL_MakeCurrent(sdl(*window), static_cast<SDL_GLContext>(context)) == 0;
}

void SdlWindowBackend::deleteContext(void* context)
{
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

bool SdlWindowBackend::hasCurrentContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

void SdlWindowBackend::swap(Window& window)
{
    SDL_GL_SwapWindow(sdl(window));
}

SDL_Window* sdlWindowOf(const Window* window)
{
    if (!isWindow(window) || !window->realized)
        return nullptr;
    if (dynamic_cast<SdlWindowBackend*>(&windowBackend()) == nullptr)
        return nullptr;
    return static_cast<SDL_Window*>(window->native);
}

} // namespace platform
