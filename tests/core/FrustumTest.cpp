// Frustum corners from the perspective, world corners and planes from the
// camera, and the sphere test on the plane boundaries.
#include "core/Frustum.h"

#include "core/Camera.h"
#include "core/CameraTarget.h"
#include "core/Settings.h"
#include "support/GlTestContext.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

void expectCorner(const float c[4], float x, float y, float z)
{
    EXPECT_NEAR(c[0], x, 1e-4f);
    EXPECT_NEAR(c[1], y, 1e-4f);
    EXPECT_NEAR(c[2], z, 1e-4f);
}

Camera cameraAt(Vector3 pos, Vector3 view, Vector3 up)
{
    Camera c;
    c.setPosition(pos.x, pos.y, pos.z);
    c.setView(view.x, view.y, view.z);
    c.setUp(up.x, up.y, up.z);
    return c;
}

TEST(Frustum, ConstructorKeepsTheThirtyDegreeCorners)
{
    Frustum f;
    const float t = 0.26794919f; // tan 15 degrees
    expectCorner(f.eyeCorners[0], -t, t, -1);
    expectCorner(f.eyeCorners[7], 10 * t, -10 * t, -10);
    EXPECT_EQ(f.eyeCorners[3][3], 1.0f);
}

TEST(Frustum, NinetyDegreeCornerTable)
{
    Frustum f;
    f.setPerspective(90, 2, 1, 100);
    const float want[8][3] = {
        {-2, 1, -1},       {-2, -1, -1},       {2, 1, -1},       {2, -1, -1},
        {-200, 100, -100}, {-200, -100, -100}, {200, 100, -100}, {200, -100, -100},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        expectCorner(f.eyeCorners[i], want[i][0], want[i][1], want[i][2]);
        EXPECT_EQ(f.eyeCorners[i][3], 1.0f);
    }
    f.setPerspective(90, 1, 1, 100);
    expectCorner(f.eyeCorners[0], -1, 1, -1);
    expectCorner(f.eyeCorners[7], 100, -100, -100);
}

TEST(Frustum, PlanesOfACameraLookingDownMinusZ)
{
    Frustum f;
    f.setPerspective(90, 1, 1, 100);
    f.update(cameraAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0}));
    // World corners equal eye corners for this camera.
    expectCorner(f.worldCorners[0], -1, 1, -1);
    expectCorner(f.worldCorners[7], 100, -100, -100);
    const float s = 0.70710678f;
    struct Plane {
        int slot;
        float a, b, c, d;
    };
    const Plane want[] = {
        {Frustum::NEAR_PLANE, 0, 0, -1, -1}, {Frustum::FAR_PLANE, 0, 0, 1, 100},
        {Frustum::LEFT_PLANE, s, 0, -s, 0},  {Frustum::RIGHT_PLANE, -s, 0, -s, 0},
        {Frustum::TOP_PLANE, 0, -s, -s, 0},  {Frustum::BOTTOM_PLANE, 0, s, -s, 0},
    };
    for (const Plane& p : want) {
        SCOPED_TRACE(p.slot);
        EXPECT_NEAR(f.planes[p.slot][0], p.a, 1e-5f);
        EXPECT_NEAR(f.planes[p.slot][1], p.b, 1e-5f);
        EXPECT_NEAR(f.planes[p.slot][2], p.c, 1e-5f);
        EXPECT_NEAR(f.planes[p.slot][3], p.d, 1e-4f);
    }
    EXPECT_FLOAT_EQ(Frustum::planeDistance(Vector3(0, 0, -2), f.planes[Frustum::NEAR_PLANE]), 1.0f);
}

TEST(Frustum, SphereTestOnTheBoundaries)
{
    Frustum f;
    f.setPerspective(90, 1, 1, 100);
    f.update(cameraAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0}));
    struct Case {
        const char* name;
        Vector3 centre;
        float radius;
        bool inside;
    };
    const Case cases[] = {
        {"centre of the volume", {0, 0, -50}, 1, true},
        {"radius 0 on the near plane", {0, 0, -1}, 0, false},
        {"radius 0.001 on the near plane", {0, 0, -1}, 0.001f, true},
        {"just inside the near plane", {0, 0, -1.01f}, 0, true},
        {"behind, radius larger than its distance", {0, 0, 2}, 3.5f, true},
        {"behind, radius smaller than its distance", {0, 0, 2}, 2.5f, false},
        {"beyond the far plane", {0, 0, -102}, 1, false},
        {"reaching back over the far plane", {0, 0, -102}, 3, true},
        {"left of the left plane", {-60, 0, -50}, 5, false},
        {"right of the right plane", {60, 0, -50}, 5, false},
        {"above the top plane", {0, 60, -50}, 5, false},
        {"below the bottom plane", {0, -60, -50}, 5, false},
        {"straddling the right plane", {52, 0, -50}, 5, true},
        // Outside near a corner, but not wholly behind any one plane.
        {"conservative at a corner", {53, 53, -50}, 3, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.containsSphere(c.centre, c.radius), c.inside) << c.name;
        EXPECT_EQ(f.containsSphere(c.centre.x, c.centre.y, c.centre.z, c.radius), c.inside)
            << c.name;
    }
}

TEST(Frustum, FollowsAMovedAndTurnedCamera)
{
    Frustum f;
    f.setPerspective(60, 800.0f / 450.0f, 1, 5000);
    // Standing at (100, 10, 0) looking along +x.
    f.update(cameraAt({100, 10, 0}, {1, 0, 0}, {0, 1, 0}));
    EXPECT_NEAR(f.planes[Frustum::NEAR_PLANE][0], 1, 1e-5f);
    EXPECT_TRUE(f.containsSphere(400, 10, 0, 1));
    EXPECT_FALSE(f.containsSphere(-200, 10, 0, 1));  // behind
    EXPECT_FALSE(f.containsSphere(400, 10, 600, 1)); // far off to the side
    // The planes stay until the next update, whatever the perspective does.
    f.setPerspective(10, 1, 1, 10);
    EXPECT_TRUE(f.containsSphere(400, 10, 0, 1));
}

TEST(Frustum, PlaneFromPointsAndTransformPoint)
{
    const float p0[4] = {0, 0, 0, 1}, p1[4] = {1, 0, 0, 1}, p2[4] = {0, 2, 0, 1};
    float plane[4];
    Frustum::planeFromPoints(p0, p1, p2, plane);
    // (p2 - p0) x (p1 - p0) = (0, 2, 0) x (1, 0, 0) = (0, 0, -2), normalised.
    EXPECT_FLOAT_EQ(plane[0], 0);
    EXPECT_FLOAT_EQ(plane[1], 0);
    EXPECT_FLOAT_EQ(plane[2], -1);
    EXPECT_FLOAT_EQ(plane[3], 0);
    const float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    const float p[4] = {1, 2, 3, 1};
    float out[3];
    Frustum::transformPoint(p, m, out);
    EXPECT_FLOAT_EQ(out[0], 5 - 2);
    EXPECT_FLOAT_EQ(out[1], 6 + 1);
    EXPECT_FLOAT_EQ(out[2], 7 + 3);
}

TEST(Frustum, SetPerspectiveLoadsTheProjectionAndSelectsModelView)
{
    GlTestContext gl;
    if (!gl.ok())
        GTEST_SKIP() << "no GL context: " << gl.why();
    glMatrixMode(GL_PROJECTION);
    glTranslatef(5, 5, 5); // replaced, not multiplied
    Frustum f;
    f.setPerspective(90, 2, 1, 100);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    float m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(m[0], 0.5f, 1e-5f); // 2n / (r - l) with r = 2
    EXPECT_NEAR(m[5], 1.0f, 1e-5f); // 2n / (t - b) with t = 1
    EXPECT_NEAR(m[8], 0.0f, 1e-5f);
    EXPECT_NEAR(m[10], -101.0f / 99.0f, 1e-5f);
    EXPECT_NEAR(m[11], -1.0f, 1e-6f);
    EXPECT_NEAR(m[14], -200.0f / 99.0f, 1e-5f);
    EXPECT_NEAR(m[12], 0.0f, 1e-6f);
}

// The chase camera above and behind the player looks down at it with an up
// vector shorter than 1 (its length is the cosine of the pitch). Every point
// that GL's own projection of that view puts on the screen must pass the
// sphere test, at every pitch from the respawn offset to straight down.
TEST(Frustum, NothingOnScreenIsCulledInTheChaseViewAtAnyPitch)
{
    GlTestContext gl;
    if (!gl.ok())
        GTEST_SKIP() << "no GL context: " << gl.why();
    const Settings saved = g_settings;
    g_settings.cutSceneRunning = false;
    g_settings.firstPersonMode = false;
    CameraTarget player;
    player.position = Vector3(300, 40, -200);
    g_cameraTarget = &player;

    struct Offset {
        float back, above, yawDegrees;
    };
    const Offset offsets[] = {
        {120, 80, 0},                                                   // the respawn offset
        {120, 80, 135}, {120, 200, 60}, {80, 400, 200}, {30, 600, 300}, // nearly straight down
        {0, 80, 0},     {1, 76, 180}, // over the player's head, as a wall behind it leaves the camera
    };
    for (const Offset& o : offsets) {
        const std::string where = "behind " + std::to_string(o.back) + ", above " +
                                  std::to_string(o.above) + ", yaw " + std::to_string(o.yawDegrees);
        SCOPED_TRACE(where);
        const float yaw = o.yawDegrees * 3.14159265f / 180.0f;
        Camera camera;
        camera.setPosition(player.position.x - o.back * std::sin(yaw), player.position.y + o.above,
                           player.position.z - o.back * std::cos(yaw));
        Frustum f;
        f.setPerspective(60, 800.0f / 450.0f, 1, 10000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera.look();
        f.update(camera);
        ASSERT_LT(camera.getUp().length(), 0.9f)
            << "the chase view's up vector is not of unit length";

        float mv[16], pr[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, mv);
        glGetFloatv(GL_PROJECTION_MATRIX, pr);
        int onScreen = 0, culled = 0;
        // A grid of points 2000 units wide around the player.
        for (int i = -10; i <= 10; ++i) {
            for (int j = -10; j <= 10; ++j) {
                for (int k = -10; k <= 10; ++k) {
                    const float p[4] = {player.position.x + 100.0f * i,
                                        player.position.y + 100.0f * j,
                                        player.position.z + 100.0f * k, 1};
                    float eye[4], clip[4];
                    for (int r = 0; r < 4; ++r)
                        eye[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r];
                    for (int r = 0; r < 4; ++r)
                        clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] +
                                  pr[12 + r] * eye[3];
                    // Inside the clip volume with a small margin, so rounding
                    // at the edges decides nothing.
                    const float w = clip[3] * 0.999f;
                    if (clip[3] <= 0 || std::fabs(clip[0]) >= w || std::fabs(clip[1]) >= w ||
                        std::fabs(clip[2]) >= w)
                        continue;
                    ++onScreen;
                    if (!f.containsSphere(p[0], p[1], p[2], 0))
                        ++culled;
                }
            }
        }
        EXPECT_GT(onScreen, 500);
        EXPECT_EQ(culled, 0) << "of " << onScreen << " points on screen";
    }
    g_cameraTarget = nullptr;
    g_settings = saved;
}

} // namespace
