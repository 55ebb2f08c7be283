// The buffer swap of the drawing seam with its capture hook: the back buffer
// is read with pack alignment 1 (the caller's alignment is put back), then
// the window's buffers are swapped.
#include "render/FrameCapture.h"

#include "platform/Window.h"
#include "render/Recorder.h"

#include <utility>

namespace render {

namespace {

FrameCaptureHook g_pendingCapture;

// The window's client area; without a window, the area the viewport reaches.
void surfaceSize(platform::DeviceContext* dc, int& width, int& height)
{
    width = height = 0;
    if (dc && platform::isWindow(dc->window)) {
        platform::clientSize(dc->window, width, height);
        return;
    }
    int box[4] = {0, 0, 0, 0};
    getIntegers(GL_VIEWPORT, box);
    width = box[0] + box[2];
    height = box[1] + box[3];
}

CapturedFrame readBackBuffer(platform::DeviceContext* dc)
{
    CapturedFrame frame;
    surfaceSize(dc, frame.width, frame.height);
    if (frame.width <= 0 || frame.height <= 0) {
        frame.width = frame.height = 0;
        return frame;
    }
    frame.rgb.resize(static_cast<size_t>(frame.width) * frame.height * 3);
    int alignment = 4;
    getIntegers(GL_PACK_ALIGNMENT, &alignment);
    pixelStore(GL_PACK_ALIGNMENT, 1);
    readPixels(0, 0, frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
    pixelStore(GL_PACK_ALIGNMENT, alignment);
    return frame;
}

} // namespace

void captureNextFrame(FrameCaptureHook hook)
{
    g_pendingCapture = std::move(hook);
}

bool captureRequested()
{
    return static_cast<bool>(g_pendingCapture);
}

void swapBuffers(platform::DeviceContext* dc)
{
    if (g_pendingCapture) {
        // Taken out first: the hook may ask for the next frame's capture.
        FrameCaptureHook hook = std::move(g_pendingCapture);
        g_pendingCapture = nullptr;
        hook(readBackBuffer(dc));
    }
    if (detail::g_recorder) {
        detail::rec(Op::swapBuffers);
        if (!detail::g_forwarding)
            return;
    }
    platform::swapBuffers(dc);
}

} // namespace render
