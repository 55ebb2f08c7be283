// The game window's handles, set when the window is created.
#include "core/GameWindow.h"

platform::Window* g_hWnd = nullptr;
platform::DeviceContext* g_hDC = nullptr;
platform::GlContext* g_hGLRC = nullptr;
void* g_hInstance = nullptr;
