// Band arithmetic and the pixel counts over a captured frame.
#include "Bands.h"

#include <set>

namespace e2e {
namespace {

// Counts pixels of a captured RGB frame inside one of three horizontal bands. rowsOf turns a band
// into a half-open row range counted from the bottom, and each check walks those rows through
// pixel, which finds a pixel's three bytes in the row-by-row array.
const unsigned char* pixel(const render::CapturedFrame& frame, int x, int y)
{
    // The size_t cast keeps the product from overflowing int on large frames; for width 800, x 5
    // and y 2 the offset is (2 * 800 + 5) * 3 = 4815.
    return &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
}

bool lit(const unsigned char* p)
{
    // A channel sum over 30 counts as lit, so nearly black blended edges do not.
    return p[0] + p[1] + p[2] > 30;
}

} // namespace

BandRows rowsOf(Band band, int height)
{
    switch (band) {
    case Band::Bottom:
        return {0, height / 8};
    case Band::Middle:
        // For height 600, Bottom is rows 0 to 75, Middle 75 to 525 and Top 525 to 600, so the
        // bands meet without a gap.
        return {height / 8, height / 8 + 3 * height / 4};
    case Band::Top:
        return {7 * height / 8, height};
    }
    // A value outside the three bands gives an empty range, so every count over it is 0.
    return {};
}

int countPixels(const render::CapturedFrame& frame, Band band,
                const std::function<bool(int r, int g, int b)>& test)
{
    const BandRows rows = rowsOf(band, frame.height);
    int n = 0;
    for (int y = rows.first; y < rows.last; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const unsigned char* p = pixel(frame, x, y);
            n += test(p[0], p[1], p[2]);
        }
    }
    return n;
}

bool isBlack(const render::CapturedFrame& frame, Band band)
{
    // With no captured pixels the band is not called black, although the count would be 0.
    if (frame.rgb.empty())
        return false;
    return countPixels(frame, band, [](int r, int g, int b) { return r + g + b != 0; }) == 0;
}

int greenTextPixels(const render::CapturedFrame& frame, Band band)
{
    return countPixels(frame, band,
                       [](int r, int g, int b) { return g > 150 && g > 3 * r && g > 3 * b; });
}

int litRowRuns(const render::CapturedFrame& frame, Band band)
{
    const BandRows rows = rowsOf(band, frame.height);
    int runs = 0;
    bool inRun = false;
    for (int y = rows.first; y < rows.last; ++y) {
        bool any = false;
        for (int x = 0; x < frame.width && !any; ++x)
            any = lit(pixel(frame, x, y));
        // A run is counted only where a lit row follows an unlit one.
        runs += any && !inRun;
        inRun = any;
    }
    return runs;
}

int colourCount(const render::CapturedFrame& frame, Band band)
{
    const BandRows rows = rowsOf(band, frame.height);
    std::set<int> colours;
    // Only every second row and column is sampled, a quarter of the pixels; each colour is packed
    // as three 5-bit channels into 15 bits.
    for (int y = rows.first; y < rows.last; y += 2) {
        for (int x = 0; x < frame.width; x += 2) {
            const unsigned char* p = pixel(frame, x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    }
    return static_cast<int>(colours.size());
}

} // namespace e2e
