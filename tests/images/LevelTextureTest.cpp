// The level texture reader: what it accepts, the byte layout it hands out and
// every header it refuses (bad type, wrong depth, truncated pixels and the
// headers that would make it read or allocate outside the file).
#include "images/LevelTexture.h"

#include "BmpWriter.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using content::BmpLayout;

// An RGB picture whose every pixel is distinct: (x, y, x ^ y), rows top down.
Bytes gradient(int w, int h)
{
    // Pixel (x, y) is (3x + 1, 5y + 2, (x XOR y) + 7); for (2, 1) that is (7, 7, 10).
    Bytes rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb.push_back(std::uint8_t(x * 3 + 1));
            rgb.push_back(std::uint8_t(y * 5 + 2));
            rgb.push_back(std::uint8_t((x ^ y) + 7));
        }
    return rgb;
}

// pixels owns the array readBmp24 returns; w and h start at -1 before the read.
struct Loaded {
    std::unique_ptr<unsigned char[]> pixels;
    int w = -1, h = -1;
};

Loaded readFile(const std::string& path, const Bytes& bytes)
{
    // EXPECT rather than ASSERT, because gtest's ASSERT needs a function returning void; a failed
    // write then shows up as a failed read as well.
    EXPECT_TRUE(content::writeFileBytes(path, bytes));
    Loaded l;
    l.pixels.reset(readBmp24(path.c_str(), &l.w, &l.h));
    return l;
}

TEST(ReadBmp24, SixtyFourSquareWithAndWithoutImageSize)
{
    // Rows of 64 x 3 = 192 bytes need no padding; noSize differs only in its image size of 0.
    Bytes withSize = content::makeSolidBmp24(64, 64, 10, 20, 30);
    Bytes noSize = withSize;
    content::patchLe32(noSize, BmpLayout::kImageSize, 0);
    for (const Bytes* file : {&withSize, &noSize}) {
        Loaded l = readFile("square.bmp", *file);
        ASSERT_TRUE(l.pixels);
        EXPECT_EQ(l.w, 64);
        EXPECT_EQ(l.h, 64);
        // Blue, green, red as stored, for all 12288 bytes.
        for (int i = 0; i < 64 * 64; ++i) {
            // The picture was made as red 10, green 20, blue 30, so 30 comes first in each stored
            // pixel.
            ASSERT_EQ(l.pixels[i * 3 + 0], 30) << i;
            ASSERT_EQ(l.pixels[i * 3 + 1], 20) << i;
            ASSERT_EQ(l.pixels[i * 3 + 2], 10) << i;
        }
    }
}

TEST(ReadBmp24, BottomRowComesFirstAndSwapGivesRgb)
{
    const int w = 4, h = 3;
    Bytes rgb = gradient(w, h);
    Loaded l = readFile("gradient.bmp", content::makeBmp24(w, h, rgb));
    ASSERT_TRUE(l.pixels);
    // The reader hands out blue first. After the swap, buffer row r must equal picture row h - 1 -
    // r.
    swapRedBlue(l.pixels.get(), w, h);
    for (int row = 0; row < h; ++row) // buffer row 0 = picture's bottom row
        for (int x = 0; x < w * 3; ++x)
            ASSERT_EQ(l.pixels[row * w * 3 + x], rgb[(h - 1 - row) * w * 3 + x]) << row << "," << x;
}

TEST(ReadBmp24, PaddedRowsOfOddWidthsAreClosedUp)
{
    // Widths 1, 2, 3 and 5 need 3, 2, 1 and 1 padding bytes a row; the
    // buffer must come out as rows of exactly 3 x width bytes either way.
    for (int w : {1, 2, 3, 5}) {
        const int h = 3;
        Bytes rgb = gradient(w, h);
        Bytes file = content::makeBmp24(w, h, rgb);
        Bytes noSize = file;
        // The same file with image size 0 must give the same tight rows.
        content::patchLe32(noSize, BmpLayout::kImageSize, 0);
        for (const Bytes* f : {&file, &noSize}) {
            Loaded l = readFile("odd.bmp", *f);
            ASSERT_TRUE(l.pixels) << w;
            swapRedBlue(l.pixels.get(), w, h);
            for (int row = 0; row < h; ++row)
                for (int x = 0; x < w * 3; ++x)
                    ASSERT_EQ(l.pixels[row * w * 3 + x], rgb[(h - 1 - row) * w * 3 + x])
                        << "width " << w << " row " << row;
        }
    }
}

TEST(ReadBmp24, FileNamedWithOtherLetterCaseIsFound)
{
    Loaded l = readFile("MixedCase.bmp", content::makeSolidBmp24(4, 4, 1, 2, 3));
    int w = 0, h = 0;
    // Both the name and the extension differ in letter case from the file that was written.
    std::unique_ptr<unsigned char[]> p(readBmp24("mixedcase.BMP", &w, &h));
    EXPECT_TRUE(p);
    EXPECT_EQ(w, 4);
}

TEST(ReadBmp24, MissingFileGivesNull)
{
    int w = 0, h = 0;
    EXPECT_EQ(readBmp24("no-such-texture.bmp", &w, &h), nullptr);
}

// One refused file: how it is damaged from a good 8 x 8 picture.
struct Refusal {
    // damage edits a copy of the good file; why is compared with what levelTextureRefusal returns
    // for that damaged file.
    const char* name;
    void (*damage)(Bytes&);
    const char* why; // what levelTextureRefusal says of it
};

// Low byte first, as the BMP header fields are little-endian.
void setLe16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

// Each entry damages the 8 x 8 solid file, whose 24-byte rows need no padding, giving the 192
// pixel bytes the messages cite. Cut to 30 bytes, the file still holds the pixel offset 54, which
// lies past its end. Negative sides print signed, while offsets and sizes print unsigned:
// 0xFFFFFFF0 appears as 4294967280, and an image size of 0xFFFFFFFF is reported as the pixel data
// length.
const Refusal kRefusals[] = {
    {"not BM",
     [](Bytes& b) {
         // Both signature bytes are exchanged, so the length and every other field stay as they
         // were.
         b[0] = 'M';
         b[1] = 'B';
     },
     "not a BMP picture"},
    {"shorter than the file header", [](Bytes& b) { b.resize(10); },
     "shorter than a BMP file header"},
    {"8 bits per pixel", [](Bytes& b) { setLe16(b, BmpLayout::kBitCount, 8); },
     "a BMP of 8 bits a pixel (only 24-bit BMPs are read)"},
    {"32 bits per pixel", [](Bytes& b) { setLe16(b, BmpLayout::kBitCount, 32); },
     "a BMP of 32 bits a pixel (only 24-bit BMPs are read)"},
    {"truncated pixels", [](Bytes& b) { b.resize(b.size() - 1); },
     "pixel data of 192 bytes runs past the end of the file"},
    {"truncated pixels, no image size",
     [](Bytes& b) {
         // With image size 0, the 8 x 8 x 3 = 192 bytes still reach past the end once five bytes
         // are cut off.
         content::patchLe32(b, BmpLayout::kImageSize, 0);
         b.resize(b.size() - 5);
     },
     "pixel data of 192 bytes runs past the end of the file"},
    {"truncated info header", [](Bytes& b) { b.resize(30); },
     "pixel offset 54 beyond the end of the file"},
    {"pixel offset inside the headers",
     [](Bytes& b) { content::patchLe32(b, BmpLayout::kPixelOffset, 20); },
     "pixel offset 20 inside the headers"},
    {"pixel offset below the file header",
     [](Bytes& b) { content::patchLe32(b, BmpLayout::kPixelOffset, 4); },
     "pixel offset 4 inside the headers"},
    {"pixel offset 53", [](Bytes& b) { content::patchLe32(b, BmpLayout::kPixelOffset, 53); },
     "pixel offset 53 inside the headers"},
    {"pixel offset past the file",
     [](Bytes& b) { content::patchLe32(b, BmpLayout::kPixelOffset, 100000); },
     "pixel offset 100000 beyond the end of the file"},
    {"pixel offset near 4 GB",
     [](Bytes& b) { content::patchLe32(b, BmpLayout::kPixelOffset, 0xFFFFFFF0u); },
     "pixel offset 4294967280 beyond the end of the file"},
    {"width 0", [](Bytes& b) { content::patchLe32(b, BmpLayout::kWidth, 0); },
     "a BMP of 0 x 8 pixels (sides of 1 to 16384 are read)"},
    {"height 0", [](Bytes& b) { content::patchLe32(b, BmpLayout::kHeight, 0); },
     "a BMP of 8 x 0 pixels (sides of 1 to 16384 are read)"},
    {"negative width",
     [](Bytes& b) { content::patchLe32(b, BmpLayout::kWidth, std::uint32_t(-8)); },
     "a BMP of -8 x 8 pixels (sides of 1 to 16384 are read)"},
    {"negative height (top-down)",
     [](Bytes& b) { content::patchLe32(b, BmpLayout::kHeight, std::uint32_t(-8)); },
     "a BMP of 8 x -8 pixels (sides of 1 to 16384 are read)"},
    {"width above 16384", [](Bytes& b) { content::patchLe32(b, BmpLayout::kWidth, 16385); },
     "a BMP of 16385 x 8 pixels (sides of 1 to 16384 are read)"},
    {"height above 16384", [](Bytes& b) { content::patchLe32(b, BmpLayout::kHeight, 16385); },
     "a BMP of 8 x 16385 pixels (sides of 1 to 16384 are read)"},
    {"width x height x 3 past 32 bits",
     [](Bytes& b) {
         // 2^30 for each side, whose product times 3 does not fit in 32 bits; the expected message
         // shows the side range turns it down.
         content::patchLe32(b, BmpLayout::kWidth, 0x40000000u);
         content::patchLe32(b, BmpLayout::kHeight, 0x40000000u);
     },
     "a BMP of 1073741824 x 1073741824 pixels (sides of 1 to 16384 are read)"},
    {"image size smaller than the pixels",
     [](Bytes& b) { content::patchLe32(b, BmpLayout::kImageSize, 8 * 8 * 3 - 1); },
     "image size 191 below the 192 bytes of its pixels"},
    {"image size larger than the file",
     [](Bytes& b) { content::patchLe32(b, BmpLayout::kImageSize, 0xFFFFFFFFu); },
     "pixel data of 4294967295 bytes runs past the end of the file"},
};

TEST(ReadBmp24, RefusesUnreadableAndUnsafeHeaders)
{
    // The first read shows the undamaged file loads, so each refusal below comes from its damage
    // alone.
    const Bytes good = content::makeSolidBmp24(8, 8, 200, 100, 50);
    {
        Loaded ok = readFile("refusal.bmp", good);
        ASSERT_TRUE(ok.pixels) << "the undamaged file must load";
    }
    for (const Refusal& r : kRefusals) {
        Bytes bad = good;
        // Each damage starts from a fresh copy of the good file.
        r.damage(bad);
        Loaded l = readFile("refusal.bmp", bad);
        // A refused read hands out no buffer (and, under the leak checker,
        // leaves none behind).
        EXPECT_EQ(l.pixels, nullptr) << r.name;
        // levelTextureRefusal reads the file at that path again and returns the message for why it
        // is refused.
        EXPECT_EQ(levelTextureRefusal("refusal.bmp"), r.why) << r.name;
    }
    // A file that reads, and one that is not there, are no refusal.
    readFile("refusal.bmp", good);
    EXPECT_EQ(levelTextureRefusal("refusal.bmp"), "");
    EXPECT_EQ(levelTextureRefusal("no-such-texture.bmp"), "");
}

TEST(SwapRedBlue, ExchangesFirstAndThirdByteOfEveryPixel)
{
    // Two by two pixels, twelve bytes; the green bytes stay in place.
    unsigned char px[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    swapRedBlue(px, 2, 2);
    const unsigned char want[] = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    EXPECT_EQ(0, std::memcmp(px, want, sizeof px));
}

TEST(LoadTextureBmp, RefusedFileGivesFalse)
{
    // Four bytes starting with XX instead of BM; the absent file must give false as well.
    ASSERT_TRUE(content::writeFileBytes("bad.bmp", Bytes{'X', 'X', 0, 0}));
    EXPECT_FALSE(loadTextureBmp("bad.bmp", GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT));
    EXPECT_FALSE(loadTextureBmp("absent.bmp", GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT));
}

} // namespace
