// SDL2 + SDL2_ttf implementation of the progress window.
#include "platform/ProgressSdl.h"

#include "platform/Clock.h"
#include "platform/SdlWindowBackend.h"
#include "platform/Window.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace platform {
namespace {

const SDL_Color kText = {0, 0, 0, 255};

Uint32 rgb(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b)
{
    return SDL_MapRGB(s->format, r, g, b);
}

void fill(SDL_Surface* s, int x, int y, int w, int h, Uint32 colour)
{
    SDL_Rect r = {x, y, w, h};
    SDL_FillRect(s, &r, colour);
}

// Keeps the OpenGL context current at construction (the game's, if any) and
// makes it current again at destruction, whatever SDL did in between.
class KeepGlContext {
public:
    KeepGlContext() : window(SDL_GL_GetCurrentWindow()), context(SDL_GL_GetCurrentContext()) {}
    ~KeepGlContext()
    {
        if (SDL_GL_GetCurrentContext() != context || SDL_GL_GetCurrentWindow() != window)
            SDL_GL_MakeCurrent(window, context);
    }
    KeepGlContext(const KeepGlContext&) = delete;
    KeepGlContext& operator=(const KeepGlContext&) = delete;

private:
    SDL_Window* window;
    SDL_GLContext context;
};

} // namespace

ProgressSdl::~ProgressSdl()
{
    close();
}

bool ProgressSdl::open(const char* title)
{
    close();
    KeepGlContext keep;
    // The window's surface stays in software. Left to itself, SDL backs the
    // first window surface with a GL renderer of its own, whose context
    // replaces the game's as the current one (and whose end leaves none).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Video and the font library, once started here, stay started for the
    // rest of the run: the window comes back at every level load, and
    // stopping video would unload the window system's libraries each time.
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        videoStarted = true;
    }
    if (!ttfStarted) {
        if (TTF_Init() != 0)
            return false;
        ttfStarted = true;
    }

    SDL_DisplayMode mode;
    int left = SDL_WINDOWPOS_CENTERED, top = SDL_WINDOWPOS_CENTERED;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        left = mode.w / 2 - kWidth / 2;
        top = mode.h / 2 - kHeight / 2;
    }
    // The game window, to be given the input back at close.
    SDL_Window* game = sdlWindowOf(mainWindow());
    gameWindowId = game ? SDL_GetWindowID(game) : 0;
    win = SDL_CreateWindow(title ? title : "", left, top, kWidth, kHeight,
                           SDL_WINDOW_UTILITY | SDL_WINDOW_HIDDEN);
    if (!win) {
        release();
        return false;
    }
    font = TTF_OpenFont(KELVARON_FONT_PATH, kFontPixels);
    if (!font) {
        release();
        return false;
    }
    percent = 0;
    text.clear();
    SDL_ShowWindow(win);
    paintedAt = tickMs();
    paint();
    return true;
}

void ProgressSdl::setBar(int value)
{
    if (!win)
        return;
    percent = value;
    paintWhenDue();
}

void ProgressSdl::setText(const char* value)
{
    if (!win)
        return;
    text = value ? value : "";
    paintWhenDue();
}

void ProgressSdl::paintWhenDue()
{
    const uint64_t now = tickMs();
    if (now - paintedAt < static_cast<uint64_t>(kRepaintMs))
        return;
    paintedAt = now;
    paint();
}

void ProgressSdl::close()
{
    release();
}

void ProgressSdl::release()
{
    KeepGlContext keep;
    if (font) {
        TTF_CloseFont(font);
        font = nullptr;
    }
    if (win) {
        SDL_DestroyWindow(win);
        win = nullptr;
        // Without a window manager the focus went to this window when it was
        // shown, and its end leaves it nowhere: no key would reach the game.
        // The game window comes to the front and takes the input again.
        if (SDL_Window* game = gameWindowId ? SDL_GetWindowFromID(gameWindowId) : nullptr) {
            SDL_RaiseWindow(game);
            SDL_SetWindowInputFocus(game);
        }
        gameWindowId = 0;
    }
}

void ProgressSdl::paint()
{
    KeepGlContext keep;
    ++paints;
    SDL_Surface* s = SDL_GetWindowSurface(win);
    if (!s)
        return;
    // Light grey face, as the system's light-grey brush.
    fill(s, 0, 0, kWidth, kHeight, rgb(s, 192, 192, 192));

    // The bar: a dark grey frame around a pale well, filled from the left. Like
    // a progress control, the position is held to its range.
    fill(s, kBarX, kBarY, kBarW, kBarH, rgb(s, 128, 128, 128));
    fill(s, kBarX + 1, kBarY + 1, kBarW - 2, kBarH - 2, rgb(s, 224, 224, 224));
    int shown = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    int wellW = kBarW - 2;
    int filled = wellW * shown / 100;
    if (filled > 0)
        fill(s, kBarX + 1, kBarY + 1, filled, kBarH - 2, rgb(s, 0, 0, 128));

    // The status line, centred across its box and clipped to it.
    if (!text.empty()) {
        if (SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), kText)) {
            SDL_Rect box = {kTextX, kTextY, kTextW, kTextH};
            SDL_Rect at = {kTextX + (kTextW - t->w) / 2, kTextY, t->w, t->h};
            SDL_SetClipRect(s, &box);
            SDL_BlitSurface(t, nullptr, s, &at);
            SDL_SetClipRect(s, nullptr);
            SDL_FreeSurface(t);
        }
    }
    SDL_UpdateWindowSurface(win);
}

} // namespace platform
