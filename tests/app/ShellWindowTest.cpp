// The game window's steps on a headless display: the full-screen switch with
// its silent fallback, the cursor, and the size message's projection.
#include "ShellFixture.h"

#include "core/Camera.h"
#include "core/Frustum.h"

#include <cmath>
#include <filesystem>

namespace {

using ShellWindow = HeadlessShell;

// One full-screen scenario: whether full screen is asked, the display modes the headless backend
// offers, whether its mode switch fails, and the full-screen state the window must end in.
struct FullscreenCase {
    const char* name;
    bool asked;
    std::vector<platform::DisplayMode> modes;
    bool switchFails;
    bool fullscreenAfter;
};

// Lets gtest print the case by its name instead of dumping the struct's bytes, which include a
// vector.
void PrintTo(const FullscreenCase& c, std::ostream* os)
{
    *os << c.name;
}

// Built on the headless fixture, so each parameter gets the same backend and message script as the
// plain tests.
class ShellFullscreen : public HeadlessShell,
                        public ::testing::WithParamInterface<FullscreenCase> {};

TEST_P(ShellFullscreen, FallsBackToWindowOfSameClientSize)
{
    const FullscreenCase& c = GetParam();
    // The backend is set up before openGameWindow, which reads these settings while it starts.
    backend.modes = c.modes;
    backend.failFullscreen = c.switchFails;
    g_settings.fullscreen = c.asked;

    ASSERT_TRUE(openGameWindow());

    EXPECT_EQ(g_settings.fullscreen, c.fullscreenAfter);
    EXPECT_EQ(platform::isFullscreen(g_hWnd), c.fullscreenAfter);
    EXPECT_EQ(backend.displaySwitched, c.fullscreenAfter);
    EXPECT_EQ(backend.cursorVisible, !c.fullscreenAfter);
    // Windowed or not, the client area comes out 800 x 600.
    int w = 0, h = 0;
    platform::clientSize(g_hWnd, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // The first size message came with the showing: the 3D band's aspect.
    EXPECT_FLOAT_EQ(g_frustum.eyeCorners[2][0] / g_frustum.eyeCorners[2][1], 800.0f / 450.0f);
}

// Only "mode_exists" offers an exact 800 x 600 mode and switches. Modes of other sizes, a mode one
// pixel taller, or a failed switch all leave the game windowed, with no error.
INSTANTIATE_TEST_SUITE_P(
    Modes, ShellFullscreen,
    ::testing::Values(
        FullscreenCase{
            "mode_exists", true, {{640, 480, 32}, {800, 600, 16}, {800, 600, 32}}, false, true},
        FullscreenCase{"no_such_mode", true, {{640, 480, 32}, {1024, 768, 32}}, false, false},
        FullscreenCase{"only_a_larger_mode", true, {{800, 601, 32}}, false, false},
        FullscreenCase{"switch_fails", true, {{800, 600, 32}}, true, false},
        FullscreenCase{"windowed_asked", false, {{800, 600, 32}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A backend that cannot start makes WinMain return 1 and print one line, before any window or loop
// pass exists.
TEST_F(ShellWindow, NoWindowSystemEndsTheEntryWithOneAndALine)
{
    backend.failStart = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(0, nullptr), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "The Kelvaron: no display was found\n");
    EXPECT_EQ(platform::mainWindow(), nullptr);
    EXPECT_EQ(script.passes(), 0); // the loop never ran
}

TEST_F(ShellWindow, SizeMessageSetsTheMiddleBandsAspect)
{
    // Each expected aspect is the width over three quarters of the height: 600 gives 450, 8 gives
    // 6, and 4 gives 3, so 1 x 4 is 1/3.
    struct Case {
        int width, height;
        float aspect;
    };
    // Height 0 counts as 1; a band 0 pixels high takes 1 for the aspect.
    for (Case c :
         {Case{800, 600, 800.0f / 450.0f}, Case{640, 480, 640.0f / 360.0f}, Case{800, 0, 800.0f},
          Case{800, 1, 800.0f}, Case{800, 8, 800.0f / 6.0f}, Case{1, 4, 1.0f / 3.0f}}) {
        platform::Message size;
        size.type = platform::MessageType::Size;
        size.width = c.width;
        size.height = c.height;
        // WndProc is called directly with a null window. The size message is handled from the
        // message alone and returns 0.
        EXPECT_EQ(WndProc(nullptr, size), 0);
        // Corner 2's x over its y reads the aspect back from the frustum. isfinite catches a
        // division by a band of zero height.
        float aspect = g_frustum.eyeCorners[2][0] / g_frustum.eyeCorners[2][1];
        EXPECT_TRUE(std::isfinite(aspect)) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(aspect, c.aspect) << c.width << " x " << c.height;
        // The near and far planes come from the settings.
        EXPECT_FLOAT_EQ(-g_frustum.eyeCorners[0][2], 1.0f);
        // Corner 4 lies on the far plane, which sits at negative z in eye space.
        EXPECT_FLOAT_EQ(-g_frustum.eyeCorners[4][2], 10000.0f);
    }
}

// openGameWindow runs the whole start-up. The checks below read what it left in g_camera, g_hDC,
// the backend counters and the folder.
TEST_F(ShellWindow, CreationPlacesCameraAndOpensLog)
{
    ASSERT_TRUE(openGameWindow());
    EXPECT_EQ(g_camera.getPosition().x, 0.0f);
    EXPECT_EQ(g_camera.getPosition().y, 0.5f);
    EXPECT_EQ(g_camera.getPosition().z, -50.0f);
    EXPECT_EQ(backend.contextsCreated, 1);
    EXPECT_TRUE(platform::hasCurrentContext());
    // The stored device context must be the window's own, so the format checked below is the one
    // chosen for that window.
    EXPECT_EQ(g_hDC, platform::getDC(g_hWnd));
    EXPECT_EQ(g_hDC->format.colourBits, 32);
    EXPECT_EQ(g_hDC->format.depthBits, 16);
    EXPECT_TRUE(g_hDC->format.doubleBuffer);
    EXPECT_TRUE(std::filesystem::exists("kry_debug.txt"));
}

} // namespace
