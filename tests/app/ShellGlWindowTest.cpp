// The game window on the real window system (Xvfb with Mesa): the viewport
// and scissor box of the size message, the GL debug keys, the clear colour
// read back inside the middle band, Escape and the close box through real
// events, and the windowed fallback for a display mode the screen lacks.
#include "MenuLevel.h"
#include "app/Application.h"
#include "core/Frustum.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "play/Game.h"
#include "support/GameWindowState.h"
#include "support/GlTestContext.h"
#include "support/GlobalsGuard.h"
#include "support/OpenGameWindow.h"
#include "support/OwnTestFolder.h"
#include "support/PrivateXServer.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

class ShellGlWindow : public ::testing::Test {
protected:
    testsupport::OwnTestFolder folder;

    void SetUp() override
    {
        testsupport::useTestWindowSettings();
        writeEmptyMenuLevel();
    }

    void TearDown() override
    {
        platform::restoreDesktopMode();
        testsupport::closeGameWindow();
        platform::messageQueue().clear();
    }

    void openWindow()
    {
        std::string why;
        ASSERT_TRUE(testsupport::openGameWindowOrRetry(why)) << "no window: " << why;
        ASSERT_TRUE(platform::hasCurrentContext()) << SDL_GetError();
        GlTestContext::pinDriver();
    }

    // Dispatches pending messages until the game window has the input focus
    // or two seconds have passed.
    static bool hasFocusSoon()
    {
        SDL_Window* w = SDL_GetWindowFromID(platform::nativeId(g_hWnd));
        const Uint32 end = SDL_GetTicks() + 2000;
        while (!(w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS))) {
            if (SDL_TICKS_PASSED(SDL_GetTicks(), end))
                return false;
            for (platform::Message m; platform::peekMessage(m);)
                platform::dispatchMessage(m);
            SDL_Delay(10);
        }
        return true;
    }

    static std::array<GLint, 4> integers(GLenum what)
    {
        std::array<GLint, 4> v{-1, -1, -1, -1};
        glGetIntegerv(what, v.data());
        return v;
    }

    static long send(platform::MessageType type, int width = 0, int height = 0, int key = 0)
    {
        platform::Message m;
        m.type = type;
        m.window = g_hWnd;
        m.width = width;
        m.height = height;
        m.key = key;
        return WndProc(g_hWnd, m);
    }

    testsupport::GlobalsGuard globals; // the settings put back after TearDown
};

TEST_F(ShellGlWindow, SizeMessageSetsViewportAndScissorOfTheMiddleBand)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    using Box = std::array<GLint, 4>;
    // The first size message came with the showing.
    EXPECT_EQ(integers(GL_VIEWPORT), (Box{0, 75, 800, 450}));
    EXPECT_EQ(integers(GL_SCISSOR_BOX), (Box{0, 75, 800, 450}));

    struct Case {
        int width, height;
        Box box;
    };
    for (Case c : {Case{800, 0, {0, 0, 800, 0}}, Case{800, 1, {0, 0, 800, 0}},
                   Case{640, 480, {0, 60, 640, 360}}, Case{800, 600, {0, 75, 800, 450}}}) {
        EXPECT_EQ(send(platform::MessageType::Size, c.width, c.height), 0);
        EXPECT_EQ(integers(GL_VIEWPORT), c.box) << c.width << " x " << c.height;
        EXPECT_EQ(integers(GL_SCISSOR_BOX), c.box) << c.width << " x " << c.height;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_FLOAT_EQ(g_frustum.eyeCorners[2][0] / g_frustum.eyeCorners[2][1], 800.0f / 450.0f);
}

TEST_F(ShellGlWindow, CreationStateAndGlDebugKeys)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integers(GL_CULL_FACE_MODE)[0], GL_BACK);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);

    send(platform::MessageType::KeyDown, 0, 0, platform::vk::Up);
    EXPECT_EQ(integers(GL_POLYGON_MODE)[0], GL_LINE);
    send(platform::MessageType::KeyDown, 0, 0, platform::vk::Down);
    EXPECT_EQ(integers(GL_POLYGON_MODE)[0], GL_FILL);

    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    send(platform::MessageType::KeyDown, 0, 0, platform::vk::Return);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    send(platform::MessageType::KeyDown, 0, 0, platform::vk::Return);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST_F(ShellGlWindow, FirstFrameClearsTheTopBandWithTheWindowsColourAndTheViewBlack)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    g_game->init();
    g_game->frame();

    // Mesa's software renderer keeps the back buffer across the swap; the
    // colours are there only when the frame cleared its bands. The top band
    // is cleared before the view sets black, so the first frame shows the
    // window's clear colour there.
    glReadBuffer(GL_BACK);
    unsigned char top[3] = {0, 0, 0};
    unsigned char middle[3] = {9, 9, 9};
    glReadPixels(400, 590, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, top);
    glReadPixels(400, 300, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, middle);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (unsigned char c : top)
        EXPECT_NEAR(c, 26, 1); // 0.1 of 255
    for (unsigned char c : middle)
        EXPECT_EQ(c, 0);
}

TEST_F(ShellGlWindow, EscapeKeyEventEndsTheLoopAndReleasesTheContext)
{
    // The controller reads Escape only while the window has the input focus,
    // which windows of tests running beside this one would take on the
    // shared display.
    testsupport::PrivateXServer server;
    const std::string display = server.start();
    ASSERT_FALSE(display.empty()) << "no Xvfb of its own could be started";
    const std::string shared = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", display.c_str(), 1);
    struct BackToTheSharedDisplay {
        std::string display;
        ~BackToTheSharedDisplay()
        {
            testsupport::closeGameWindow();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            setenv("DISPLAY", display.c_str(), 1);
        }
    } back{shared};

    ASSERT_NO_FATAL_FAILURE(openWindow());
    g_game->init();
    ASSERT_TRUE(hasFocusSoon()) << "the window never got the input focus";
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = platform::nativeId(g_hWnd);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&e), 1);

    runMainLoop();
    EXPECT_TRUE(g_settings.quitRequested) << "the controller sees Escape held in the same pass";
    // The window's Escape posted the destroy, which the loop may leave
    // queued when the controller ended it first; handled, it releases the context.
    for (platform::Message m; platform::peekMessage(m);)
        platform::dispatchMessage(m);
    EXPECT_EQ(g_game->restoreDisplay(), 0);
    EXPECT_FALSE(platform::hasCurrentContext());
    EXPECT_EQ(g_hGLRC, nullptr);
}

TEST_F(ShellGlWindow, CloseBoxEventEndsTheLoop)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    g_game->init();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = platform::nativeId(g_hWnd);
    ASSERT_EQ(SDL_PushEvent(&e), 1);

    runMainLoop();
    EXPECT_FALSE(platform::hasCurrentContext());
}

TEST_F(ShellGlWindow, ModeTheScreenLacksGivesWindowOfThatClientSize)
{
    // Xvfb's screen has one mode, its own size: 640 x 480 is not among them.
    g_settings.screenWidth = 640;
    g_settings.screenHeight = 480;
    g_settings.fullscreen = true;
    ASSERT_NO_FATAL_FAILURE(openWindow());
    EXPECT_FALSE(g_settings.fullscreen);
    EXPECT_FALSE(platform::isFullscreen(g_hWnd));
    int w = 0, h = 0;
    platform::clientSize(g_hWnd, w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(ShellGlWindow, DepthBitsTheDriverLacksFallBackToWhatItHas)
{
    g_settings.depthBits = 32; // Mesa's software visuals stop at 24
    ASSERT_NO_FATAL_FAILURE(openWindow());
    int depth = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    EXPECT_GE(depth, 16);
    int doubleBuffer = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    EXPECT_EQ(doubleBuffer, 1);
}

} // namespace
