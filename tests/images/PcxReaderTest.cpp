// PCX pictures into Texture: run-length decoding, the palette trailer, the
// power-of-two scaling, and the files that are refused.
#include "models/ModelTestHelpers.h"

#include "images/ImageDecoders.h"
#include "images/Texture.h"
#include "support/GlTestContext.h"

#include "PcxWriter.h"

#include <gtest/gtest.h>

using modeltest::writeFile;

namespace {

// An 8-bit, one-plane PCX of the given bounds whose encoded data is `data`
// as given; rows of `bytesPerLine` bytes (0: the width, unpadded).
std::vector<std::uint8_t> handMadePcx(int xmin, int ymin, int xmax, int ymax,
                                      const std::vector<std::uint8_t>& data, bool marker = true,
                                      int bytesPerLine = 0)
{
    std::vector<std::uint8_t> out(128, 0);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    out[65] = 1;
    const int line = bytesPerLine ? bytesPerLine : xmax - xmin + 1;
    out[66] = static_cast<std::uint8_t>(line);
    out[67] = static_cast<std::uint8_t>(line >> 8);
    const int bounds[4] = {xmin, ymin, xmax, ymax};
    for (int i = 0; i < 4; ++i) {
        out[4 + 2 * i] = static_cast<std::uint8_t>(bounds[i]);
        out[5 + 2 * i] = static_cast<std::uint8_t>(bounds[i] >> 8);
    }
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(marker ? 12 : 0);
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(255 - i));
        out.push_back(static_cast<std::uint8_t>(i / 2));
    }
    return out;
}

// A picture of index 0 throughout, stored as runs of 63 that pass from row
// to row (rows of exactly the width).
std::vector<std::uint8_t> solidPcx(int width, int height)
{
    std::size_t left = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> data;
    data.reserve(left / 63 * 2 + 2);
    for (; left > 0; left -= std::min<std::size_t>(left, 63)) {
        data.push_back(static_cast<std::uint8_t>(0xC0 | std::min<std::size_t>(left, 63)));
        data.push_back(0);
    }
    return handMadePcx(0, 0, width - 1, height - 1, data);
}

std::vector<std::uint8_t> decodedIndices(const std::vector<std::uint8_t>& file, bool* ok = nullptr)
{
    PcxPicture picture;
    const bool decoded = decodePcx(file.data(), file.size(), picture);
    if (ok)
        *ok = decoded;
    return picture.indices;
}

TEST(PcxReader, RunByteC3RepeatsTheNextByteThreeTimes)
{
    bool ok = false;
    EXPECT_EQ((std::vector<std::uint8_t>{7, 7, 7, 4}),
              decodedIndices(handMadePcx(0, 0, 3, 0, {0xC3, 7, 4}), &ok));
    EXPECT_TRUE(ok);

    writeFile("run.pcx", handMadePcx(0, 0, 3, 0, {0xC3, 7, 4}));
    Texture t;
    PcxBounds bounds;
    std::array<std::uint8_t, 768> palette{};
    EXPECT_EQ((std::vector<std::uint8_t>{7, 7, 7, 4}), t.readPcx("run.pcx", bounds, palette));
    EXPECT_EQ(3, bounds.xmax);
    EXPECT_EQ(7, palette[21]);
    EXPECT_EQ(248, palette[22]);
}

TEST(PcxReader, RunsAreCutAtTheEndOfThePicture)
{
    // 2 x 1 picture, a run of 5: cut to 2.
    EXPECT_EQ((std::vector<std::uint8_t>{9, 9}),
              decodedIndices(handMadePcx(0, 0, 1, 0, {0xC5, 9, 0xC5, 8})));
    // The last row's padding is not part of the picture: data that fills the
    // picture but leaves that padding out gives the whole picture.
    bool ok = false;
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}),
              decodedIndices(handMadePcx(0, 0, 2, 1, {1, 2, 3, 0, 4, 5, 6}, true, 4), &ok));
    EXPECT_TRUE(ok);
}

// Run-length data that ends before the last pixel is refused, so a header
// whose bounds were made larger than its data cannot pass as a picture.
TEST(PcxReader, DataThatEndsBeforeThePictureIsFilledIsRefused)
{
    // A picture that is wrongly taken would be scaled, which needs GL.
    GlTestContext gl;
    ASSERT_TRUE(gl.ok()) << gl.why();
    auto grown = content::makeSolidPcx(8, 8, 1, 2, 3);
    grown[8] = grown[10] = 63; // bounds of 64 x 64 around the data of 8 x 8
    grown[66] = 64;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    const Case cases[] = {
        {"4 x 2 from three indices", handMadePcx(0, 0, 3, 1, {1, 2, 3})},
        {"a run byte with no value as the last data byte", handMadePcx(0, 0, 1, 0, {5, 0xC2})},
        {"a run one short of the picture", handMadePcx(0, 0, 3, 1, {0xC7, 4})},
        {"3 x 2 rows of 4 whose last row stops at its second pixel",
         handMadePcx(0, 0, 2, 1, {1, 2, 3, 0, 4, 5}, true, 4)},
        {"the bounds of a picture of 8 x 8 grown to 64 x 64", grown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcxPicture picture;
        std::string why;
        EXPECT_FALSE(decodePcx(c.file.data(), c.file.size(), picture, &why));
        EXPECT_TRUE(picture.indices.empty());
        EXPECT_EQ("PCX data that ends before the picture is filled", why);
        writeFile("short.pcx", c.file);
        Texture t;
        t.load("short.pcx");
        EXPECT_EQ(nullptr, t.pixels);
        EXPECT_EQ(0, t.width);
    }
}

// One picture may hold at most 4096 x 4096 pixels: a run-length file of a
// few megabytes can describe far more, and each pixel costs 4 bytes of RGBA
// and more again while it is decoded and scaled.
TEST(PcxReader, APictureOfMoreThan4096By4096PixelsIsRefused)
{
    struct Case {
        int width, height;
        bool loads;
    };
    const Case cases[] = {
        {4096, 4096, true},  {16384, 1024, true},  {1024, 16384, true},
        {4097, 4096, false}, {16384, 1025, false}, {16384, 16384, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // One colour: every pixel is in the data, so only the size can refuse it.
        const auto file = solidPcx(c.width, c.height);
        PcxPicture picture;
        std::string why;
        EXPECT_EQ(c.loads, decodePcx(file.data(), file.size(), picture, &why));
        if (c.loads) {
            EXPECT_EQ(static_cast<std::size_t>(c.width) * c.height, picture.indices.size());
            EXPECT_EQ("", why);
        } else {
            EXPECT_TRUE(picture.indices.empty());
            EXPECT_EQ("a PCX of " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                          " pixels (at most 4096 x 4096 pixels are read)",
                      why);
        }
    }
}

TEST(PcxReader, WriterRoundTripsRunsLongerThan63AndHighIndices)
{
    std::vector<std::uint8_t> indices(100, 3);
    indices[10] = 200; // a value that must be escaped as a run of one
    indices[99] = 0xC0;
    std::vector<std::uint8_t> palette(768, 0);
    const auto file = content::makePcx(100, 1, indices, palette);
    EXPECT_EQ(indices, decodedIndices(file));
    EXPECT_EQ((std::vector<std::uint8_t>{0xC1, 0xC8}), content::encodePcxRle({0xC8}));
}

TEST(PcxReader, WidthAndHeightComeFromTheWindowBounds)
{
    PcxPicture picture;
    const auto file = handMadePcx(10, 20, 13, 21, {0xC8, 1});
    ASSERT_TRUE(decodePcx(file.data(), file.size(), picture));
    EXPECT_EQ(4, picture.width);
    EXPECT_EQ(2, picture.height);
}

TEST(PcxReader, DamagedFilesAreRefused)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    std::vector<Case> cases = {
        {"xmax below xmin", handMadePcx(5, 0, 4, 0, {1, 2, 3})},
        {"ymax below ymin", handMadePcx(0, 5, 0, 4, {1, 2, 3})},
        {"no palette marker", handMadePcx(0, 0, 1, 0, {1, 2}, false)},
        {"wider than the data could hold", handMadePcx(0, 0, 999, 999, {0xFF, 1})},
        {"wider than 16384", handMadePcx(0, 0, 65535, 0, std::vector<std::uint8_t>(2000, 0xFF))},
        {"shorter than header and palette", std::vector<std::uint8_t>(896, 0)},
    };
    auto wrongMaker = handMadePcx(0, 0, 1, 0, {1, 2});
    wrongMaker[0] = 11;
    cases.push_back({"wrong maker byte", wrongMaker});
    auto wrongVersion = handMadePcx(0, 0, 1, 0, {1, 2});
    wrongVersion[1] = 3;
    cases.push_back({"wrong version byte", wrongVersion});
    cases[5].file[0] = 10;
    cases[5].file[1] = 5;

    for (const Case& c : cases) {
        bool ok = true;
        EXPECT_TRUE(decodedIndices(c.file, &ok).empty()) << c.name;
        EXPECT_FALSE(ok) << c.name;
        writeFile("damaged.pcx", c.file);
        Texture t;
        t.load("damaged.pcx");
        EXPECT_EQ(nullptr, t.pixels) << c.name;
        EXPECT_EQ(0, t.width) << c.name;
    }
}

// Rows are bytes-per-line long, padded to an even length as the format
// writes them; the padding is not part of the picture.
TEST(PcxReader, RowsAreBytesPerLineLongAndTheirPaddingIsDropped)
{
    for (int width : {49, 3, 1, 50}) {
        SCOPED_TRACE(width);
        const int height = width == 1 ? 5 : width;
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<std::uint8_t>(i * 7 % 251);
        const auto file =
            content::makePcx(width, height, indices, std::vector<std::uint8_t>(768, 0));
        ASSERT_EQ((width + 1) & ~1, file[66] | file[67] << 8);
        PcxPicture picture;
        ASSERT_TRUE(decodePcx(file.data(), file.size(), picture));
        EXPECT_EQ(width, picture.width);
        EXPECT_EQ(height, picture.height);
        EXPECT_EQ(indices, picture.indices);
    }
    // Padding of two bytes, and a run from the padding into the next row.
    bool ok = false;
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 7, 4}),
              decodedIndices(handMadePcx(0, 0, 1, 1, {1, 2, 0xC3, 7, 4, 0xC2, 0}, true, 4), &ok));
    EXPECT_TRUE(ok);
}

// Only 8 bits in one plane are palette indices; other layouts are refused
// rather than read as indices.
TEST(PcxReader, OnlyEightBitsInOnePlaneAreRead)
{
    struct Case {
        const char* name;
        int bits, planes, bytesPerLine;
    };
    const Case cases[] = {
        {"24-bit colour: 8 bits in 3 planes", 8, 3, 4},
        {"16 colours: 4 bits in 1 plane", 4, 1, 4},
        {"16 colours: 1 bit in 4 planes", 1, 4, 4},
        {"monochrome", 1, 1, 4},
        {"no planes", 8, 0, 4},
        {"rows shorter than the width", 8, 1, 3},
        {"no bytes per line", 8, 1, 0},
    };
    for (const Case& c : cases) {
        auto file = handMadePcx(0, 0, 3, 1, std::vector<std::uint8_t>(16, 1));
        file[3] = static_cast<std::uint8_t>(c.bits);
        file[65] = static_cast<std::uint8_t>(c.planes);
        file[66] = static_cast<std::uint8_t>(c.bytesPerLine);
        file[67] = 0;
        bool ok = true;
        EXPECT_TRUE(decodedIndices(file, &ok).empty()) << c.name;
        EXPECT_FALSE(ok) << c.name;
        writeFile("layout.pcx", file);
        Texture t;
        t.load("layout.pcx");
        EXPECT_EQ(nullptr, t.pixels) << c.name;
    }
}

TEST(PcxReader, PowerOfTwoSides)
{
    const std::pair<int, int> cases[] = {{1, 1},     {2, 2},     {3, 2},     {200, 128},
                                         {255, 128}, {256, 256}, {320, 256}, {0, 0}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(expected, largestPowerOfTwoAtMost(n)) << n;
}

TEST(PcxReader, A320By200PictureIsScaledTo256By128)
{
    GlTestContext gl;
    ASSERT_TRUE(gl.ok()) << gl.why();
    // Top half index 1, bottom half index 2.
    std::vector<std::uint8_t> indices(320 * 200, 1);
    std::fill(indices.begin() + 320 * 100, indices.end(), 2);
    std::vector<std::uint8_t> palette(768, 0);
    palette[3] = 250; // index 1: red
    palette[8] = 240; // index 2: blue
    writeFile("scaled_wide.PCX", content::makePcx(320, 200, indices, palette));

    Texture t;
    t.load("scaled_wide.PCX");
    ASSERT_NE(nullptr, t.pixels);
    EXPECT_EQ(Texture::kPcx, t.kind);
    EXPECT_EQ(320, t.width);
    EXPECT_EQ(200, t.height);
    EXPECT_EQ(256, t.potWidth);
    EXPECT_EQ(128, t.potHeight);
    ASSERT_NE(nullptr, t.palette);
    EXPECT_EQ(250, t.palette[3]);
    const std::uint8_t* first = t.pixels;
    const std::uint8_t* last = t.pixels + (256 * 128 - 1) * 4;
    EXPECT_EQ((std::vector<std::uint8_t>{250, 0, 0, 255}),
              std::vector<std::uint8_t>(first, first + 4));
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 240, 255}),
              std::vector<std::uint8_t>(last, last + 4));
}

} // namespace
