// Lifetime: set by the window's and the context's creation, cleared as they go.
// The game window, its drawing surface and its OpenGL context. The window's
// creation fills them; the game start-up hands the window to the sound and
// input start-up, and frame rendering swaps buffers on the surface.
#pragma once

namespace platform {
class Window;
struct DeviceContext;
struct GlContext;
} // namespace platform

extern platform::Window* g_hWnd;
extern platform::DeviceContext* g_hDC;
extern platform::GlContext* g_hGLRC;
// The module instance the input start-up takes (the platform needs none: null).
extern void* g_hInstance;
