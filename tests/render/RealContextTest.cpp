// The drawing seam on a real OpenGL context (Xvfb, Mesa): with no recorder
// the calls reach GL, the read-backs answer from GL, the one upload builds a
// texture, and a frame captured at the swap of a real window holds the
// colour it was cleared to.
#include "render/FrameCapture.h"
#include "render/Render.h"
#include "render/TextureUpload.h"

#include "platform/Window.h"
#include "support/GlTestContext.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The 16 x 8 target is cleared to opaque green and read back as RGBA bytes. px[0] is the first
// pixel's red (0), px[1] its green (255), and px.size() - 3 = 509 is the green byte of the last
// pixel, 127, so both ends of the buffer were written.
TEST(RenderOnGl, CallsReachTheContextAndReadBacksComeFromIt)
{
    GlTestContext gl(16, 8);
    ASSERT_TRUE(gl.ok()) << gl.why();
    render::viewport(0, 0, 16, 8);
    render::clearColour(0.0f, 1.0f, 0.0f, 1.0f);
    render::clear(GL_COLOR_BUFFER_BIT);
    // 16 x 8 x 4 = 512 bytes; each 64-byte row is a multiple of 4, so the default pack alignment
    // adds no padding.
    std::vector<unsigned char> px(16 * 8 * 4);
    render::readPixels(0, 0, 16, 8, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[px.size() - 3], 255);

    render::enable(GL_LIGHTING);
    EXPECT_TRUE(render::isEnabled(GL_LIGHTING));
    render::disable(GL_LIGHTING);
    EXPECT_FALSE(render::isEnabled(GL_LIGHTING));

    render::matrixMode(GL_MODELVIEW);
    render::loadIdentity();
    render::pushMatrix();
    render::translate(1, 2, 3);
    render::scale(2, 2, 2);
    float m[16];
    render::getFloats(GL_MODELVIEW_MATRIX, m);
    // GL matrices are column-major and translate then scale gives T * S: m[0] takes the scale of 2
    // while m[12] and m[14] keep the translation 1 and 3, which the later scale does not touch.
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[14], 3.0f);
    render::popMatrix();
    render::getFloats(GL_MODELVIEW_MATRIX, m);
    // popMatrix brings back the identity pushed after loadIdentity, so the translation reads 0
    // again.
    EXPECT_EQ(m[12], 0.0f);

    int v[4] = {0, 0, 0, 0};
    render::getIntegers(GL_VIEWPORT, v);
    EXPECT_EQ(v[2], 16);
    EXPECT_EQ(v[3], 8);
}

TEST(RenderOnGl, TheUploadBuildsAnOddSizedRgbTextureAndKeepsTheCallersAlignment)
{
    GlTestContext gl;
    ASSERT_TRUE(gl.ok()) << gl.why();
    render::pixelStore(GL_UNPACK_ALIGNMENT, 2);
    // 3 x 2 RGB: 9-byte rows, which a 4-byte alignment would misread.
    std::vector<unsigned char> pixels(3 * 2 * 3, 200);
    // Laid out as in the recorder tests: image {components, width, height, format, pixels},
    // sampling {min filter, mag filter, wrap}; true also uploads level 0 before the mipmaps.
    const unsigned name = render::createTexture({3, 3, 2, GL_RGB, pixels.data()},
                                                {GL_LINEAR, GL_LINEAR, GL_CLAMP}, true);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int bound = 0, alignment = 0, minFilter = 0, wrap = 0;
    render::getIntegers(GL_TEXTURE_BINDING_2D, &bound);
    render::getIntegers(GL_UNPACK_ALIGNMENT, &alignment);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    // createTexture leaves the new texture bound, so the binding query returns its name.
    EXPECT_EQ(static_cast<unsigned>(bound), name);
    EXPECT_EQ(alignment, 2);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(wrap, GL_CLAMP);
    render::deleteTexture(name);
    // Deleting the texture frees its name in the context.
    EXPECT_FALSE(glIsTexture(name));
}

// Filled in by captureProc while createWindow runs, and read by the test only after createWindow
// returns.
platform::DeviceContext* g_dc = nullptr;
platform::GlContext* g_context = nullptr;

// As the game's window procedure: the surface format and the context are
// made while the window is created.
long captureProc(platform::Window* window, const platform::Message& message)
{
    if (message.type == platform::MessageType::Create) {
        g_dc = platform::getDC(window);
        platform::setPixelFormat(g_dc, platform::PixelFormat{});
        g_context = platform::createGLContext(g_dc);
        platform::makeCurrent(g_dc, g_context);
    }
    return 0;
}

TEST(RenderOnGl, ACapturedFrameHoldsTheClearedColour)
{
    ASSERT_TRUE(platform::startWindowing()) << SDL_GetError();
    platform::WindowSpec spec;
    spec.title = "capture";
    spec.clientWidth = 50; // 150-byte RGB rows: byte packing matters
    spec.clientHeight = 30;
    platform::Window* window = platform::createWindow(spec, captureProc);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    platform::showWindow(window);
    platform::DeviceContext* dc = g_dc;
    platform::GlContext* context = g_context;
    ASSERT_NE(context, nullptr) << SDL_GetError();
    ASSERT_TRUE(platform::hasCurrentContext());
    GlTestContext::pinDriver();

    render::pixelStore(GL_PACK_ALIGNMENT, 8);
    // glClear is not clipped by the viewport, so every pixel of the 50 x 30 window takes the
    // colour, and the frame must match the client size rather than 10 x 10.
    render::viewport(0, 0, 10, 10); // the capture reads the whole window
    render::clearColour(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1.0f);
    render::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    render::CapturedFrame frame;
    int captures = 0;
    render::captureNextFrame([&](const render::CapturedFrame& f) {
        frame = f;
        ++captures;
    });
    render::swapBuffers(dc);
    EXPECT_EQ(captures, 1);
    int alignment = 0;
    render::getIntegers(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8);

    int w = 0, h = 0;
    platform::clientSize(window, w, h);
    EXPECT_EQ(frame.width, w);
    EXPECT_EQ(frame.height, h);
    // 50 x 30 x 3 = 4500 bytes: rows of 150 bytes with no padding, although 150 is not a multiple
    // of 8.
    ASSERT_EQ(frame.rgb.size(), static_cast<size_t>(w) * h * 3);
    int off = 0;
    for (size_t i = 0; i < frame.rgb.size(); i += 3) {
        // A pixel counts as off if any of its channels is more than 1 away from the cleared value.
        off += std::abs(frame.rgb[i] - 64) > 1 || std::abs(frame.rgb[i + 1] - 128) > 1 ||
               std::abs(frame.rgb[i + 2] - 192) > 1;
    }
    EXPECT_EQ(off, 0) << "pixels not of the cleared colour";

    // The context is released before it is deleted, and it is deleted before the window it draws
    // to is destroyed.
    platform::makeCurrent(nullptr, nullptr);
    platform::deleteGLContext(context);
    platform::destroyWindow(window);
}

} // namespace
