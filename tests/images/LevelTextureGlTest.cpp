// The level texture upload in a real GL context (Xvfb, Mesa software): the
// texels of level 0 arrive as red-green-blue with the BMP's bottom row as
// row 0, the filters follow the minifying filter, odd widths upload without
// skew, and a refused file leaves the bound texture untouched.
#include "images/LevelTexture.h"

#include "BmpWriter.h"
#include "support/GlTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Rows top to bottom; every pixel distinct.
Bytes picture(int w, int h)
{
    Bytes rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb.push_back(std::uint8_t(40 * x + 10));
            rgb.push_back(std::uint8_t(60 * y + 5));
            rgb.push_back(std::uint8_t(200 - 10 * x - 20 * y));
        }
    return rgb;
}

class LevelTextureGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gl.ok())
            GTEST_SKIP() << "no GL context: " << gl.why();
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    void TearDown() override
    {
        if (name)
            glDeleteTextures(1, &name);
    }

    // Level 0 of the bound texture as tight RGB rows.
    Bytes levelZero(int w, int h)
    {
        Bytes out(std::size_t(w) * h * 3 + 16, 0xEE);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, out.data());
        out.resize(std::size_t(w) * h * 3);
        return out;
    }

    GlTestContext gl;
    GLuint name = 0;
};

TEST_F(LevelTextureGl, UploadsTexelsAndSetsFiltersAndWrap)
{
    const int w = 4, h = 2;
    Bytes rgb = picture(w, h);
    ASSERT_TRUE(content::writeBmp24("upload_gl.bmp", w, h, rgb));
    ASSERT_TRUE(loadTextureBmp("upload_gl.bmp", GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT));

    GLint tw = 0, th = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    EXPECT_EQ(tw, w);
    EXPECT_EQ(th, h);
    // The mipmap chain goes down to 1 x 1.
    GLint last = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &last);
    EXPECT_EQ(last, 1);

    Bytes texels = levelZero(w, h);
    // Texture row 0 is the picture's bottom row, in red-green-blue.
    for (int row = 0; row < h; ++row)
        for (int i = 0; i < w * 3; ++i)
            EXPECT_EQ(texels[row * w * 3 + i], rgb[(h - 1 - row) * w * 3 + i]) << row << "," << i;

    GLint minF = 0, magF = 0, wrapS = 0, wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minF);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magF);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(minF, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(magF, GL_LINEAR);
    EXPECT_EQ(wrapS, GL_REPEAT);
    EXPECT_EQ(wrapT, GL_REPEAT);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(LevelTextureGl, MagnifyingFilterFollowsTheMinifyingFilter)
{
    struct Case {
        GLint minFilter, magFilter;
    };
    const Case cases[] = {
        {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {GL_NEAREST, GL_NEAREST},
        {GL_LINEAR, GL_LINEAR},
    };
    ASSERT_TRUE(content::writeBmp24("filters_gl.bmp", 4, 4, picture(4, 4)));
    for (const Case& c : cases) {
        ASSERT_TRUE(loadTextureBmp("filters_gl.bmp", c.minFilter, GL_CLAMP));
        GLint minF = 0, magF = 0, wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minF);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magF);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(minF, c.minFilter);
        EXPECT_EQ(magF, c.magFilter) << "min filter " << c.minFilter;
        EXPECT_EQ(wrap, GL_CLAMP);
    }
}

TEST_F(LevelTextureGl, OddWidthUploadsUnskewedAndKeepsTheCallersAlignment)
{
    // 5 x 3: rows of 15 bytes, which 4-byte unpacking would read skewed and
    // past the end of the buffer.
    const int w = 5, h = 3;
    Bytes rgb = picture(w, h);
    ASSERT_TRUE(content::writeBmp24("odd_gl.bmp", w, h, rgb));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    ASSERT_TRUE(loadTextureBmp("odd_gl.bmp", GL_NEAREST, GL_REPEAT));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8);

    // The mipmap builder scales 5 x 3 to a power of two; a picture that is
    // one colour per column survives the scaling column by column only if
    // the rows were unpacked at their real width.
    GLint tw = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    ASSERT_GT(tw, 0);
    Bytes solid(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            solid[(y * w + x) * 3 + 0] = 250;
            solid[(y * w + x) * 3 + 1] = 20;
            solid[(y * w + x) * 3 + 2] = 90;
        }
    ASSERT_TRUE(content::writeBmp24("odd_solid_gl.bmp", w, h, solid));
    ASSERT_TRUE(loadTextureBmp("odd_solid_gl.bmp", GL_NEAREST, GL_REPEAT));
    GLint sw = 0, sh = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &sw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &sh);
    Bytes texels = levelZero(sw, sh);
    for (std::size_t i = 0; i < texels.size(); i += 3) {
        ASSERT_NEAR(texels[i + 0], 250, 1) << i;
        ASSERT_NEAR(texels[i + 1], 20, 1) << i;
        ASSERT_NEAR(texels[i + 2], 90, 1) << i;
    }
}

TEST_F(LevelTextureGl, RefusedFileLeavesTheTextureUntouched)
{
    Bytes bmp = content::makeSolidBmp24(4, 4, 1, 2, 3);
    bmp[28] = 8; // 8 bits per pixel
    ASSERT_TRUE(content::writeFileBytes("eight_gl.bmp", bmp));
    GLint before = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &before);
    EXPECT_FALSE(loadTextureBmp("eight_gl.bmp", GL_LINEAR, GL_REPEAT));
    GLint tw = -1, minF = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minF);
    EXPECT_EQ(tw, 0);
    EXPECT_EQ(minF, before);
}

} // namespace
