// The real SDL progress window beside the real game window: opening,
// painting and closing it leave the game's OpenGL context current, and a demo
// level loaded with it shows lit pixels when the world is drawn afterwards.
#include "RealGameWindow.h"

#include "core/Frustum.h"
#include "core/ProgressWindow.h"
#include "platform/WindowBackend.h"

#include <GL/gl.h>

namespace {

class ProgressGameContext : public RealGameWindow {};

TEST_F(ProgressGameContext, TheProgressWindowLeavesTheGamesContextCurrent)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const SDL_GLContext game = SDL_GL_GetCurrentContext();
    ASSERT_EQ(game, g_hGLRC->native);
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(g_progressWindow.create("Loading"));
        ProgressWindow::setTask("Building octree");
        ProgressWindow::setProgress(40);
        EXPECT_EQ(SDL_GL_GetCurrentContext(), game) << "while the progress window shows";
        g_progressWindow.close();
        EXPECT_EQ(SDL_GL_GetCurrentContext(), game) << "after it has closed";
        EXPECT_EQ(SDL_GL_GetCurrentWindow(), SDL_GetWindowFromID(platform::nativeId(g_hWnd)));
        EXPECT_NE(glGetString(GL_RENDERER), nullptr);
    }
}

TEST_F(ProgressGameContext, ALevelLoadedWithTheRealProgressWindowStillDraws)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_EQ(loadLevel("levels/level1.dvk", 1), kLoadOk);
    EXPECT_FALSE(g_progressWindow.isOpen());
    ASSERT_TRUE(platform::hasCurrentContext());
    ASSERT_NE(glGetString(GL_RENDERER), nullptr);

    // The frame's set-up for the 800 x 600 window: the middle band, seen
    // from the level's player start.
    const int width = 800, height = 600, bandY = height / 8, bandHeight = height * 3 / 4;
    g_settings.vertexLighting = true;
    g_settings.octreeRendering = true;
    g_settings.firstPersonMode = true;
    glViewport(0, bandY, width, bandHeight);
    g_frustum.setPerspective(60.0f, static_cast<float>(width) / bandHeight, 1.0f, 10000.0f);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // No particle system and no sink here: the fountains emit nothing.
    world.render(nullptr);
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::vector<unsigned char> pixels(static_cast<size_t>(width) * bandHeight * 4);
    glReadPixels(0, bandY, width, bandHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60)
            ++lit;
    EXPECT_GT(lit, width * bandHeight * 6 / 10)
        << "the view from the start should be mostly lit surfaces";
}

} // namespace
