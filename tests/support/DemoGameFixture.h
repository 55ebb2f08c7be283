// A game object on the demo content in a real 800 x 600 window under Xvfb:
// the run folder as working folder, a silent progress window, the game made
// (not started: a test calls game->init()) and released at the end, frames
// captured at the swap and their pixels counted.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>

#include "app/Application.h"
#include "core/Settings.h"
#include "play/Game.h"
#include "render/FrameCapture.h"
#include "support/DemoGameRelease.h"
#include "support/GameWindowState.h"
#include "support/GlTestContext.h"
#include "support/GlobalsGuard.h"
#include "support/OpenGameWindow.h"
#include "support/RunFolder.h"
#include "support/SilentProgress.h"
#include "world/LevelCounter.h"

namespace testsupport {

class DemoGameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        globals.emplace();
        useTestWindowSettings();
        platform::setProgressBackend(&progress);
        g_levelCounter = 0;
        ASSERT_TRUE(inRun.ok()) << "no run folder at " << runFolder();
        std::string why;
        ASSERT_TRUE(openGameWindowOrRetry(why)) << "no window: " << why;
        GlTestContext::pinDriver();
        game = std::make_unique<Game>();
    }
    void TearDown() override
    {
        releaseDemoGame(game);
        closeGameWindow();
        platform::setProgressBackend(nullptr);
        globals.reset();
    }

    // Starts the game and changes from the option menu to level 1.
    void enterLevelOne()
    {
        game->init();
        g_settings.levelChangeRequested = true;
        game->frame();
        ASSERT_FALSE(g_settings.inMenu);
    }
    // Runs one game frame and returns it as the buffer swap saw it.
    render::CapturedFrame capture()
    {
        render::CapturedFrame shot;
        render::captureNextFrame([&](const render::CapturedFrame& f) { shot = f; });
        game->frame();
        return shot;
    }
    // Pixels of window columns x0..x1 and rows y0..y1 (row 0 at the bottom)
    // that pass `test` (given a pointer to the pixel's r, g, b).
    template <class Test>
    static int count(const render::CapturedFrame& f, int x0, int y0, int x1, int y1, Test test)
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += test(&f.rgb[(static_cast<std::size_t>(y) * f.width + x) * 3]);
        return n;
    }
    static bool lit(const unsigned char* p) { return p[0] + p[1] + p[2] > 30; }

    InRunFolder inRun;
    SilentProgress progress;
    std::unique_ptr<Game> game;
    std::optional<GlobalsGuard> globals;
};

} // namespace testsupport
