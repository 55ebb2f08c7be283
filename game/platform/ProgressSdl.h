// The progress window on SDL2: a utility window of 300 x 90 centred on the
// screen, light grey, with a smooth bar of 275 x 22 at (10, 10) and a centred
// status line of 275 x 20 at (10, 42) in DejaVu Sans at 11 pixels. It paints
// into the window surface in software, so it never touches the game's GL
// context, and at close it gives the game window the front and the input.
#pragma once

#include "platform/ProgressBackend.h"

#include <string>

struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace platform {

class ProgressSdl : public ProgressBackend {
public:
    static constexpr int kWidth = 300, kHeight = 90;
    static constexpr int kBarX = 10, kBarY = 10, kBarW = 275, kBarH = 22;
    static constexpr int kTextX = 10, kTextY = 42, kTextW = 275, kTextH = 20;
    static constexpr int kFontPixels = 11;

    ~ProgressSdl() override;
    bool open(const char* title) override;
    void setBar(int percent) override;
    void setText(const char* text) override;
    void close() override;

    // The open window (null when none), for tests that look at it.
    SDL_Window* window() const { return win; }

private:
    void paint();
    void release();

    SDL_Window* win = nullptr;
    unsigned gameWindowId = 0; // SDL id of the game window while open, else 0
    TTF_Font* font = nullptr;
    bool videoStarted = false;
    bool ttfStarted = false;
    int percent = 0;
    std::string text;
};

} // namespace platform
