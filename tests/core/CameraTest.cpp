// Camera moves and turns, and look(): the chase aim at the player and the
// look-at transform it multiplies into the model-view matrix.
#include "core/Camera.h"

#include "core/CameraTarget.h"
#include "core/Settings.h"
#include "support/GlTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

void expectVec(const Vector3& v, float x, float y, float z, float tol = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST(Camera, ConstructionAndReset)
{
    Camera c;
    expectVec(c.getPosition(), 0, 0, 0, 0);
    expectVec(c.getView(), 0, 0, 1, 0);
    expectVec(c.getUp(), 0, 1, 0, 0);
    c.setPosition(1, 2, 3);
    c.setView(0, 0, -7);
    c.setUp(0, 3, 0);
    expectVec(c.getView(), 0, 0, -7, 0); // not normalised
    expectVec(c.getUp(), 0, 3, 0, 0);
    c.resetOrientation();
    expectVec(c.getView(), 0, 0, 1, 0);
    expectVec(c.getUp(), 0, 1, 0, 0);
    EXPECT_EQ(c.getX(), 1.0f);
    EXPECT_EQ(c.getY(), 2.0f);
    EXPECT_EQ(c.getZ(), 3.0f);
}

TEST(Camera, MovesAlongItsAxes)
{
    struct Case {
        const char* name;
        Vector3 view, up;
        void (*move)(Camera&);
        Vector3 expected;
    };
    const Case cases[] = {
        {"walk keeps y", {0.6f, 0.8f, 0}, {0, 1, 0}, [](Camera& c) { c.walk(10); }, {6, 0, 0}},
        {"walk is not rescaled",
         {0, 0.8f, 0.6f},
         {0, 1, 0},
         [](Camera& c) { c.walk(10); },
         {0, 0, 6}},
        {"fly follows the view",
         {0.6f, 0.8f, 0},
         {0, 1, 0},
         [](Camera& c) { c.fly(10); },
         {6, 8, 0}},
        {"strafe right is -x", {0, 0, 1}, {0, 1, 0}, [](Camera& c) { c.strafe(5); }, {-5, 0, 0}},
        {"strafe left is +x", {0, 0, 1}, {0, 1, 0}, [](Camera& c) { c.strafe(-5); }, {5, 0, 0}},
        {"strafe looking along -z",
         {0, 0, -1},
         {0, 1, 0},
         [](Camera& c) { c.strafe(2); },
         {2, 0, 0}},
    };
    for (const Case& k : cases) {
        Camera c;
        c.setView(k.view.x, k.view.y, k.view.z);
        c.setUp(k.up.x, k.up.y, k.up.z);
        k.move(c);
        SCOPED_TRACE(k.name);
        expectVec(c.getPosition(), k.expected.x, k.expected.y, k.expected.z);
    }
}

TEST(Camera, TurnsViewAndUp)
{
    struct Case {
        const char* name;
        void (*turn)(Camera&);
        Vector3 view, up;
    };
    const Case cases[] = {
        {"pitch 90 looks down", [](Camera& c) { c.pitch(90); }, {0, -1, 0}, {0, 0, 1}},
        {"pitch -90 looks up", [](Camera& c) { c.pitch(-90); }, {0, 1, 0}, {0, 0, -1}},
        {"rotate 90 about y", [](Camera& c) { c.rotate(90, 0, 1, 0); }, {1, 0, 0}, {0, 1, 0}},
        {"rotate about a Vector3 axis",
         [](Camera& c) { c.rotate(-90, Vector3(0, 5, 0)); },
         {-1, 0, 0},
         {0, 1, 0}},
        {"rotate about a zero axis",
         [](Camera& c) { c.rotate(90, 0, 0, 0); },
         {0, 0, 1},
         {0, 1, 0}},
    };
    for (const Case& k : cases) {
        Camera c;
        k.turn(c);
        SCOPED_TRACE(k.name);
        expectVec(c.getView(), k.view.x, k.view.y, k.view.z);
        expectVec(c.getUp(), k.up.x, k.up.y, k.up.z);
    }
}

TEST(Camera, OrthogonalizeViewRemovesThePartAlongUp)
{
    Camera c;
    c.setView(0, 0.5f, 2);
    c.orthogonalizeView();
    expectVec(c.getView(), 0, 0, 2);
    expectVec(c.getUp(), 0, 1, 0, 0);
}

// Chase and first-person look() need a GL context for the look-at transform.
class CameraLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gl.ok())
            GTEST_SKIP() << "no GL context: " << gl.why();
        savedTarget = g_cameraTarget;
        savedCut = g_settings.cutSceneRunning;
        savedFirst = g_settings.firstPersonMode;
        g_cameraTarget = &player;
        g_settings.cutSceneRunning = false;
        g_settings.firstPersonMode = false;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        if (!gl.ok())
            return;
        g_cameraTarget = savedTarget;
        g_settings.cutSceneRunning = savedCut;
        g_settings.firstPersonMode = savedFirst;
    }
    void modelView(float m[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, m); }

    GlTestContext gl;
    CameraTarget player{Vector3(0, 0, 0)};
    CameraTarget* savedTarget = nullptr;
    bool savedCut = false, savedFirst = false;
};

TEST_F(CameraLook, ChaseAimsAtThePlayerAndKeepsTheAim)
{
    struct Case {
        const char* name;
        Vector3 camera, player, view, up;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 10}, {0, 0, 1}, {0, 1, 0}},
        {"behind and above: up as long as side",
         {0, 30, -40},
         {0, 0, 0},
         {0, -0.6f, 0.8f},
         {0, 0.64f, 0.48f}},
        {"directly above: side and up vanish", {5, 100, 5}, {5, 0, 5}, {0, -1, 0}, {0, 0, 0}},
        {"on the player: view stays zero", {1, 2, 3}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Camera c;
        c.setPosition(k.camera.x, k.camera.y, k.camera.z);
        c.setView(7, 7, 7);
        player.position = k.player;
        glLoadIdentity();
        c.look();
        expectVec(c.getView(), k.view.x, k.view.y, k.view.z);
        expectVec(c.getUp(), k.up.x, k.up.y, k.up.z);
        expectVec(c.getPosition(), k.camera.x, k.camera.y, k.camera.z, 0);
    }
}

TEST_F(CameraLook, ChaseLookAtPutsThePlayerStraightAhead)
{
    Camera c;
    c.setPosition(0, 30, -40);
    player.position = Vector3(0, 0, 0);
    c.look();
    float m[16];
    modelView(m);
    // The player, 50 units away along the view, lands on the eye's -z axis.
    // The origin maps to the matrix's translation column.
    EXPECT_NEAR(m[12], 0, 1e-4f);
    EXPECT_NEAR(m[13], 0, 1e-4f);
    EXPECT_NEAR(m[14], -50, 1e-4f);
}

// Over, under or on the player the chase aim leaves no side (or no view):
// the look-at is still a rotation, with the player ahead, the top of the
// screen along the player's facing looking down (against it looking up),
// and from the player's own position a view along the facing.
TEST_F(CameraLook, OverUnderAndOnThePlayerTheLookAtTurnsWithTheFacing)
{
    struct Case {
        const char* name;
        Vector3 camera, player, facing;
        Vector3 forward, top; // the eye's -z and +y axes in the world
    };
    const Case cases[] = {
        {"straight above", {5, 100, 5}, {5, 0, 5}, {1, 0, 0}, {0, -1, 0}, {1, 0, 0}},
        {"a unit beside straight above", {5, 80, 6}, {5, 0, 5}, {1, 0, 0}, {0, -1, 0}, {1, 0, 0}},
        {"straight below", {0, -50, 0}, {0, 0, 0}, {0, 0, -2}, {0, 1, 0}, {0, 0, 1}},
        {"on the player", {1, 2, 3}, {1, 2, 3}, {0, 0, -1}, {0, 0, -1}, {0, 1, 0}},
        {"on the player facing up", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Camera c;
        c.setPosition(k.camera.x, k.camera.y, k.camera.z);
        player.position = k.player;
        player.facing = k.facing;
        glLoadIdentity();
        c.look();
        float m[16];
        modelView(m);
        // Rows of the rotation: side, up and back.
        const Vector3 side(m[0], m[4], m[8]), top(m[1], m[5], m[9]), back(m[2], m[6], m[10]);
        expectVec(top, k.top.x, k.top.y, k.top.z, 0.02f);
        expectVec(-back, k.forward.x, k.forward.y, k.forward.z, 0.02f);
        EXPECT_NEAR(side.length(), 1.0f, 1e-4f);
        EXPECT_NEAR(side.dot(top), 0.0f, 1e-4f);
        // The player straight ahead of the eye.
        const Vector3 d = k.player - k.camera;
        const float ahead = d.length();
        const Vector3 seen(m[0] * k.player.x + m[4] * k.player.y + m[8] * k.player.z + m[12],
                           m[1] * k.player.x + m[5] * k.player.y + m[9] * k.player.z + m[13],
                           m[2] * k.player.x + m[6] * k.player.y + m[10] * k.player.z + m[14]);
        EXPECT_NEAR(seen.z, -ahead, 1e-3f);
        EXPECT_NEAR(seen.y, 0.0f, 0.02f * ahead + 1e-3f);
    }
}

TEST_F(CameraLook, FirstPersonAndCutSceneKeepTheStoredAxes)
{
    for (int mode = 0; mode < 2; ++mode) {
        g_settings.firstPersonMode = mode == 0;
        g_settings.cutSceneRunning = mode == 1;
        SCOPED_TRACE(mode == 0 ? "first person" : "cut-scene");
        Camera c;
        c.setPosition(10, 0, 0);
        c.setView(-2, 0, 0); // looking along -x, not normalised
        c.setUp(0, 2, 0);
        player.position = Vector3(0, 0, 50);
        glLoadIdentity();
        c.look();
        expectVec(c.getView(), -2, 0, 0, 0);
        expectVec(c.getUp(), 0, 2, 0, 0);
        float m[16];
        modelView(m);
        // The eye maps to the origin, and a point ahead along -x to -z.
        // The origin, 10 units ahead along the view line, lands on the
        // eye's -z axis.
        EXPECT_NEAR(m[12], 0, 1e-4f);
        EXPECT_NEAR(m[13], 0, 1e-4f);
        EXPECT_NEAR(m[14], -10, 1e-4f);
    }
}

TEST_F(CameraLook, DoesNotResetTheMatrix)
{
    Camera c;
    g_settings.firstPersonMode = true;
    glLoadIdentity();
    glTranslatef(0, 0, -5);
    c.look(); // eye at the origin looking along +z
    float m[16];
    modelView(m);
    EXPECT_NEAR(m[14], -5, 1e-5f);
}

TEST(CameraChase, WithoutATargetUsesTheStoredAxes)
{
    CameraTarget* saved = g_cameraTarget;
    bool cut = g_settings.cutSceneRunning, first = g_settings.firstPersonMode;
    g_cameraTarget = nullptr;
    g_settings.cutSceneRunning = false;
    g_settings.firstPersonMode = false;
    GlTestContext gl;
    Camera c;
    c.setView(0, 0, 3);
    c.look();
    expectVec(c.getView(), 0, 0, 3, 0);
    g_cameraTarget = saved;
    g_settings.cutSceneRunning = cut;
    g_settings.firstPersonMode = first;
}

} // namespace
