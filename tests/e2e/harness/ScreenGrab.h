// Reads a rectangle of the X display's root window (the real-key test's view
// of the plain game's window: with no window manager under Xvfb the game's
// window stands at the screen's top left).
#pragma once

#include "render/FrameCapture.h"

namespace e2e {

// The pixels of (x, y, width, height) from the top of the screen, stored
// bottom row first like a captured frame; false without a display.
bool grabScreen(int x, int y, int width, int height, render::CapturedFrame& out);

// The plain game's 3D view, the middle three quarters of its 800 x 600
// window (with no window manager the window stands at the screen's top
// left); empty without a display.
render::CapturedFrame grabGameView();

// Pixels whose channels differ by more than `threshold` in sum.
int differingPixels(const render::CapturedFrame& a, const render::CapturedFrame& b, int threshold);

} // namespace e2e
