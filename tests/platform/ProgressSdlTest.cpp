// The SDL2 progress window under Xvfb: it opens at 300 x 90 centred on the
// screen, paints the bar to the given percentage and the status line in its
// box, repaints a stream of changes at most once per repaint interval, and
// leaves no window behind after close.
#include "platform/ProgressSdl.h"

#include "platform/Clock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class ProgressSdlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        started = true;
        // Each reading of the clock is a second after the last, so every
        // change is painted at once unless a test stops the clock.
        clock.stepNs = 1000000000;
        platform::setClockSource(&clock);
    }
    // Video stays started for the whole program: the X11 libraries SDL loads
    // are then still mapped when the leak checker names what they hold.
    void TearDown() override
    {
        window.close();
        platform::setClockSource(nullptr);
    }

    // Pixel of the window surface as (r, g, b).
    SDL_Color pixel(int x, int y)
    {
        SDL_Surface* s = SDL_GetWindowSurface(window.window());
        SDL_Color c = {0, 0, 0, 0};
        if (!s)
            return c;
        SDL_LockSurface(s);
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 value = 0;
        SDL_memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        SDL_UnlockSurface(s);
        SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
        return c;
    }

    // Pixels in the status box that differ from the grey face.
    int inkInTextBox()
    {
        int ink = 0;
        for (int y = platform::ProgressSdl::kTextY;
             y < platform::ProgressSdl::kTextY + platform::ProgressSdl::kTextH; ++y)
            for (int x = platform::ProgressSdl::kTextX;
                 x < platform::ProgressSdl::kTextX + platform::ProgressSdl::kTextW; ++x) {
                SDL_Color c = pixel(x, y);
                if (c.r != 192 || c.g != 192 || c.b != 192)
                    ++ink;
            }
        return ink;
    }

    bool started = false;
    platform::FakeClock clock;
    platform::ProgressSdl window;
};

bool isBarFill(SDL_Color c)
{
    return c.r == 0 && c.g == 0 && c.b == 128;
}

TEST_F(ProgressSdlTest, OpensCentredAtItsSize)
{
    ASSERT_TRUE(window.open("Loading level")) << SDL_GetError();
    ASSERT_NE(window.window(), nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window.window(), &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 90);
    EXPECT_STREQ(SDL_GetWindowTitle(window.window()), "Loading level");
    EXPECT_TRUE(SDL_GetWindowFlags(window.window()) & SDL_WINDOW_SHOWN);
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window.window(), &x, &y);
    // A window manager may nudge it; without one it sits exactly centred.
    EXPECT_NEAR(x, mode.w / 2 - 150, 40);
    EXPECT_NEAR(y, mode.h / 2 - 45, 40);
    SDL_Color face = pixel(5, 80);
    EXPECT_EQ(face.r, 192);
    EXPECT_EQ(face.g, 192);
    EXPECT_EQ(face.b, 192);
}

TEST_F(ProgressSdlTest, BarFillsToThePercentage)
{
    ASSERT_TRUE(window.open("Loading"));
    const int y = platform::ProgressSdl::kBarY + platform::ProgressSdl::kBarH / 2;
    const int left = platform::ProgressSdl::kBarX + 2;
    const int right = platform::ProgressSdl::kBarX + platform::ProgressSdl::kBarW - 3;
    const int middle = platform::ProgressSdl::kBarX + platform::ProgressSdl::kBarW / 2;

    EXPECT_FALSE(isBarFill(pixel(left, y))) << "a new bar is empty";
    window.setBar(100);
    EXPECT_TRUE(isBarFill(pixel(left, y)));
    EXPECT_TRUE(isBarFill(pixel(right, y)));
    window.setBar(25);
    EXPECT_TRUE(isBarFill(pixel(left, y)));
    EXPECT_FALSE(isBarFill(pixel(middle, y)));
    window.setBar(0);
    EXPECT_FALSE(isBarFill(pixel(left, y)));
    window.setBar(250); // held to the range, as a progress control does
    EXPECT_TRUE(isBarFill(pixel(right, y)));
    EXPECT_FALSE(
        isBarFill(pixel(platform::ProgressSdl::kBarX + platform::ProgressSdl::kBarW + 2, y)));
}

TEST_F(ProgressSdlTest, StatusLineIsDrawnInItsBox)
{
    ASSERT_TRUE(window.open("Loading"));
    EXPECT_EQ(inkInTextBox(), 0) << "empty until the first text";
    window.setText("Building octree");
    EXPECT_GT(inkInTextBox(), 20);
    // Centred: ink on both halves of the box.
    bool leftInk = false, rightInk = false;
    for (int y = platform::ProgressSdl::kTextY;
         y < platform::ProgressSdl::kTextY + platform::ProgressSdl::kTextH; ++y)
        for (int x = platform::ProgressSdl::kTextX;
             x < platform::ProgressSdl::kTextX + platform::ProgressSdl::kTextW; ++x) {
            SDL_Color c = pixel(x, y);
            if (c.r < 100) {
                if (x < 147)
                    leftInk = true;
                else
                    rightInk = true;
            }
        }
    EXPECT_TRUE(leftInk);
    EXPECT_TRUE(rightInk);
    window.setText("");
    EXPECT_EQ(inkInTextBox(), 0);
}

TEST_F(ProgressSdlTest, AStreamOfChangesIsRepaintedAtMostOncePerInterval)
{
    const int interval = platform::ProgressSdl::kRepaintMs;
    // Changes (a text and a bar each) this many milliseconds apart.
    const struct {
        int apartMs, changes;
    } cases[] = {{0, 10000}, {1, 2000}, {interval / 2, 100}, {interval, 40}, {3 * interval, 10}};
    clock.stepNs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apartMs);
        ASSERT_TRUE(window.open("Loading"));
        const long opened = window.paintCount();
        EXPECT_GE(opened, 1) << "a new window is painted";
        for (int i = 1; i <= c.changes; ++i) {
            clock.advanceMs(c.apartMs);
            window.setText(("Assembling Octree -- Node #" + std::to_string(i)).c_str());
            window.setBar(i % 101);
        }
        const long paints = window.paintCount() - opened;
        const long elapsedMs = static_cast<long>(c.apartMs) * c.changes;
        EXPECT_LE(paints, elapsedMs / interval);
        if (c.apartMs >= interval) {
            EXPECT_EQ(paints, c.changes) << "changes further apart are each painted";
        }
        window.close();
    }
}

TEST_F(ProgressSdlTest, AChangeHeldBackIsPaintedWithTheNextOneAfterTheInterval)
{
    const int y = platform::ProgressSdl::kBarY + platform::ProgressSdl::kBarH / 2;
    const int right = platform::ProgressSdl::kBarX + platform::ProgressSdl::kBarW - 3;
    clock.stepNs = 0;
    ASSERT_TRUE(window.open("Loading"));
    window.setBar(100);
    EXPECT_FALSE(isBarFill(pixel(right, y))) << "held back within the interval";
    clock.advanceMs(platform::ProgressSdl::kRepaintMs);
    window.setText("Creating Octree");
    EXPECT_TRUE(isBarFill(pixel(right, y))) << "the bar held back is painted with the text";
    EXPECT_GT(inkInTextBox(), 20);
}

TEST_F(ProgressSdlTest, CloseLeavesNoWindowAndASecondOpenWorks)
{
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(window.open("Loading"));
        Uint32 id = SDL_GetWindowID(window.window());
        ASSERT_NE(id, 0u);
        window.close();
        EXPECT_EQ(window.window(), nullptr);
        EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    }
    window.setBar(50); // no window: nothing happens
    window.setText("x");
    EXPECT_EQ(window.window(), nullptr);
}

} // namespace
