// The window layer on the headless window system: Create then the first Size,
// the kept display mode, pixel format and contexts, and the desktop restore.
#include "platform/Window.h"
#include "platform/MessageQueue.h"
#include "platform/doubles/HeadlessWindowBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names of the Create and Size messages in the order recordingProc receives them, cleared in
// SetUp.
std::vector<std::string> g_seen;

// Window procedure that records only Create and Size, the latter as "size WxH", and returns 0 for
// every message.
long recordingProc(platform::Window*, const platform::Message& m)
{
    if (m.type == platform::MessageType::Create)
        g_seen.push_back("create");
    else if (m.type == platform::MessageType::Size)
        g_seen.push_back("size " + std::to_string(m.width) + "x" + std::to_string(m.height));
    return 0;
}

class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        platform::setWindowBackend(&backend);
    }
    void TearDown() override
    {
        // Destroys windows until mainWindow returns null, so a window left open by one test never
        // reaches the next.
        while (platform::Window* w = platform::mainWindow())
            platform::destroyWindow(w);
        platform::setWindowBackend(nullptr);
    }
    platform::Window* make(int w, int h, bool fullscreen)
    {
        platform::WindowSpec spec;
        spec.title = "The Kelvaron";
        spec.clientWidth = w;
        spec.clientHeight = h;
        spec.fullscreen = fullscreen;
        return platform::createWindow(spec, recordingProc);
    }
    platform::HeadlessWindowBackend backend;
};

// Create arrives inside createWindow. Size arrives with the first showWindow only, since the
// second call adds nothing, and neither message goes through the queue.
TEST_F(WindowLayer, CreateIsSentInsideCreationAndFirstSizeWithFirstShowing)
{
    platform::Window* w = make(800, 600, false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_seen, std::vector<std::string>{"create"});
    platform::showWindow(w);
    platform::showWindow(w);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"create", "size 800x600"}));
    EXPECT_EQ(platform::messageQueue().size(), 0u); // sent, not queued
}

// changeDisplayMode succeeds only when the width and height match a listed mode exactly, so
// 800x601 and 640x480 fail. restoreDesktopMode returns 0 every time, but only the first call
// reaches the backend.
TEST_F(WindowLayer, DisplayModeMustHaveExactlyTheSize)
{
    backend.modes = {{800, 600, 16}, {800, 600, 32}, {1024, 768, 32}};
    EXPECT_FALSE(platform::changeDisplayMode(800, 601, 32));
    EXPECT_FALSE(platform::changeDisplayMode(640, 480, 32));
    ASSERT_TRUE(platform::changeDisplayMode(800, 600, 32));

    platform::Window* w = make(800, 600, true);
    ASSERT_NE(w, nullptr);
    platform::showWindow(w);
    EXPECT_TRUE(platform::isFullscreen(w));
    EXPECT_EQ(w->mode.bitsPerPixel, 32); // the closest depth of that size
    EXPECT_TRUE(backend.displaySwitched);

    EXPECT_EQ(platform::restoreDesktopMode(), 0);
    EXPECT_FALSE(backend.displaySwitched);
    EXPECT_EQ(platform::restoreDesktopMode(), 0); // twice is harmless
    EXPECT_EQ(backend.desktopRestores, 1);
}

// The mode change fails, so no mode is kept, and the fullscreen request then gives a windowed
// window with no display switch.
TEST_F(WindowLayer, FullScreenWindowWithoutAKeptModeIsWindowed)
{
    ASSERT_FALSE(platform::changeDisplayMode(1280, 1024, 32));
    platform::Window* w = make(1280, 1024, true);
    ASSERT_NE(w, nullptr);
    platform::showWindow(w);
    EXPECT_FALSE(platform::isFullscreen(w));
    EXPECT_FALSE(backend.displaySwitched);
}

// With no display switch made, restoring the desktop mode never calls the backend.
TEST_F(WindowLayer, RestoreWithoutWindowIsSafe)
{
    EXPECT_EQ(platform::restoreDesktopMode(), 0);
    EXPECT_EQ(backend.desktopRestores, 0);
}

// createGLContext returns null until a pixel format is set. The first setPixelFormat wins and the
// second is ignored, so the device context keeps 16 colour and 32 depth bits. makeCurrent(nullptr,
// nullptr) clears the current context.
TEST_F(WindowLayer, ContextNeedsPixelFormatWhichIsChosenOnce)
{
    platform::Window* w = make(64, 64, false);
    ASSERT_NE(w, nullptr);
    platform::DeviceContext* dc = platform::getDC(w);
    EXPECT_EQ(platform::createGLContext(dc), nullptr); // no format yet

    platform::setPixelFormat(dc, platform::PixelFormat{16, 32, true});
    platform::setPixelFormat(dc, platform::PixelFormat{32, 16, false});
    EXPECT_EQ(dc->format.colourBits, 16);
    EXPECT_EQ(dc->format.depthBits, 32);

    platform::GlContext* context = platform::createGLContext(dc);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(platform::makeCurrent(dc, context));
    EXPECT_TRUE(platform::hasCurrentContext());
    EXPECT_TRUE(platform::makeCurrent(nullptr, nullptr));
    EXPECT_FALSE(platform::hasCurrentContext());
    platform::deleteGLContext(context);
    EXPECT_EQ(backend.contextsDeleted, 1);
}

// A zero width and a backend that fails to realize both give null, and neither leaves a main
// window behind.
TEST_F(WindowLayer, FailuresGiveNoWindow)
{
    EXPECT_EQ(make(0, 600, false), nullptr);
    backend.failRealize = true;
    EXPECT_EQ(make(800, 600, false), nullptr);
    EXPECT_EQ(platform::mainWindow(), nullptr);
    EXPECT_FALSE(platform::isWindow(nullptr));
}

} // namespace
