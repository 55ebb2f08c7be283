// The three horizontal bands of a captured frame (the top eighth, the middle
// three quarters and the bottom eighth, by whole-number division as the game
// draws them) and the checks the whole-game tests make on them.
#pragma once

#include "render/FrameCapture.h"

#include <functional>

namespace e2e {

enum class Band { Top, Middle, Bottom };

// Rows [first, last) of a band, counted from the bottom as GL reads them.
struct BandRows {
    int first = 0;
    int last = 0;
};
BandRows rowsOf(Band band, int height);

// The pixels of the band for which `test` (r, g, b) holds.
int countPixels(const render::CapturedFrame& frame, Band band,
                const std::function<bool(int r, int g, int b)>& test);
// Every pixel of the band is black.
bool isBlack(const render::CapturedFrame& frame, Band band);
// Pixels of the option menu's text colour (23, 255, 40), allowing for
// blending at the glyphs' edges.
int greenTextPixels(const render::CapturedFrame& frame, Band band);
// Runs of neighbouring rows that hold a lit pixel (a line of text is one run).
int litRowRuns(const render::CapturedFrame& frame, Band band);
// Different colours in the band, each channel cut to 5 bits.
int colourCount(const render::CapturedFrame& frame, Band band);

} // namespace e2e
