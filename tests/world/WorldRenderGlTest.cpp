// World rendering on a real OpenGL context (Xvfb, Mesa's software
// renderer): a small textured, lit room seen from its player start shows
// lit, textured pixels in the middle band.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "WorldTestSupport.h"
#include "core/Camera.h"
#include "core/Frustum.h"
#include "core/Settings.h"
#include "images/LevelTexture.h"
#include "support/GlTestContext.h"

using namespace fixtures;

namespace {

// The six inward faces of the box -s .. s (height 0 .. h).
std::vector<levelfile::Polygon> room(double s, double h)
{
    auto face = [](levelfile::Vertex a, levelfile::Vertex b, levelfile::Vertex c,
                   levelfile::Vertex d) {
        return levelfile::polygonWithPlane(0, {a, b, c, d});
    };
    const double u = 4; // texture repeats across a face
    return {
        face(vtx(s, 0, -s, 0, 0), vtx(s, 0, s, u, 0), vtx(s, h, s, u, u),
             vtx(s, h, -s, 0, u)), // x = +s
        face(vtx(-s, 0, s, 0, 0), vtx(-s, 0, -s, u, 0), vtx(-s, h, -s, u, u),
             vtx(-s, h, s, 0, u)), // x = -s
        face(vtx(-s, 0, -s, 0, 0), vtx(s, 0, -s, u, 0), vtx(s, h, -s, u, u),
             vtx(-s, h, -s, 0, u)), // z = -s
        face(vtx(s, 0, s, 0, 0), vtx(-s, 0, s, u, 0), vtx(-s, h, s, u, u),
             vtx(s, h, s, 0, u)), // z = +s
        face(vtx(-s, 0, -s, 0, 0), vtx(-s, 0, s, u, 0), vtx(s, 0, s, u, u),
             vtx(s, 0, -s, 0, u)), // floor
        face(vtx(-s, h, s, 0, 0), vtx(-s, h, -s, u, 0), vtx(s, h, -s, u, u),
             vtx(s, h, s, 0, u)), // ceiling
    };
}

// Renders the room and checks the pixels; returns what is wrong, or nothing.
std::string renderRoom(World& world, const std::function<int(const levelfile::Level&)>& load)
{
    const int width = 128, height = 96;
    GlTestContext gl(width, height);
    if (!gl.ok())
        return "no GL context: " + gl.why();

    // A red and white checker texture.
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool white = (x / 2 + y / 2) % 2 == 0;
            rgb.push_back(255);
            rgb.push_back(white ? 255 : 0);
            rgb.push_back(white ? 255 : 0);
        }
    }
    std::filesystem::create_directories("gfx");
    if (!content::writeBmp24("gfx/check.bmp", 8, 8, rgb))
        return "cannot write the texture";

    levelfile::Level level = levelWith(room(200, 200));
    level.textures = {"check"};
    level.entities.push_back(pointEntity("PlayerStart", -150, 100, 0));
    levelfile::Entity light = pointEntity("Light", 0, 100, 0);
    light.property("radius", "600").property("color", "1 1 1 1");
    level.entities.push_back(light);
    world.textureLoader = loadTextureBmp;
    if (load(level) != kLoadOk)
        return "the level did not load";
    if (world.textures[0].glTexture == 0)
        return "no GL texture name";

    g_settings.vertexLighting = true;
    g_settings.octreeRendering = true;
    g_settings.firstPersonMode = true;
    const int bandY = height / 8, bandHeight = height * 3 / 4;
    glViewport(0, bandY, width, bandHeight);
    g_frustum.setPerspective(60.0f, static_cast<float>(width) / bandHeight, 1.0f, 5000.0f);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world.render(nullptr);
    glFinish();

    std::vector<unsigned char> pixels(static_cast<size_t>(width) * bandHeight * 4);
    glReadPixels(0, bandY, width, bandHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR)
        return "GL error";
    int lit = 0, redOnly = 0, whiteish = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const int r = pixels[i], g = pixels[i + 1];
        lit += r > 20;
        redOnly += r > 20 && g < r / 4;
        whiteish += r > 20 && g > r * 3 / 4;
    }
    const int total = width * bandHeight;
    std::string wrong;
    if (lit <= total / 2)
        wrong += "the lit walls should fill the band (" + std::to_string(lit) + " lit pixels); ";
    if (redOnly <= total / 20)
        wrong += "too few red checker pixels (" + std::to_string(redOnly) + "); ";
    if (whiteish <= total / 20)
        wrong += "too few white checker pixels (" + std::to_string(whiteish) + "); ";
    // Outside the band nothing was drawn.
    std::vector<unsigned char> below(static_cast<size_t>(width) * 4);
    glReadPixels(0, 0, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
    if (below[0] != 0)
        wrong += "drawn outside the band; ";
    return wrong;
}

} // namespace

// The drawing runs in a child process that ends without the leak check:
// Mesa's worker threads leave allocations the checker cannot trace. The
// same code paths are leak-checked by the recording-seam tests.
TEST_F(WorldTest, ARoomRendersLitTexturedPixelsInTheMiddleBand)
{
    {
        GlTestContext probe;
        if (!probe.ok())
            GTEST_SKIP() << "no GL context: " << probe.why();
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string wrong =
                renderRoom(world, [&](const levelfile::Level& l) { return loadLevel(l); });
            std::fprintf(stderr, "%s\n", wrong.c_str());
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
