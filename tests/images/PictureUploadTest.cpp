// The owners' texture upload on a real GL context: the level-0 size and
// format follow the picture's own layout, and the parameters are set.
#include "models/ModelTestHelpers.h"

#include "images/PictureUpload.h"
#include "images/Texture.h"
#include "support/GlTestContext.h"

#include "BmpWriter.h"
#include "PcxWriter.h"
#include "TgaWriter.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

using modeltest::writeFile;

namespace {

// Holds what GL reports for the bound texture: the level-0 width and height, the bit sizes of its
// red, alpha and luminance components, and its filter and wrap parameters. Every field starts at
// 0, so a query that writes nothing reads as 0.
struct Uploaded {
    GLint width = 0, height = 0, red = 0, alpha = 0, luminance = 0;
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
};

// Binds the texture's glName to GL_TEXTURE_2D and leaves it bound, then reads level 0 and the
// texture parameters into one Uploaded.
Uploaded inspect(const Texture& t)
{
    Uploaded u;
    glBindTexture(GL_TEXTURE_2D, t.glName);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &u.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &u.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &u.red);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &u.alpha);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_LUMINANCE_SIZE, &u.luminance);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &u.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &u.magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &u.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &u.wrapT);
    return u;
}

// The texel at (x, y) of level 0, as RGBA.
std::vector<std::uint8_t> texel(const Texture& t, int x, int y, int width)
{
    // Reads the whole of level 0 back, because glGetTexImage has no sub-rectangle. The buffer of
    // width x 1024 RGBA texels fits every level of that width up to 1024 rows high. For texel(t,
    // 255, 127, 256), the offset is (127 * 256 + 255) * 4 = 131068, the last texel of a 256 x 128
    // level.
    std::vector<std::uint8_t> all(static_cast<std::size_t>(width) * 1024 * 4);
    glBindTexture(GL_TEXTURE_2D, t.glName);
    // Pack alignment 1 keeps each row at exactly width * 4 bytes, so the offset arithmetic below
    // needs no row padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    const std::uint8_t* p = all.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p, p + 4};
}

// Each test gets its own GL context as a member of the fixture. SetUp stops the test before any GL
// call when the context could not be made.
class TextureUpload : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()) << gl.why(); }
    GlTestContext gl;
};

// A positive alpha size shows the 24-bit BMP went up with an alpha channel. Texel (7, 3) is the
// last one in the 8 x 4 picture, so the check covers the end of the data.
TEST_F(TextureUpload, BmpGoesUpAsRgbaWithMipmapFilteringAndRepeat)
{
    writeFile("up.bmp", content::makeSolidBmp24(8, 4, 30, 60, 90));
    Texture t;
    t.load("up.bmp");
    uploadTexture(t);
    ASSERT_NE(0u, t.glName);
    EXPECT_NE(nullptr, t.pixels) << "the owner keeps its pixels";
    const Uploaded u = inspect(t);
    EXPECT_EQ(8, u.width);
    EXPECT_EQ(4, u.height);
    EXPECT_GT(u.alpha, 0);
    EXPECT_EQ(GL_LINEAR_MIPMAP_NEAREST, u.minFilter);
    EXPECT_EQ(GL_LINEAR, u.magFilter);
    EXPECT_EQ(GL_REPEAT, u.wrapS);
    EXPECT_EQ(GL_REPEAT, u.wrapT);
    EXPECT_EQ((std::vector<std::uint8_t>{30, 60, 90, 255}), texel(t, 7, 3, 8));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

// The 320 x 200 picture goes up at its power-of-two size, 256 x 128. Every index is 0, so the last
// texel (255, 127) carries palette entry 0.
TEST_F(TextureUpload, PcxGoesUpAtItsPowerOfTwoSize)
{
    std::vector<std::uint8_t> indices(320 * 200, 0);
    writeFile("up.pcx", content::makePcx(320, 200, indices, {10, 200, 30}));
    Texture t;
    t.load("up.pcx");
    uploadTexture(t);
    const Uploaded u = inspect(t);
    EXPECT_EQ(256, u.width);
    EXPECT_EQ(128, u.height);
    EXPECT_EQ((std::vector<std::uint8_t>{10, 200, 30, 255}), texel(t, 255, 127, 256));
}

// An alpha size of 0 shows the 24-bit picture was stored without alpha. The grey picture is
// checked by a positive luminance size, and its value comes back in the red component.
TEST_F(TextureUpload, TgaGoesUpAsRgbOrGreyWithUnalignedRows)
{
    // 2 x 2 RGB: rows of 6 bytes, which 4-byte row alignment would misread.
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16};
    writeFile("up.tga", content::makeTgaTrueColour(2, 2, 24, rgb));
    Texture colour;
    colour.load("up.tga");
    uploadTexture(colour);
    Uploaded u = inspect(colour);
    EXPECT_EQ(2, u.width);
    EXPECT_EQ(2, u.height);
    EXPECT_EQ(0, u.alpha);
    // File row 1 is the picture's top row.
    EXPECT_EQ((std::vector<std::uint8_t>{4, 5, 6, 255}), texel(colour, 1, 1, 2));
    EXPECT_EQ((std::vector<std::uint8_t>{14, 15, 16, 255}), texel(colour, 1, 0, 2));

    writeFile("up_grey.tga", content::makeTgaGrey(2, 2, {50, 60, 70, 80}));
    Texture grey;
    grey.load("up_grey.tga");
    uploadTexture(grey);
    u = inspect(grey);
    EXPECT_EQ(2, u.width);
    EXPECT_GT(u.luminance, 0);
    EXPECT_EQ(60, texel(grey, 1, 1, 2)[0]);
    EXPECT_EQ(80, texel(grey, 1, 0, 2)[0]);

    // 4 is GL's initial unpack alignment. Rows of 6 and 2 bytes need an alignment of 1 during the
    // upload, and the upload must set it back afterwards.
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(4, alignment) << "the upload restores the unpack alignment";
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

// Loading a file that does not exist leaves no pixels, and uploadTexture then creates no GL name.
TEST_F(TextureUpload, APictureWithoutPixelsIsNotUploaded)
{
    Texture t;
    t.load("missing.bmp");
    uploadTexture(t);
    EXPECT_EQ(0u, t.glName);
}

TEST_F(TextureUpload, ReleaseDeletesTheTexture)
{
    writeFile("gone.bmp", content::makeSolidBmp24(4, 4, 1, 1, 1));
    Texture t;
    t.load("gone.bmp");
    uploadTexture(t);
    // The name is kept here because release sets glName to 0. glIsTexture on the old name then
    // shows that the GL object was deleted.
    const GLuint name = t.glName;
    ASSERT_TRUE(glIsTexture(name));
    t.release();
    EXPECT_EQ(0u, t.glName);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(nullptr, t.pixels);
}

} // namespace
