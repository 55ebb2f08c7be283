// The HUD font picture "gfx/Hud/Zone4.bmp": a 256 x 256 grid of 16 x 16
// cells, white glyphs on black, glyph = character code - 32 counted from the
// picture's top left, upright as the HUD draws them.
#include <gtest/gtest.h>

#include "images/Texture.h"
#include "support/RunFolder.h"

using namespace testsupport;

namespace {

class FontPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        font.load(runPath("gfx/Hud/Zone4.bmp").c_str());
        ASSERT_FALSE(font.pixels == nullptr) << "the font picture does not load";
        ASSERT_EQ(font.width, 256);
        ASSERT_EQ(font.height, 256);
    }

    // Brightness of the pixel at (x, y) counted from the picture's top left
    // (the BMP's rows, and so the decoded ones, start at the bottom).
    int at(int x, int y) const
    {
        const std::uint8_t* p = font.pixels + ((255 - y) * 256 + x) * 4;
        return (p[0] + p[1] + p[2]) / 3;
    }

    // Lit pixels of glyph cell g within the cell's rows [top, bottom).
    int ink(int g, int top = 0, int bottom = 16) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 16; ++x)
                if (at((g % 16) * 16 + x, (g / 16) * 16 + y) > 128)
                    ++count;
        return count;
    }

    Texture font;
};

} // namespace

TEST_F(FontPicture, PrintableCharactersHaveGlyphsAndTheSpaceIsEmpty)
{
    EXPECT_EQ(ink(0), 0) << "the space (glyph 0) must draw nothing";
    for (int c = 33; c < 127; ++c)
        EXPECT_GT(ink(c - 32), 0) << "no glyph for '" << char(c) << "'";
    // The second character set (code + 96) holds glyphs too.
    EXPECT_GT(ink('A' + 96), 0);
}

TEST_F(FontPicture, GlyphsStandUprightInTheirCells)
{
    // 'A' is glyph 33: row 2, column 1.
    EXPECT_GT(ink('A' - 32), 10);
    // An underscore sits low in its cell, a quote mark high, a T's bar at the top.
    EXPECT_GT(ink('_' - 32, 10, 16), 0);
    EXPECT_EQ(ink('_' - 32, 0, 8), 0);
    EXPECT_GT(ink('"' - 32, 0, 8), 0);
    EXPECT_EQ(ink('"' - 32, 9, 16), 0);
    EXPECT_GT(ink('T' - 32, 0, 6), ink('T' - 32, 10, 16));
}

TEST_F(FontPicture, IsWhiteOnBlackSoTheBackgroundIsTransparent)
{
    int black = 0, white = 0;
    for (int i = 0; i < 256 * 256; ++i) {
        const std::uint8_t* p = font.pixels + i * 4;
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "coloured pixel in the font";
        if (p[3] == 0)
            ++black;
        else if (p[0] > 200)
            ++white;
    }
    EXPECT_GT(black, 256 * 256 / 2);
    EXPECT_GT(white, 500);
}
