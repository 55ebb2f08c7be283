// The content library's picture and mesh writers lay their files out as the
// formats say (the demo content and every fixture depend on it): header
// fields, table offsets, the end offset and the stored row order; the PNG
// writer's chunks, their checksums and its stored image data.
#include "BmpWriter.h"
#include "Md2Writer.h"
#include "PcxWriter.h"
#include "PngWriter.h"
#include "TgaWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

TEST(WriterLayout, Md2HeaderCountsAndOffsetsDescribeTheFile)
{
    content::Md2Mesh mesh;
    mesh.skinWidth = 128;
    mesh.skinHeight = 64;
    mesh.skins = {"models/a/skin.pcx", std::string(80, 'x')};
    mesh.texCoords = {{1, 2}, {-3, 4}};
    content::Md2Triangle tri;
    tri.vertex[1] = 1;
    tri.texCoord[2] = 1;
    mesh.triangles = {tri, tri, tri};
    mesh.frames = {content::makeFrame("stand01", {{0, 0, 0}, {1, 2, 3}}),
                   content::makeFrame("a name longer than sixteen", {{0, 0, 0}, {4, 5, 6}})};
    mesh.glCommands = {3, 0, 0};
    const auto b = content::buildMd2(mesh);

    using H = content::Md2Header;
    EXPECT_EQ(0, std::memcmp(b.data(), "IDP2", 4));
    EXPECT_EQ(8u, le32(b, 4 * H::kVersion));
    EXPECT_EQ(128u, le32(b, 4 * H::kSkinWidth));
    EXPECT_EQ(64u, le32(b, 4 * H::kSkinHeight));
    EXPECT_EQ(40u + 4 * 2, le32(b, 4 * H::kFrameSize));
    EXPECT_EQ(2u, le32(b, 4 * H::kNumSkins));
    EXPECT_EQ(2u, le32(b, 4 * H::kNumVertices));
    EXPECT_EQ(2u, le32(b, 4 * H::kNumTexCoords));
    EXPECT_EQ(3u, le32(b, 4 * H::kNumTriangles));
    EXPECT_EQ(3u, le32(b, 4 * H::kNumGlCommands));
    EXPECT_EQ(2u, le32(b, 4 * H::kNumFrames));
    EXPECT_EQ(68u, le32(b, 4 * H::kOfsSkins));
    EXPECT_EQ(68u + 128, le32(b, 4 * H::kOfsTexCoords));
    EXPECT_EQ(68u + 128 + 8, le32(b, 4 * H::kOfsTriangles));
    EXPECT_EQ(68u + 128 + 8 + 36, le32(b, 4 * H::kOfsFrames));
    EXPECT_EQ(68u + 128 + 8 + 36 + 96, le32(b, 4 * H::kOfsGlCommands));
    EXPECT_EQ(b.size(), le32(b, 4 * H::kOfsEnd));

    // Skin names fill 64 bytes, cut to 63 characters and NUL-ended.
    EXPECT_EQ("models/a/skin.pcx", std::string(reinterpret_cast<const char*>(b.data() + 68)));
    EXPECT_EQ(std::string(63, 'x'), std::string(reinterpret_cast<const char*>(b.data() + 132)));
    EXPECT_EQ(0xFFFDu, le16(b, 68 + 128 + 4)); // s of -3
    // Frame names fill 16 bytes, cut to 15 characters.
    const std::size_t frame1 = le32(b, 4 * H::kOfsFrames) + 48;
    EXPECT_EQ("a name longer t",
              std::string(reinterpret_cast<const char*>(b.data() + frame1 + 24)));
    EXPECT_EQ(3u, le32(b, le32(b, 4 * H::kOfsGlCommands)));
}

TEST(WriterLayout, PicturesStoreTheirHeadersAndRowsAsTheFormatsDo)
{
    const std::vector<std::uint8_t> rgb = {1,  2,  3,  4,  5,  6,  7,  8,  9,
                                           10, 11, 12, 13, 14, 15, 16, 17, 18};
    const auto bmp = content::makeBmp24(3, 2, rgb);
    EXPECT_EQ('B', bmp[0]);
    EXPECT_EQ(bmp.size(), le32(bmp, 2));
    EXPECT_EQ(54u, le32(bmp, content::BmpLayout::kPixelOffset));
    EXPECT_EQ(24u, le16(bmp, content::BmpLayout::kBitCount));
    EXPECT_EQ(24u, le32(bmp, content::BmpLayout::kImageSize)); // two rows of 9 bytes padded to 12
    // Bottom row first, blue first.
    EXPECT_EQ((std::vector<std::uint8_t>{12, 11, 10}),
              std::vector<std::uint8_t>(bmp.begin() + 54, bmp.begin() + 57));
    EXPECT_TRUE(content::makeBmp24(3, 2, {1, 2, 3}).empty());

    const auto pcx = content::makePcx(3, 2, {1, 1, 1, 2, 2, 2}, {9, 8, 7});
    EXPECT_EQ(10, pcx[0]);
    EXPECT_EQ(5, pcx[1]);
    EXPECT_EQ(2u, le16(pcx, 8));  // xmax
    EXPECT_EQ(1u, le16(pcx, 10)); // ymax
    EXPECT_EQ(4u, le16(pcx, 66)); // bytes per line, even
    // Each line: a run of three and one pad byte.
    EXPECT_EQ((std::vector<std::uint8_t>{0xC3, 1, 0, 0xC3, 2, 0}),
              std::vector<std::uint8_t>(pcx.begin() + 128, pcx.begin() + 134));
    EXPECT_EQ(128u + 6 + 769, pcx.size());
    EXPECT_EQ(12, pcx[134]);
    EXPECT_EQ(9, pcx[135]);

    const auto tga = content::makeTgaTrueColour(3, 2, 32, std::vector<std::uint8_t>(24, 1), "hi");
    EXPECT_EQ(2, tga[0]);
    EXPECT_EQ(2, tga[2]);
    EXPECT_EQ(3u, le16(tga, 12));
    EXPECT_EQ(2u, le16(tga, 14));
    EXPECT_EQ(32, tga[16]);
    EXPECT_EQ(8, tga[17]);
    EXPECT_EQ(18u + 2 + 24, tga.size());
    EXPECT_TRUE(content::makeTgaTrueColour(1, 1, 16, {1, 2}).empty());
}

} // namespace

TEST(WriterLayout, PngChunksCarryTheSizeTheirChecksumsAndTheRowsStored)
{
    // Two rows of two pixels: red, green / blue, white.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const std::vector<std::uint8_t> b = content::makePngRgb(2, 2, rgb);
    const auto be32 = [&b](std::size_t at) {
        return std::uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    };
    ASSERT_GT(b.size(), 8u + 25 + 12 + 12);
    EXPECT_EQ(std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(be32(8), 13u);
    EXPECT_EQ(std::memcmp(&b[12], "IHDR", 4), 0);
    EXPECT_EQ(be32(16), 2u);
    EXPECT_EQ(be32(20), 2u);
    EXPECT_EQ(b[24], 8);              // bits a channel
    EXPECT_EQ(b[25], 2);              // RGB
    EXPECT_EQ(be32(29), 0xFDD49A73u); // the CRC of this header chunk
    // IDAT: a zlib header, one final stored block of the 14 filtered bytes,
    // the Adler-32 of those bytes.
    EXPECT_EQ(std::memcmp(&b[37], "IDAT", 4), 0);
    EXPECT_EQ(be32(33), 2u + 5 + 14 + 4);
    EXPECT_EQ(b[41 + 2], 1);
    EXPECT_EQ(b[41 + 3], 14);
    EXPECT_EQ(b[41 + 7], 0); // filter byte of the first row
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 48, b.begin() + 48 + 14),
              (std::vector<std::uint8_t>{0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255}));
    // The file ends with the empty IEND chunk and its fixed CRC.
    EXPECT_EQ(std::vector<std::uint8_t>(b.end() - 12, b.end()),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
    EXPECT_TRUE(content::makePngRgb(3, 2, rgb).empty());
}
