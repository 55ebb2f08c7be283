// The application shell over the platform layer: entry steps, the window
// procedure, the pixel format and the main loop.
#include "app/Application.h"

#include "app/Globals.h"
#include "core/Camera.h"
#include "core/DebugLog.h"
#include "core/Frustum.h"
#include "core/RandomSeed.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "effects/ParticleSystem.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "play/Game.h"

#include "render/Render.h"

#include <cstdio>

int g_frameCounter = 0;
float g_fps = 0.0f;

namespace {

void onCreate(platform::Window* window)
{
    // The pixel format has to be set on the device context before the GL context is created from
    // it.
    g_hDC = platform::getDC(window);
    setupPixelFormat(g_hDC);
    g_hGLRC = platform::createGLContext(g_hDC);
    platform::makeCurrent(g_hDC, g_hGLRC);
    // Without a current context the GL state is left alone, but the camera and debug log below are
    // still set up.
    if (platform::hasCurrentContext()) {
        render::clearColour(0.1f, 0.1f, 0.1f, 1.0f);
        render::enable(GL_DEPTH_TEST);
        render::enable(GL_CULL_FACE);
        render::cullFace(GL_BACK);
    }
    g_camera.setPosition(0.0f, 0.5f, -50.0f);
    g_debugLog.open(kDebugLogFile);
}

void onSize(int width, int height)
{
    int w = width;
    // A height of 0 is treated as 1.
    int h = height == 0 ? 1 : height;
    // The picture uses the middle three quarters of the height, with h/8 left above and below: for
    // h = 600 the viewport starts at y = 75 and is 450 high, and the scissor clips to the same
    // band.
    int bandHeight = 3 * h / 4;
    if (platform::hasCurrentContext()) {
        render::viewport(0, h / 8, w, bandHeight);
        render::scissor(0, h / 8, w, bandHeight);
        render::matrixMode(GL_PROJECTION);
        render::loadIdentity();
    }
    // A window one pixel high has a middle band of height 0: the aspect
    // takes at least one pixel so it never divides by zero.
    float aspect = static_cast<float>(w) / static_cast<float>(bandHeight < 1 ? 1 : bandHeight);
    // The frustum is set even without a GL context, so culling always has a projection to work
    // with.
    g_frustum.setPerspective(60.0f, aspect, static_cast<float>(g_settings.nearPlane),
                             static_cast<float>(g_settings.farPlane));
    if (platform::hasCurrentContext()) {
        render::matrixMode(GL_MODELVIEW);
        render::loadIdentity();
    }
}

void onDestroy()
{
    // The context is released before it is deleted, then the quit message ends runMainLoop.
    platform::makeCurrent(nullptr, nullptr);
    platform::deleteGLContext(g_hGLRC);
    g_hGLRC = nullptr;
    platform::postQuitMessage(0);
}

// The window's debug keys; auto-repeats act again.
void onKeyDown(platform::Window* window, const platform::Message& message)
{
    namespace vk = platform::vk;
    bool gl = platform::hasCurrentContext();
    switch (message.key) {
    case vk::Escape: {
        // Escape does not close the window directly: a Destroy copy is queued and comes back
        // through WndProc to onDestroy.
        platform::Message destroy = message;
        destroy.type = platform::MessageType::Destroy;
        destroy.window = window;
        platform::postMessage(destroy);
        break;
    }
    case vk::Up:
        if (gl)
            render::polygonMode(GL_FRONT_AND_BACK, GL_LINE);
        break;
    case vk::Down:
        if (gl)
            render::polygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    case vk::Left:
        g_settings.texturing = false;
        break;
    case vk::Right:
        g_settings.texturing = true;
        break;
    case 'O':
        g_settings.drawWorld = true;
        break;
    case 'K':
        g_settings.drawWorld = false;
        break;
    case '0':
        if (g_game && g_game->particles) {
            ParticleSystem* p = g_game->particles;
            // Cycles the particle debug kind through 0..13 and wraps to 0.
            if (++p->debugKind >= 14)
                p->debugKind = 0;
        }
        break;
    case vk::Return:
        if (gl) {
            // Return toggles lighting based on its current state.
            if (render::isEnabled(GL_LIGHTING))
                render::disable(GL_LIGHTING);
            else
                render::enable(GL_LIGHTING);
        }
        break;
    default:
        break;
    }
}

} // namespace

void setupPixelFormat(platform::DeviceContext* dc)
{
    platform::PixelFormat format;
    format.colourBits = g_settings.colourBits;
    format.depthBits = g_settings.depthBits;
    format.doubleBuffer = true;
    platform::setPixelFormat(dc, format);
}

long WndProc(platform::Window* window, const platform::Message& message)
{
    switch (message.type) {
    case platform::MessageType::Create:
        onCreate(window);
        return 0;
    case platform::MessageType::Size:
        onSize(message.width, message.height);
        return 0;
    case platform::MessageType::Destroy:
        onDestroy();
        return 0;
    case platform::MessageType::KeyDown:
        onKeyDown(window, message);
        return 0;
    default:
        return 0;
    }
}

bool openGameWindow()
{
    if (!platform::startWindowing())
        return false;

    // A refused display-mode change falls back to a window before the spec is built, so the window
    // is created windowed.
    if (g_settings.fullscreen &&
        !platform::changeDisplayMode(g_settings.screenWidth, g_settings.screenHeight,
                                     g_settings.colourBits))
        g_settings.fullscreen = false;

    platform::WindowSpec spec;
    spec.title = "The Kelvaron";
    spec.x = 0;
    spec.y = 0;
    spec.clientWidth = g_settings.screenWidth;
    spec.clientHeight = g_settings.screenHeight;
    spec.fullscreen = g_settings.fullscreen;
    if (g_settings.fullscreen)
        platform::setCursorVisible(false);

    g_hWnd = platform::createWindow(spec, WndProc);
    if (!g_hWnd)
        return false;
    platform::showWindow(g_hWnd);
    // The window can still miss full screen after showing, and then the cursor is shown again.
    if (g_settings.fullscreen && !platform::isFullscreen(g_hWnd)) {
        // The switch failed: an ordinary window of the same client size.
        g_settings.fullscreen = false;
        platform::setCursorVisible(true);
    }
    return true;
}

void runMainLoop()
{
    while (!g_settings.quitRequested) {
        platform::Message message;
        // Does not block: each pass handles at most one message and renders a frame even when none
        // is waiting.
        if (platform::peekMessage(message)) {
            if (message.type == platform::MessageType::Quit)
                break;
            platform::dispatchMessage(message);
        }

        g_game->frame();

        // The first pass computes 0, then resets the counter and timer; after that, every 10
        // frames gives 10 / seconds, so 10 frames in 0.2 s yield 50.
        if (g_frameCounter % 10 == 0) {
            double seconds = g_fpsTimer.elapsedSeconds();
            // If no time has elapsed, g_fps keeps its previous value instead of dividing by zero.
            if (seconds > 0.0)
                g_fps = static_cast<float>(g_frameCounter / seconds);
            g_frameCounter = 0;
            g_fpsTimer.reset();
        }
        ++g_frameCounter;
    }
}

int WinMain(int, char**)
{
    seedRandomGenerator();
    g_hInstance = nullptr;
    // A missing game object ends the run with status 1 before any window exists.
    if (!g_game) {
        std::fprintf(stderr, "The Kelvaron: not enough memory for the game\n");
        return 1;
    }
    if (!platform::startWindowing()) {
        std::fprintf(stderr, "The Kelvaron: no display was found\n");
        return 1;
    }
    // A window that cannot be opened ends with status 0 and no message.
    if (!openGameWindow())
        return 0;
    g_game->init();
    runMainLoop();
    // Runs once the loop has ended, whether by quitRequested or the quit message.
    g_game->restoreDisplay();
    return 0;
}
