// BMP pictures into Texture: red-first RGBA with pure black transparent, the
// extension spellings that load, and the headers that are refused.
#include "models/ModelTestHelpers.h"

#include "images/ImageDecoders.h"
#include "images/Texture.h"
#include "models/ModelSkin.h"

#include "BmpWriter.h"

#include <gtest/gtest.h>

using content::BmpLayout;
using modeltest::writeFile;

namespace {

// 4 x 1 gives a 12-byte row, already a multiple of four, so the file is the headers plus 12 bytes
// with no padding.
std::vector<std::uint8_t> blackWhiteRow()
{
    // 4 x 1: black, white, white, white.
    return content::makeBmp24(4, 1, {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255});
}

TEST(BmpReader, FourByOneBlackAndWhiteGivesRgbaWithBlackTransparent)
{
    const auto file = blackWhiteRow();
    ASSERT_EQ(content::BmpLayout::kHeaderSize + 12, file.size());
    writeFile("bw.bmp", file);

    Texture t;
    t.load("bw.bmp");
    ASSERT_NE(nullptr, t.pixels);
    EXPECT_EQ(Texture::kBmp, t.kind);
    EXPECT_EQ(4, t.width);
    EXPECT_EQ(1, t.height);
    // A BMP leaves the power-of-two sizes at 0 and the palette null.
    EXPECT_EQ(0, t.potWidth);
    EXPECT_EQ(0, t.potHeight);
    EXPECT_EQ(nullptr, t.palette);
    // Four bytes a pixel, red first: the black pixel gets alpha 0 and each white one gets 255.
    const std::vector<std::uint8_t> expected = {0,   0,   0,   0,   255, 255, 255, 255,
                                                255, 255, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(expected, std::vector<std::uint8_t>(t.pixels, t.pixels + 16));
}

TEST(BmpReader, ColoursComeRedFirstAndOnlyExactBlackIsTransparent)
{
    // Bottom row first in the file: the writer takes rows top to bottom, so
    // the second row given is the first stored.
    const std::vector<std::uint8_t> rgb = {
        10,  20,  30, 1, 1, 1, 0, 0, 1, 0, 0, 0, // top row
        200, 100, 50, 1, 0, 0, 0, 1, 0, 9, 9, 9, // bottom row
    };
    writeFile("colours.bmp", content::makeBmp24(4, 2, rgb));
    Texture t;
    t.load("colours.bmp");
    ASSERT_NE(nullptr, t.pixels);
    // Two rows of four pixels at four bytes each.
    const std::vector<std::uint8_t> got(t.pixels, t.pixels + 32);
    // The bottom row comes out first. (0, 0, 1) and (1, 1, 1) keep alpha 255; only (0, 0, 0) gets
    // 0.
    const std::vector<std::uint8_t> expected = {
        200, 100, 50, 255, 1, 0, 0, 255, 0, 1, 0, 255, 9, 9, 9, 255,
        10,  20,  30, 255, 1, 1, 1, 255, 0, 0, 1, 255, 0, 0, 0, 0,
    };
    EXPECT_EQ(expected, got);
}

TEST(BmpReader, ExtensionChoosesTheReaderInTwoSpellingsOnly)
{
    // Only part.BMP is written. part.bmp still loads, while part.Bmp is refused even though the
    // lookup ignores letter case, so that refusal rests on how the extension is spelled.
    writeFile("part.BMP", blackWhiteRow());
    struct Case {
        const char* path;
        bool loads;
    } cases[] = {{"part.BMP", true},
                 {"part.bmp", true},
                 {"part.Bmp", false},
                 {"part", false},
                 {"part.BMP.txt", false}};
    for (const Case& c : cases) {
        Texture t;
        t.load(c.path);
        EXPECT_EQ(c.loads, t.pixels != nullptr) << c.path;
        // A path that is not read leaves the width at 0.
        if (!c.loads) {
            EXPECT_EQ(0, t.width) << c.path;
        }
    }
}

TEST(BmpReader, ZeroImageSizeIsComputedFromTheSize)
{
    auto file = blackWhiteRow();
    // The load must still succeed with image size 0. pixels[7] is the alpha of the first white
    // pixel and pixels[3] is the alpha of the black one.
    content::patchLe32(file, BmpLayout::kImageSize, 0);
    writeFile("zero_size.bmp", file);
    Texture t;
    t.load("zero_size.bmp");
    ASSERT_NE(nullptr, t.pixels);
    EXPECT_EQ(255, t.pixels[7]);
    EXPECT_EQ(0, t.pixels[3]);
}

TEST(BmpReader, DamagedOrForeignHeadersAreRefused)
{
    // Each case patches one header field of the 4 x 1 file. Offset 66 is the file's length (the
    // headers plus 12 bytes), so no pixel bytes follow it. An image size of 11 is one short of 4 x
    // 1 x 3, and 13 is one more than the 12 pixel bytes the file holds.
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
    } cases[] = {
        {"pixel offset beyond the file", BmpLayout::kPixelOffset, 1000},
        {"pixel offset at the end leaves no pixels", BmpLayout::kPixelOffset, 66},
        {"pixel offset wraps", BmpLayout::kPixelOffset, 0xFFFFFFF0u},
        {"width 0", BmpLayout::kWidth, 0},
        {"negative width", BmpLayout::kWidth, static_cast<std::uint32_t>(-4)},
        {"width above 16384", BmpLayout::kWidth, 16385},
        {"height 0", BmpLayout::kHeight, 0},
        {"negative height", BmpLayout::kHeight, static_cast<std::uint32_t>(-1)},
        {"height above 16384", BmpLayout::kHeight, 16385},
        {"width with the sign bit set", BmpLayout::kWidth, 0x80000001u},
        {"image size below 3 x width x height", BmpLayout::kImageSize, 11},
        {"image size beyond the file", BmpLayout::kImageSize, 13},
        {"image size near 4 GB", BmpLayout::kImageSize, 0xFFFFFFFFu},
        {"8 bits a pixel", BmpLayout::kBitCount, 8},
        {"32 bits a pixel", BmpLayout::kBitCount, 32},
    };
    for (const Case& c : cases) {
        auto file = blackWhiteRow();
        // The bit count is a two-byte field, and a four-byte patch would also overwrite the two
        // bytes after it, so only these two are written.
        if (c.offset == BmpLayout::kBitCount) {
            file[c.offset] = static_cast<std::uint8_t>(c.value);
            file[c.offset + 1] = 0;
        } else {
            content::patchLe32(file, c.offset, c.value);
        }
        BmpHeader header;
        // The in-memory decoder, the picture loader and the skin loader must each refuse the same
        // damaged bytes.
        EXPECT_TRUE(decodeBmpRgb(file.data(), file.size(), header).empty()) << c.name;
        writeFile("damaged.bmp", file);
        Texture t;
        t.load("damaged.bmp");
        EXPECT_EQ(nullptr, t.pixels) << c.name;
        EXPECT_EQ(0, t.width) << c.name;
        EXPECT_EQ(0, t.height) << c.name;
        auto skin = loadSkin("damaged.bmp");
        EXPECT_EQ(nullptr, skin) << c.name;
    }
}

TEST(BmpReader, RealEightAndThirtyTwoBitPicturesAreRefused)
{
    // A genuine 8-bit file (eight palette indices for 4 x 2 pixels) and a genuine 32-bit one,
    // rather than a 24-bit file with a changed bit count.
    const auto eight = content::makeBmp8(4, 2, {0, 1, 2, 3, 3, 2, 1, 0},
                                         {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    const auto thirtyTwo = content::makeBmp32(2, 2, std::vector<std::uint8_t>(16, 200));
    for (const auto* file : {&eight, &thirtyTwo}) {
        // An empty file would pass the null check for the wrong reason.
        ASSERT_FALSE(file->empty());
        writeFile("other_depth.bmp", *file);
        Texture t;
        t.load("other_depth.bmp");
        EXPECT_EQ(nullptr, t.pixels);
    }
}

TEST(BmpReader, MissingFileWrongSignatureAndShortHeaderGiveNoPixels)
{
    Texture missing;
    missing.load("no_such_picture.bmp");
    EXPECT_EQ(nullptr, missing.pixels);

    auto file = blackWhiteRow();
    // The first signature byte is no longer 'B'.
    file[0] = 'X';
    writeFile("not_bm.bmp", file);
    Texture wrong;
    wrong.load("not_bm.bmp");
    EXPECT_EQ(nullptr, wrong.pixels);

    auto cut = blackWhiteRow();
    // 40 bytes ends inside the info header.
    cut.resize(40);
    writeFile("cut.bmp", cut);
    Texture shortHeader;
    shortHeader.load("cut.bmp");
    EXPECT_EQ(nullptr, shortHeader.pixels);
}

TEST(BmpReader, ReloadReplacesThePictureAndReleaseFreesIt)
{
    writeFile("first.bmp", content::makeSolidBmp24(4, 4, 1, 2, 3));
    writeFile("second.bmp", content::makeSolidBmp24(8, 2, 9, 9, 9));
    Texture t;
    t.load("first.bmp");
    // The second load replaces the first picture: 8 x 2, and pixels[0] is its red byte 9.
    t.load("second.bmp");
    ASSERT_NE(nullptr, t.pixels);
    EXPECT_EQ(8, t.width);
    EXPECT_EQ(2, t.height);
    EXPECT_EQ(9, t.pixels[0]);
    // A failed load clears the previous picture rather than keeping it, and release on the cleared
    // texture leaves pixels null.
    t.load("no_such.bmp");
    EXPECT_EQ(nullptr, t.pixels);
    EXPECT_EQ(0, t.width);
    t.release();
    EXPECT_EQ(nullptr, t.pixels);
}

TEST(BmpReader, FilesAreFoundIgnoringLetterCase)
{
    // Written in mixed case, loaded in lower case.
    writeFile("MixedCase.bmp", content::makeSolidBmp24(4, 1, 5, 5, 5));
    Texture t;
    t.load("mixedcase.bmp");
    EXPECT_NE(nullptr, t.pixels);
}

} // namespace

namespace {

TEST(BmpReader, PaddedRowsLoseTheirPaddingAndUnpaddedRowsAreTakenAsTheyAre)
{
    // 2 x 2: three-byte pixels make 6-byte rows, stored padded to 8.
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The bottom row (7 to 12) comes first, with each pixel given alpha 255.
    const std::vector<std::uint8_t> expected = {7, 8, 9, 255, 10, 11, 12, 255,
                                                1, 2, 3, 255, 4,  5,  6,  255};
    auto padded = content::makeBmp24(2, 2, rgb);
    // Two padded rows of 8 bytes.
    ASSERT_EQ(BmpLayout::kHeaderSize + 16, padded.size());
    writeFile("padded.bmp", padded);
    Texture t;
    t.load("padded.bmp");
    ASSERT_NE(nullptr, t.pixels);
    EXPECT_EQ(expected, std::vector<std::uint8_t>(t.pixels, t.pixels + 16));

    // The same pixels stored without padding and an image size of 12.
    std::vector<std::uint8_t> tight(padded.begin(), padded.begin() + BmpLayout::kHeaderSize);
    // 12 = 2 x 2 x 3, the rows without padding.
    content::patchLe32(tight, BmpLayout::kImageSize, 12);
    // Bottom row first, each pixel blue first: 9, 8, 7 is the pixel (7, 8, 9).
    for (std::uint8_t b : {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4})
        tight.push_back(b);
    writeFile("tight.bmp", tight);
    Texture u;
    u.load("tight.bmp");
    ASSERT_NE(nullptr, u.pixels);
    EXPECT_EQ(expected, std::vector<std::uint8_t>(u.pixels, u.pixels + 16));
}

} // namespace
