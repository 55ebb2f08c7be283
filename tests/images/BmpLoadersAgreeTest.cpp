// One table of 24-bit BMP files run through the three BMP loaders: the level
// texture reader, the picture loader (Texture) and the model skin loader.
// They accept the same files and hand out the same pixels, except that the
// level texture reader refuses pixel data that starts inside the headers.
#include "images/LevelTexture.h"
#include "images/Texture.h"
#include "models/ModelSkin.h"

#include "BmpWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using content::BmpLayout;

// RGB rows top to bottom; every pixel distinct and none pure black.
Bytes picture(int w, int h)
{
    // Pixel (x, y) is (30x + 11, 50y + 3, 7x + 13y + 1) cut to 8 bits, so (3, 1) gives (101, 53,
    // 35). The green byte 50y + 3 is odd and stays odd after the cut to 8 bits. It is therefore
    // never 0 and no pixel is black, which keeps the picture loader's alpha at 255 on these
    // pixels.
    Bytes rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb.push_back(std::uint8_t(30 * x + 11));
            rgb.push_back(std::uint8_t(50 * y + 3));
            rgb.push_back(std::uint8_t(7 * x + 13 * y + 1));
        }
    return rgb;
}

// The rows bottom row first, as every loader hands them out.
Bytes bottomFirst(const Bytes& rgb, int w, int h)
{
    // Copies row y as bytes y*w*3 up to (y+1)*w*3, with y running from h - 1 down to 0; for 4 x 2
    // that is bytes 12 to 23 followed by bytes 0 to 11.
    Bytes out;
    for (int y = h - 1; y >= 0; --y)
        out.insert(out.end(), rgb.begin() + y * w * 3, rgb.begin() + (y + 1) * w * 3);
    return out;
}

// The same picture with rows of exactly 3 x width bytes (no padding) and the
// image size given (0 for none).
Bytes unpaddedBmp(int w, int h, const Bytes& rgb, std::uint32_t imageSize)
{
    // makeBmp24 supplies only the headers here: the resize drops its pixel rows, with whatever
    // padding they had, before the tight rows are appended.
    Bytes file(content::makeBmp24(w, h, rgb));
    file.resize(BmpLayout::kHeaderSize);
    for (std::uint8_t b : bottomFirst(rgb, w, h))
        file.push_back(b);
    // The rows were appended red first. Exchanging bytes 0 and 2 of each triple gives the
    // blue-first order the file stores, and the i + 2 bound stops before a partial triple.
    for (std::size_t i = BmpLayout::kHeaderSize; i + 2 < file.size(); i += 3)
        std::swap(file[i], file[i + 2]);
    // Patched last so the header carries the caller's value: 18 (3 x 3 x 2) for the exact size, or
    // 0 for none.
    content::patchLe32(file, BmpLayout::kImageSize, imageSize);
    return file;
}

// `count` stored bytes from `at` on, blue and red exchanged: what a loader
// that seeks to a pixel offset of `at` reads.
Bytes storedFrom(const Bytes& file, std::size_t at, std::size_t count)
{
    // Requires at + count to lie within the file. The swap puts the stored blue-first bytes back
    // into the red-first order the loaders hand out, so header bytes read as pixels are compared
    // in the same form.
    Bytes out(file.begin() + at, file.begin() + at + count);
    for (std::size_t i = 0; i + 2 < out.size(); i += 3)
        std::swap(out[i], out[i + 2]);
    return out;
}

// The bit count is a two-byte little-endian field, so only those two bytes are written, low byte
// first.
void setBits(Bytes& file, std::uint16_t bits)
{
    file[BmpLayout::kBitCount] = std::uint8_t(bits);
    file[BmpLayout::kBitCount + 1] = std::uint8_t(bits >> 8);
}

// One flag per loader; the test picks the flag for each loader through a pointer to member.
struct Verdict {
    bool level, picture, skin;
};
constexpr Verdict kAll{true, true, true};
constexpr Verdict kNone{false, false, false};
constexpr Verdict kAllButLevel{false, true, true};

// w and h are the sizes an accepting loader must report; refused cases leave them 0.
struct Case {
    std::string name;
    Bytes file;
    Verdict accepted;
    int w = 0, h = 0;
    Bytes rgb; // the pixels every accepting loader hands out, bottom row first
};

// Every loader must refuse these files, so the sizes and pixels stay empty.
Case refused(std::string name, Bytes file)
{
    return {std::move(name), std::move(file), kNone, 0, 0, {}};
}

std::vector<Case> cases()
{
    std::vector<Case> t;
    // Widths 4, 3 and 5 give rows of 12, 9 and 15 bytes, so p4 needs no padding while p3 and p5
    // are stored with padded rows.
    const Bytes p4 = picture(4, 2), p3 = picture(3, 2), p5 = picture(5, 3);

    t.push_back({"4 x 2, image size given", content::makeBmp24(4, 2, p4), kAll, 4, 2,
                 bottomFirst(p4, 4, 2)});
    {
        Bytes f = content::makeBmp24(4, 2, p4);
        content::patchLe32(f, BmpLayout::kImageSize, 0);
        t.push_back({"4 x 2, image size 0", f, kAll, 4, 2, bottomFirst(p4, 4, 2)});
    }
    t.push_back({"3 x 2 padded rows, image size given", content::makeBmp24(3, 2, p3), kAll, 3, 2,
                 bottomFirst(p3, 3, 2)});
    {
        Bytes f = content::makeBmp24(5, 3, p5);
        content::patchLe32(f, BmpLayout::kImageSize, 0);
        t.push_back({"5 x 3 padded rows, image size 0", f, kAll, 5, 3, bottomFirst(p5, 5, 3)});
    }
    t.push_back({"3 x 2 unpadded rows, image size given", unpaddedBmp(3, 2, p3, 18), kAll, 3, 2,
                 bottomFirst(p3, 3, 2)});
    t.push_back({"3 x 2 unpadded rows, image size 0", unpaddedBmp(3, 2, p3, 0), kAll, 3, 2,
                 bottomFirst(p3, 3, 2)});
    {
        Bytes f = content::makeBmp24(4, 2, p4);
        // Eight extra bytes after the pixel rows, counted in an image size of 24 + 8 = 32. The
        // loaders must still hand out only the 24 pixel bytes.
        f.insert(f.end(), {1, 2, 3, 4, 5, 6, 7, 8});
        content::patchLe32(f, BmpLayout::kImageSize, 4 * 2 * 3 + 8);
        t.push_back({"image size beyond the rows", f, kAll, 4, 2, bottomFirst(p4, 4, 2)});
    }
    {
        Bytes f = content::makeBmp24(4, 2, p4);
        // Six filler bytes sit between the headers and the pixels, and the pixel offset is moved
        // past them. Only a loader that seeks to the offset gets the right picture.
        f.insert(f.begin() + BmpLayout::kHeaderSize, 6, 0xAB);
        content::patchLe32(f, BmpLayout::kPixelOffset, BmpLayout::kHeaderSize + 6);
        t.push_back(
            {"gap between the headers and the pixels", f, kAll, 4, 2, bottomFirst(p4, 4, 2)});
    }
    // These offsets fall inside the headers. The level texture reader refuses them, while the
    // other two read the 24 bytes (two unpadded 12-byte rows) that start there, header bytes
    // included.
    for (std::uint32_t offset : {53u, 30u, 14u, 0u}) {
        Bytes f = content::makeBmp24(4, 2, p4);
        content::patchLe32(f, BmpLayout::kPixelOffset, offset);
        t.push_back({"pixel offset " + std::to_string(offset), f, kAllButLevel, 4, 2,
                     storedFrom(f, offset, 24)});
    }
    {
        Bytes f = content::makeBmp24(4, 2, p4);
        // -2 written as its 32-bit two's complement.
        content::patchLe32(f, BmpLayout::kHeight, std::uint32_t(-2));
        t.push_back(refused("top-down (negative height)", f));
    }
    // Only the bit count changes; the pixel rows stay 24-bit, so the refusal rests on the header
    // field alone.
    for (std::uint16_t bits : {1, 4, 8, 16, 32}) {
        Bytes f = content::makeBmp24(4, 2, p4);
        setBits(f, bits);
        t.push_back(refused(std::to_string(bits) + " bits in a 24-bit file", f));
    }
    t.push_back(refused("real 8-bit picture",
                        content::makeBmp8(4, 2, {0, 1, 2, 3, 3, 2, 1, 0},
                                          {9, 9, 9, 200, 0, 0, 0, 200, 0, 0, 0, 200})));
    t.push_back(refused("real 32-bit picture", content::makeBmp32(2, 2, Bytes(16, 200))));
    {
        Bytes f = content::makeBmp24(4, 2, p4);
        // One byte short of the pixels the header's image size announces.
        f.pop_back();
        t.push_back(refused("truncated pixels, image size given", f));
    }
    {
        Bytes f = unpaddedBmp(3, 2, p3, 0);
        f.pop_back();
        t.push_back(refused("truncated pixels, image size 0", f));
    }
    {
        Bytes f = content::makeBmp24(4, 2, p4);
        // Cut off inside the info header.
        f.resize(40);
        t.push_back(refused("truncated info header", f));
    }
    {
        Bytes f = content::makeBmp24(4, 2, p4);
        f[1] = 'A';
        t.push_back(refused("not BM", f));
    }
    {
        Bytes f = content::makeBmp24(4, 2, p4);
        // One past the end of the file.
        content::patchLe32(f, BmpLayout::kPixelOffset, std::uint32_t(f.size()) + 1);
        t.push_back(refused("pixel offset past the end", f));
    }
    return t;
}

// loaded stays false when the loader refuses; rgb is red first and bottom row first.
struct Result {
    bool loaded = false;
    int w = 0, h = 0;
    Bytes rgb;
};

Result viaLevelTexture(const std::string& path)
{
    Result r;
    int w = 0, h = 0;
    // The buffer is taken over by a unique_ptr to an array. It holds w x h three-byte pixels blue
    // first, which swapRedBlue turns red first before the copy.
    std::unique_ptr<unsigned char[]> pixels(readBmp24(path.c_str(), &w, &h));
    if (!pixels)
        return r;
    swapRedBlue(pixels.get(), w, h);
    r = {true, w, h, Bytes(pixels.get(), pixels.get() + std::size_t(w) * h * 3)};
    return r;
}

Result viaPicture(const std::string& path)
{
    Result r;
    Texture t;
    t.load(path.c_str());
    if (!t.pixels)
        return r;
    r.loaded = true;
    r.w = t.width;
    r.h = t.height;
    // The picture loader gives four bytes a pixel. The first three are compared; the fourth must
    // be 0 for exact black and 255 otherwise. Black can occur in the pixel-offset cases, where
    // header bytes are read as pixels.
    for (int i = 0; i < t.width * t.height; ++i) {
        const std::uint8_t* px = t.pixels + i * 4;
        r.rgb.insert(r.rgb.end(), px, px + 3);
        const bool black = px[0] == 0 && px[1] == 0 && px[2] == 0;
        EXPECT_EQ(black ? 0 : 255, px[3]) << path << " pixel " << i;
    }
    return r;
}

Result viaSkin(const std::string& path)
{
    Result r;
    std::unique_ptr<ModelSkin> skin = loadSkin(path.c_str());
    if (!skin)
        return r;
    // The skin already holds red-first bytes, bottom row first, so they are compared as they are.
    r = {true, skin->width, skin->height, skin->pixels};
    EXPECT_EQ(ModelSkin::kBmp, skin->kind) << path;
    return r;
}

TEST(BmpLoaders, AcceptTheSameFilesAndGiveTheSamePixels)
{
    const struct {
        const char* name;
        std::function<Result(const std::string&)> load;
        // Points at the Verdict flag that states whether this loader should accept a case.
        bool Verdict::*accepts;
    } loaders[] = {
        {"level texture", viaLevelTexture, &Verdict::level},
        {"picture", viaPicture, &Verdict::picture},
        {"skin", viaSkin, &Verdict::skin},
    };
    int index = 0;
    for (const Case& c : cases()) {
        // Each case gets its own file: agree_0.bmp, agree_1.bmp and so on.
        const std::string path = "agree_" + std::to_string(index++) + ".bmp";
        ASSERT_TRUE(content::writeFileBytes(path, c.file)) << c.name;
        for (const auto& loader : loaders) {
            const Result r = loader.load(path);
            const bool expected = c.accepted.*loader.accepts;
            EXPECT_EQ(expected, r.loaded) << c.name << ": " << loader.name;
            // Sizes and pixels are compared only where the loader was expected to accept and did;
            // a wrong verdict has already been reported on the line above.
            if (!expected || !r.loaded)
                continue;
            EXPECT_EQ(c.w, r.w) << c.name << ": " << loader.name;
            EXPECT_EQ(c.h, r.h) << c.name << ": " << loader.name;
            EXPECT_EQ(c.rgb, r.rgb) << c.name << ": " << loader.name;
        }
    }
}

} // namespace
