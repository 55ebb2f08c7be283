// A headless shell for tests: the headless window system, a scripted message
// source and a fake clock that moves 1 ms at every reading (so the frame's
// busy wait ends), with the settings set to an 800 x 600 window and the
// option-menu level the start-up loads, all in the test's own folder.
#pragma once

#include "MenuLevel.h"
#include "app/Application.h"
#include "app/Globals.h"
#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "platform/doubles/HeadlessWindowBackend.h"
#include "platform/doubles/ScriptedMessageSource.h"
#include "support/GlobalsGuard.h"
#include "support/OwnTestFolder.h"

#include <gtest/gtest.h>

class HeadlessShell : public ::testing::Test {
protected:
    // Each test writes its menu level and log in a folder of its own.
    testsupport::OwnTestFolder folder;

    void SetUp() override
    {
        platform::setWindowBackend(&backend);
        platform::setMessageSource(&script);
        clock.stepNs = 1000000;
        platform::setClockSource(&clock);
        platform::messageQueue().clear();
        g_settings.screenWidth = 800;
        g_settings.screenHeight = 600;
        g_settings.colourBits = 32;
        g_settings.depthBits = 16;
        g_settings.fullscreen = false;
        g_settings.quitRequested = false;
        g_frameCounter = 0;
        g_fps = 0.0f;
        g_fpsTimer.reset();
        writeEmptyMenuLevel();
    }

    void TearDown() override
    {
        platform::deleteGLContext(g_hGLRC);
        g_hGLRC = nullptr;
        while (platform::Window* w = platform::mainWindow())
            platform::destroyWindow(w);
        g_hWnd = nullptr;
        g_hDC = nullptr;
        platform::messageQueue().clear();
        platform::setClockSource(nullptr);
        platform::setMessageSource(nullptr);
        platform::setWindowBackend(nullptr);
    }

    platform::HeadlessWindowBackend backend;
    platform::ScriptedMessageSource script;
    platform::FakeClock clock;
    testsupport::GlobalsGuard globals; // the settings put back after TearDown
};
