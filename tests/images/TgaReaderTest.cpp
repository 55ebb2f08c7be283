// TGA pictures into Texture: types 2 and 3 as stored, red and blue exchanged,
// and the types, depths and sizes that are refused.
#include "models/ModelTestHelpers.h"

#include "images/ImageDecoders.h"
#include "images/Texture.h"

#include "TgaWriter.h"

#include <gtest/gtest.h>

using content::TgaLayout;
using modeltest::writeFile;

namespace {

TEST(TgaReader, TrueColourPixelsArriveRedFirstInFileRowOrder)
{
    // Rows top to bottom: the file stores the bottom row first.
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    writeFile("rgb.tga", content::makeTgaTrueColour(2, 2, 24, rgb, "an id field"));
    Texture t;
    t.load("rgb.tga");
    ASSERT_NE(nullptr, t.pixels);
    EXPECT_EQ(Texture::kTga, t.kind);
    EXPECT_EQ(2, t.tgaType);
    EXPECT_EQ(24, t.tgaBits);
    EXPECT_EQ(2, t.width);
    EXPECT_EQ(2, t.height);
    EXPECT_EQ(3, t.bytesPerPixel());
    EXPECT_EQ((std::vector<std::uint8_t>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}),
              std::vector<std::uint8_t>(t.pixels, t.pixels + 12));
}

TEST(TgaReader, ThirtyTwoBitKeepsAlphaAndGreyStaysAsItIs)
{
    writeFile("rgba.TGA", content::makeTgaTrueColour(1, 1, 32, {10, 20, 30, 40}));
    Texture rgba;
    rgba.load("rgba.TGA");
    ASSERT_NE(nullptr, rgba.pixels);
    EXPECT_EQ(4, rgba.bytesPerPixel());
    EXPECT_EQ((std::vector<std::uint8_t>{10, 20, 30, 40}),
              std::vector<std::uint8_t>(rgba.pixels, rgba.pixels + 4));

    writeFile("grey.tga", content::makeTgaGrey(3, 1, {5, 6, 7}));
    Texture grey;
    grey.load("grey.tga");
    ASSERT_NE(nullptr, grey.pixels);
    EXPECT_EQ(3, grey.tgaType);
    EXPECT_EQ(1, grey.bytesPerPixel());
    EXPECT_EQ((std::vector<std::uint8_t>{5, 6, 7}),
              std::vector<std::uint8_t>(grey.pixels, grey.pixels + 3));
}

// The colour map, when the file has one, lies between the ID field and the
// pixels, also in a true-colour or grey picture that does not use it.
TEST(TgaReader, PixelsAreReadAfterTheColourMap)
{
    struct Case {
        const char* name;
        int type;             // 2 true colour (24 bits), 3 grey
        int mapType;          // header byte 1: 1 when a colour map is stored
        int mapLength;        // entries
        int entryBits;        // bits an entry
        std::size_t mapBytes; // bytes of map stored after the ID field
    };
    const Case cases[] = {
        {"true colour, 3 entries of 24 bits", 2, 1, 3, 24, 9},
        {"true colour, 2 entries of 15 bits", 2, 1, 2, 15, 4},
        {"true colour, 256 entries of 32 bits", 2, 1, 256, 32, 1024},
        {"grey, 4 entries of 16 bits", 3, 1, 4, 16, 8},
        {"true colour, map fields set but no map", 2, 0, 3, 24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool grey = c.type == 3;
        const std::vector<std::uint8_t> stored =
            grey ? std::vector<std::uint8_t>{5, 6} : std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6};
        auto file = grey ? content::makeTgaGrey(2, 1, stored, "id")
                         : content::makeTgaTrueColour(2, 1, 24, stored, "id");
        file[1] = static_cast<std::uint8_t>(c.mapType);
        file[5] = static_cast<std::uint8_t>(c.mapLength);
        file[6] = static_cast<std::uint8_t>(c.mapLength >> 8);
        file[7] = static_cast<std::uint8_t>(c.entryBits);
        file.insert(file.begin() + TgaLayout::kHeaderSize + 2, c.mapBytes, 0xEE);

        TgaHeader header;
        EXPECT_EQ(stored, decodeTga(file.data(), file.size(), header));
        writeFile("mapped.tga", file);
        Texture t;
        t.load("mapped.tga");
        ASSERT_NE(nullptr, t.pixels);
        EXPECT_EQ(stored, std::vector<std::uint8_t>(t.pixels, t.pixels + stored.size()));

        // The same file without its last byte: a pixel is missing.
        file.pop_back();
        EXPECT_TRUE(decodeTga(file.data(), file.size(), header).empty());
    }
}

TEST(TgaReader, OtherTypesDepthsAndShortFilesAreRefused)
{
    const auto good = content::makeTgaTrueColour(2, 2, 24, std::vector<std::uint8_t>(12, 9));
    struct Case {
        const char* name;
        std::size_t offset;
        int value; // -1: cut the file to `offset` bytes
    } cases[] = {
        {"type 10 (run-length encoded)", TgaLayout::kImageType, 10},
        {"type 1 (colour mapped)", TgaLayout::kImageType, 1},
        {"type 0 (no image)", TgaLayout::kImageType, 0},
        {"16 bits a pixel", 16, 16},
        {"0 bits a pixel", 16, 0},
        {"width 0", 12, 0},
        {"height 0", 14, 0},
        {"ID field past the end", 0, 255},
        {"pixels cut short", 29, -1},
        {"header cut short", 17, -1},
    };
    for (const Case& c : cases) {
        auto file = good;
        if (c.value < 0) {
            file.resize(c.offset);
        } else {
            file[c.offset] = static_cast<std::uint8_t>(c.value);
            if (c.offset == 12 || c.offset == 14)
                file[c.offset + 1] = 0;
        }
        TgaHeader header;
        EXPECT_TRUE(decodeTga(file.data(), file.size(), header).empty()) << c.name;
        writeFile("damaged.tga", file);
        Texture t;
        t.load("damaged.tga");
        EXPECT_EQ(nullptr, t.pixels) << c.name;
        EXPECT_EQ(0, t.width) << c.name;
    }
    // Grey pictures are 8 bits a pixel only.
    auto wideGrey = content::makeTgaGrey(2, 1, {1, 2});
    wideGrey[16] = 16;
    TgaHeader header;
    EXPECT_TRUE(decodeTga(wideGrey.data(), wideGrey.size(), header).empty());
}

} // namespace
