// The fixture of the tests that load demo levels from the run folder with
// World::load (the real BMP texture loader on a real OpenGL context) and
// draw them with the world renderer into the window's middle band.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "DemoInventory.h"
#include "core/Camera.h"
#include "core/DebugLog.h"
#include "core/Frustum.h"
#include "core/Settings.h"
#include "images/LevelTexture.h"
#include "platform/doubles/ProgressRecording.h"
#include "support/GlTestContext.h"
#include "support/GlobalsGuard.h"
#include "support/RunFolder.h"
#include "world/LevelCounter.h"
#include "world/World.h"

namespace content_test {

class DemoLevelFixture : public ::testing::Test {
protected:
    DemoLevelFixture(int width, int height) : width(width), height(height), gl(width, height) {}

    void SetUp() override
    {
        ASSERT_TRUE(gl.ok()) << gl.why();
        ASSERT_TRUE(inRun.ok()) << "no run folder at " << testsupport::runFolder();
        // A log of its own for each test (ctest runs them side by side).
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        g_debugLog.open(
            (std::string(KELVARON_BUILD_FOLDER) + "/tests/work/content/" + name + ".log").c_str());
        world.textureLoader = loadTextureBmp;
        g_world = &world;
        // The load sets the camera's place and view, not its up axis, and an
        // earlier test may have turned it.
        g_camera.resetOrientation();
    }
    void TearDown() override { g_debugLog.close(); }

    int load(const LevelInfo& level)
    {
        g_levelCounter = level.levelCounter;
        return world.load(level.file);
    }

    int bandHeight() const { return height * 3 / 4; }

    // Draws the loaded level lit and textured from g_camera into the middle
    // band (as the game does) and returns the band's RGBA pixels, bottom row
    // first.
    std::vector<unsigned char> drawBand(float nearPlane = 1.0f, float farPlane = 10000.0f)
    {
        testsupport::GlobalsGuard keep; // puts the settings back
        g_settings.vertexLighting = true;
        g_settings.octreeRendering = true;
        g_settings.firstPersonMode = true;
        const int bandY = height / 8;
        glViewport(0, bandY, width, bandHeight());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        g_frustum.setPerspective(60.0f, static_cast<float>(width) / bandHeight(), nearPlane,
                                 farPlane);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // No particle system here, and no sink: the fountains emit nothing.
        world.render(nullptr);
        glFinish();
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * bandHeight() * 4);
        glReadPixels(0, bandY, width, bandHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Whether the game's small-body trace from `from` to `to` meets the
    // loaded level. The view frustum is opened to the whole level for it, so
    // that the trace's descent sweeps the octree root's whole list and not
    // only the leaf it starts in.
    bool traceBlocked(const Vector3& from, const Vector3& to)
    {
        const Frustum saved = g_frustum;
        for (auto& plane : g_frustum.planes) {
            plane[0] = plane[1] = plane[2] = 0.0f;
            plane[3] = 1.0f; // every point lies inside this plane
        }
        bool hit = false;
        Vector3 normal(0.0f, 0.0f, 0.0f);
        world.traceSmall(from, to - from, &hit, &normal);
        g_frustum = saved;
        return hit;
    }

    const int width, height;
    GlTestContext gl;
    testsupport::InRunFolder inRun;
    platform::RecordingProgressBackend progress;
    World world;
};

} // namespace content_test
