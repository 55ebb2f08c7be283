// A bullet mark on a wall in a real GL context (Mesa's software renderer
// under Xvfb), drawn into an offscreen target with a 16-, 24- and 32-bit
// depth buffer as the frame draws it: the wall first with depth writes, then
// the decal pass. Seen head-on and pitched 15 degrees, from near and from
// across a room, the mark's dark square shows on the lit wall.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Camera.h"
#include "core/Frustum.h"
#include "core/Settings.h"
#include "effects/DecalSystem.h"
#include "effects/HitDecal.h"
#include "support/GlTestContext.h"
#include "support/GlobalsGuard.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 450; // the 3D band at 800 x 600

// A colour and depth target of its own, bound while it lives.
class DepthTarget {
public:
    explicit DepthTarget(GLenum depthFormat)
    {
        glGenFramebuffers(1, &frame);
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        glGenRenderbuffers(2, buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~DepthTarget()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, buffers);
        glDeleteFramebuffers(1, &frame);
    }
    DepthTarget(const DepthTarget&) = delete;
    DepthTarget& operator=(const DepthTarget&) = delete;

    bool complete = false;

private:
    GLuint frame = 0;
    GLuint buffers[2] = {0, 0};
};

// An opaque white picture for the mark, so the pass's colour (3, 3, 3) is
// what shows.
GLuint whiteTexture()
{
    const std::vector<unsigned char> white(8 * 8 * 4, 255);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    return name;
}

class DecalGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gl.ok())
            GTEST_SKIP() << "no GL context: " << gl.why();
        savedCamera = g_camera;
        g_settings.firstPersonMode = true;
        g_settings.cutSceneRunning = false;
    }
    void TearDown() override
    {
        if (!gl.ok())
            return;
        g_camera = savedCamera;
    }

    // Draws the wall in the plane z = 0 (facing -z, as seen from the eye) and
    // a mark of half-size 3 at the origin with the eye `distance` in front,
    // raised so that it looks down at the mark by `pitch` degrees; returns
    // the pixels of the target.
    std::vector<unsigned char> drawMark(float distance, float pitch, GLuint texture)
    {
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        g_frustum.setPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 10000.0f);

        const float a = pitch * 3.14159265f / 180.0f;
        g_camera.setPosition(0.0f, distance * std::sin(a), -distance * std::cos(a));
        g_camera.setView(0.0f, -std::sin(a), std::cos(a));
        g_camera.setUp(0.0f, std::cos(a), std::sin(a));
        glLoadIdentity();
        g_camera.look();
        glDisable(GL_TEXTURE_2D);
        glColor3ub(200, 200, 200);
        glBegin(GL_TRIANGLES);
        glVertex3f(500, -500, 0);
        glVertex3f(-500, -500, 0);
        glVertex3f(-500, 500, 0);
        glVertex3f(500, -500, 0);
        glVertex3f(-500, 500, 0);
        glVertex3f(500, 500, 0);
        glEnd();

        glEnable(GL_TEXTURE_2D);
        glLoadIdentity();
        DecalSystem decals;
        decals.textures[0].glName = texture;
        addMark(decals);
        decals.render();
        glDisable(GL_TEXTURE_2D);

        std::vector<unsigned char> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }
    // The mark a projectile leaves at the origin of the wall facing -z.
    static void addMark(DecalSystem& decals)
    {
        Vector3 c[4];
        hitDecalCorners(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f), 3.0f, c);
        decals.add(c[0], c[1], c[2], c[3], 0);
    }
    static int pixels(const std::vector<unsigned char>& rgb, int minSum, int maxSum)
    {
        int n = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            const int sum = rgb[i] + rgb[i + 1] + rgb[i + 2];
            n += sum >= minSum && sum <= maxSum;
        }
        return n;
    }

    GlTestContext gl;
    testsupport::GlobalsGuard globals; // the settings put back after TearDown
    Camera savedCamera;
};

TEST_F(DecalGl, AMarkShowsHeadOnAndPitchedWithEveryDepthSize)
{
    struct Depth {
        GLenum format;
        int bits;
    };
    const Depth depths[] = {
        {GL_DEPTH_COMPONENT16, 16}, {GL_DEPTH_COMPONENT24, 24}, {GL_DEPTH_COMPONENT32, 32}};
    const float distances[] = {40.0f, 150.0f};
    const float pitches[] = {0.0f, 15.0f};
    const GLuint texture = whiteTexture();
    for (const Depth& depth : depths) {
        DepthTarget target(depth.format);
        ASSERT_TRUE(target.complete) << depth.bits << "-bit depth";
        GLint bits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        ASSERT_EQ(bits, depth.bits);
        for (float distance : distances) {
            // The square's side on screen, in pixels (the band's focal length
            // is 225 / tan 30 degrees).
            const float side = 6.0f * 225.0f / std::tan(30.0f * 3.14159265f / 180.0f) / distance;
            for (float pitch : pitches) {
                SCOPED_TRACE(std::to_string(depth.bits) + "-bit depth, " +
                             std::to_string(distance) + " away, pitched " + std::to_string(pitch));
                const std::vector<unsigned char> rgb = drawMark(distance, pitch, texture);
                EXPECT_GT(pixels(rgb, 500, 765), kWidth * kHeight / 2) << "the lit wall";
                const int dark = pixels(rgb, 1, 30);
                EXPECT_GT(dark, 0.6f * side * side * std::cos(pitch * 3.14159265f / 180.0f))
                    << "the mark, about " << side << " pixels square";
                EXPECT_LT(dark, 1.4f * side * side);
            }
        }
    }
    glDeleteTextures(1, &texture);
}

} // namespace
