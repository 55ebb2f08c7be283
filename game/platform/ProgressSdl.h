// The progress window on SDL2: a utility window of 300 x 90 centred on the
// screen, light grey, with a smooth bar of 275 x 22 at (10, 10) and a centred
// status line of 275 x 20 at (10, 42) in DejaVu Sans at 11 pixels. It paints
// into the window surface in software, so it never touches the game's GL
// context, and at close it gives the game window the front and the input.
#pragma once

#include "platform/ProgressBackend.h"

#include <cstdint>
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
    // The shortest time between two repaints while the bar and the text keep
    // changing: a change within it of the last repaint is shown by the
    // first repaint after it, with the changes made meanwhile.
    static constexpr int kRepaintMs = 50;

    ~ProgressSdl() override;
    // Paints the new window at once.
    bool open(const char* title) override;
    // Both keep the change and repaint when kRepaintMs have passed since the
    // last repaint. The level load sets the text or the bar for every
    // triangle and every octree node: a level of one polygon of 100,000
    // corners (140,097 octree nodes) was repainted 380,201 times and took
    // 29.6 s to load, now 131 times in 6.7 s.
    void setBar(int percent) override;
    void setText(const char* text) override;
    void close() override;

    // The open window (null when none), for tests that look at it.
    SDL_Window* window() const { return win; }
    // Paints since construction, for tests that count them.
    long paintCount() const { return paints; }

private:
    void paint();
    void paintWhenDue();
    void release();

    SDL_Window* win = nullptr;
    unsigned gameWindowId = 0; // SDL id of the game window while open, else 0
    TTF_Font* font = nullptr;
    bool videoStarted = false;
    bool ttfStarted = false;
    int percent = 0;
    std::string text;
    long paints = 0;
    uint64_t paintedAt = 0; // the clock's millisecond tick at the last paint
};

} // namespace platform
