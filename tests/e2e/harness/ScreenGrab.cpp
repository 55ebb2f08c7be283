// The screen grab over Xlib's XGetImage on the root window.
#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace e2e {

render::CapturedFrame grabGameView()
{
    render::CapturedFrame frame;
    // The window is 600 high, and skipping 75 rows at the top and keeping 450 leaves 75 at the
    // bottom: the middle three quarters. On failure the frame is returned as it was constructed.
    grabScreen(0, 75, 800, 450, frame);
    return frame;
}

bool grabScreen(int x, int y, int width, int height, render::CapturedFrame& out)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(display);
        return false;
    }
    out.width = width;
    out.height = height;
    // The buffer is zeroed and sized to exactly width × height × 3 bytes, and any earlier content
    // is dropped.
    out.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const unsigned long p = XGetPixel(image, col, row);
            // Screen row 0 is the top, so it goes to the last stored row. This matches the
            // bottom-up order that writePng flips back.
            unsigned char* o = &out.rgb[(static_cast<size_t>(height - 1 - row) * width + col) * 3];
            // Each channel is masked, then the red bits are shifted down 16 and the green bits 8,
            // giving one byte per channel.
            o[0] = static_cast<unsigned char>((p & image->red_mask) >> 16);
            o[1] = static_cast<unsigned char>((p & image->green_mask) >> 8);
            o[2] = static_cast<unsigned char>(p & image->blue_mask);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

int differingPixels(const render::CapturedFrame& a, const render::CapturedFrame& b, int threshold)
{
    // Frames of different sizes are not compared, and −1 tells that case apart from a count.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        // For example, (10, 20, 30) against (15, 20, 20) sums to 5 + 0 + 10 = 15, so that pixel
        // counts for any threshold below 15.
        const int d = std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                      std::abs(a.rgb[i + 2] - b.rgb[i + 2]);
        n += d > threshold;
    }
    return n;
}

} // namespace e2e
