// A generated MD2 with its PCX skin drawn on a real GL context (Mesa under
// Xvfb), with texturing, depth test and back-face culling on as the game has
// them: the pixels where the mesh stands take the skin's colour.
#include "ModelTestHelpers.h"

#include "core/Camera.h"
#include "core/Settings.h"
#include "models/Md2Model.h"
#include "models/Model.h"
#include "support/GlTestContext.h"

#include "Md2Writer.h"
#include "PcxWriter.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

namespace {

// A 20 x 20 square standing upright in the game's world (the mesh's x-z
// plane, z up), its two triangles wound so that the drawn order faces +z.
content::Md2Mesh uprightSquare(int skinSide)
{
    content::Md2Mesh mesh;
    mesh.skinWidth = skinSide;
    mesh.skinHeight = skinSide;
    mesh.skins = {"render_square.pcx"};
    const auto s = static_cast<std::int16_t>(skinSide);
    mesh.texCoords = {{0, s}, {s, s}, {0, 0}, {s, 0}};
    // Corners A (-10, 0, -10), B (10, 0, -10), C (-10, 0, 10), D (10, 0, 10).
    content::Md2Frame frame;
    frame.translate[0] = -10.0f;
    frame.translate[2] = -10.0f;
    frame.vertices = {{{0, 0, 0}, 0}, {{20, 0, 0}, 0}, {{0, 0, 20}, 0}, {{20, 0, 20}, 0}};
    mesh.frames = {frame};
    content::Md2Triangle first, second;
    // Drawn as corners 0, 2, 1: A, B, D and A, D, C.
    first.vertex[0] = 0, first.vertex[1] = 3, first.vertex[2] = 1;
    first.texCoord[0] = 0, first.texCoord[1] = 3, first.texCoord[2] = 1;
    second.vertex[0] = 0, second.vertex[1] = 2, second.vertex[2] = 3;
    second.texCoord[0] = 0, second.texCoord[1] = 2, second.texCoord[2] = 3;
    mesh.triangles = {first, second};
    return mesh;
}

std::array<int, 3> pixelAt(int x, int y)
{
    std::uint8_t p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

TEST(RealRender, GeneratedMeshShowsItsSkinColourWhereItStands)
{
    // Kept to the end of the process: the GL driver then stays loaded, so the
    // leak checker can tell the driver's own allocations by their module.
    static GlTestContext& gl = *new GlTestContext(64, 64);
    ASSERT_TRUE(gl.ok()) << gl.why();
    modeltest::writeFile("render_square.md2", content::buildMd2(uprightSquare(64)));
    modeltest::writeFile("render_square.pcx", content::makeSolidPcx(64, 64, 200, 60, 30));

    Model model;
    model.init();
    model.load("render_square.md2", "render_square.pcx");
    ASSERT_NE(nullptr, model.body);
    std::unique_ptr<Md2Model> owned(model.body);

    const bool savedFirstPerson = g_settings.firstPersonMode;
    g_settings.firstPersonMode = true;
    g_camera.setPosition(0, 0, 50);
    g_camera.setView(0, 0, -1);
    g_camera.setUp(0, 1, 0);

    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    model.drawAt(Vector3(0, 0, 0), nullptr, 1.0f);
    glFinish();
    EXPECT_EQ(GL_NO_ERROR, glGetError());

    const auto centre = pixelAt(32, 32);
    EXPECT_NEAR(200, centre[0], 2);
    EXPECT_NEAR(60, centre[1], 2);
    EXPECT_NEAR(30, centre[2], 2);
    const auto corner = pixelAt(2, 2);
    EXPECT_EQ((std::array<int, 3>{0, 0, 0}), corner) << "nothing drawn outside the mesh";

    // Seen from behind, the culled square leaves the view empty.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g_camera.setPosition(0, 0, -50);
    g_camera.setView(0, 0, 1);
    model.drawAt(Vector3(0, 0, 0), nullptr, 1.0f);
    glFinish();
    EXPECT_EQ((std::array<int, 3>{0, 0, 0}), pixelAt(32, 32));

    g_settings.firstPersonMode = savedFirstPerson;
}

} // namespace
