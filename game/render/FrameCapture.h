// The frame-capture hook at the buffer swap: a capture asked for reads the
// whole back buffer (RGB, byte-aligned rows) just before the next swap and
// hands it to the caller's function.
#pragma once

#include <functional>
#include <vector>

namespace render {

struct CapturedFrame {
    int width = 0;
    int height = 0;
    // width x height RGB pixels, 3 bytes each with no row padding, from the
    // bottom row up (as GL reads them).
    std::vector<unsigned char> rgb;
};

using FrameCaptureHook = std::function<void(const CapturedFrame&)>;

// The next render::swapBuffers reads the back buffer and calls hook once
// with it; an empty hook cancels a capture still waiting.
void captureNextFrame(FrameCaptureHook hook);
bool captureRequested();

} // namespace render
