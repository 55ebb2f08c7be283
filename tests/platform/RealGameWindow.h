// The game window as the game opens it on the real window system (Xvfb with
// Mesa), and a demo level loaded from the run folder the `run_folder` target
// makes, with whatever progress window is installed (the real SDL one unless
// a test installs another), for the tests of what a level load leaves behind.
#pragma once

#include "app/Application.h"
#include "core/DebugLog.h"
#include "core/Settings.h"
#include "images/LevelTexture.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "support/GameWindowState.h"
#include "support/GlTestContext.h"
#include "support/GlobalsGuard.h"
#include "support/OpenGameWindow.h"
#include "support/RunFolder.h"
#include "world/LevelCounter.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class RealGameWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        runFolder = testsupport::runFolder();
        ASSERT_TRUE(std::filesystem::exists(runFolder + "/levels/level1.dvk"))
            << "no run folder at " << runFolder << " (build the run_folder target)";
        testsupport::useTestWindowSettings();
        world.textureLoader = loadTextureBmp;
        g_world = &world;
    }

    void TearDown() override
    {
        platform::restoreDesktopMode();
        testsupport::closeGameWindow();
        platform::messageQueue().clear();
        g_world = nullptr;
    }

    // The game window with its current GL context, as the entry opens it
    // (called through ASSERT_NO_FATAL_FAILURE: a test without it ends).
    void openWindow()
    {
        std::string why;
        ASSERT_TRUE(testsupport::openGameWindowOrRetry(why)) << "no window: " << why;
        ASSERT_TRUE(platform::hasCurrentContext()) << SDL_GetError();
        GlTestContext::pinDriver();
    }

    // Loads a demo level by its file name in the run folder (the game loads
    // everything by relative paths); the working folder is restored after.
    int loadLevel(const char* file, int levelCounter)
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(runFolder);
        g_levelCounter = levelCounter;
        const int status = world.load(file);
        std::filesystem::current_path(previous);
        return status;
    }

    std::string runFolder;
    testsupport::GlobalsGuard globals; // the settings put back after TearDown
    World world;
};
