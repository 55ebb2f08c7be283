// WAD3 archives: mapping, the texture cache, malformed archives, and the
// content library's writer that the fixtures rely on.
#include "Wad.h"
#include "MapFixtures.h"
#include "TextureEntry.h"
#include "Wad3Writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

using namespace trevisk;
using namespace trevisk_test;

namespace {

// Reads four bytes as a little-endian value; the top byte is widened before the 24-bit shift so it
// cannot land in the sign bit of an int. Bytes 01 02 00 00 give 0x0201, that is 513. The bytes at
// at to at+3 must exist.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// Writes v low byte first, so u32 at the same place reads v back.
void setU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// The archive is written to a file and mapped like the parser maps it; the
// lookup unmaps the view itself when it throws.
std::string lookupMessage(const std::vector<std::uint8_t>& bytes, const char* name)
{
    writeFile("lookup.wad", std::string(bytes.begin(), bytes.end()));
    const std::uint8_t* base = nullptr;
    std::uint32_t size = 0;
    // Maps the file and fills base and size, the same way the converter opens an archive.
    mapWadFile("lookup.wad", &base, &size);
    TextureEntry head;
    int status = -1;
    try {
        head.findOrLoad(name, base, size, status);
    } catch (const CWADException& e) {
        EXPECT_EQ(e.errorCode, 0u);
        return e.describe();
    }
    // Only the non-throwing path unmaps here.
    unmapWad(base, size);
    // In these tests status is 1 when the texture was loaded from the archive, 0 when it was
    // already cached, and 2 when it was not found.
    return "status " + std::to_string(status);
}

// Bytes placed so that they end exactly where an inaccessible page begins:
// any read past the end faults.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<std::uint8_t>& bytes)
    {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        // The bytes are rounded up to whole pages, plus one guard page. With 4096-byte pages and
        // 5000 bytes this gives 2 + 1 = 3 pages, 12288 bytes in all.
        pages_ = (bytes.size() + page - 1) / page + 1;
        length_ = pages_ * page;
        auto* block = static_cast<std::uint8_t*>(
            ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        block_ = block;
        ::mprotect(block + length_ - page, page, PROT_NONE);
        // The data ends on the last byte before the guard page. In the example above it starts at
        // 8192 - 5000 = 3192.
        data_ = block + length_ - page - bytes.size();
        std::memcpy(data_, bytes.data(), bytes.size());
        size_ = static_cast<std::uint32_t>(bytes.size());
    }
    // Unmaps the whole block, guard page included.
    ~GuardedBytes() { ::munmap(block_, length_); }
    const std::uint8_t* data() const { return data_; }
    std::uint32_t size() const { return size_; }

private:
    void* block_;
    std::size_t pages_, length_;
    std::uint8_t* data_;
    std::uint32_t size_;
};

// Builds an archive in memory, with each texture filled with the single colour 1, 2, 3.
std::vector<std::uint8_t> wadWith(const std::vector<TextureSpec>& textures)
{
    content::Wad3Writer w;
    for (const auto& t : textures)
        EXPECT_TRUE(w.addSolidTexture(t.name, t.width, t.height, 1, 2, 3));
    return w.build();
}

} // namespace

class WadArchives : public ScratchFolderTest {};

TEST_F(WadArchives, MalformedArchivesThrowTheirMessages)
{
    std::vector<std::uint8_t> good = wadWith({{"WALL", 16, 16}});
    std::vector<std::uint8_t> badMagic = good;
    // Turns the header id "WAD3" into "WAD2".
    badMagic[3] = '2';
    std::vector<std::uint8_t> longDirectory = good;
    // Offset 4 holds the lump count. One more lump than exists makes the directory run past the
    // end of the archive.
    setU32(longDirectory, 4, u32(good, 4) + 1);
    std::vector<std::uint8_t> hugeDirectory = good;
    setU32(hugeDirectory, 4, 0xFFFFFFFFu); // count * 32 must not wrap around
    std::vector<std::uint8_t> lumpPastEnd = good;
    // Offset 8 holds the directory's position, and an entry's first field is its lump's position.
    // Here that position points to the end of the archive.
    setU32(lumpPastEnd, u32(good, 8), static_cast<std::uint32_t>(good.size()));
    std::vector<std::uint8_t> lumpHeaderCut = good;
    // Only 20 bytes are left, fewer than the 40-byte lump header (16-byte name, width, height,
    // four level offsets) that must be read there.
    setU32(lumpHeaderCut, u32(good, 8), static_cast<std::uint32_t>(good.size() - 20));

    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {std::vector<std::uint8_t>(good.begin(), good.begin() + 11), "WAD3 file is malformed."},
        {badMagic, "Invalid WAD3 header id."},
        {longDirectory, "WAD3 file is malformed."},
        {hugeDirectory, "WAD3 file is malformed."},
        {lumpPastEnd, "Invalid lump entry; filepos is malformed."},
        {lumpHeaderCut, "Invalid lump entry; filepos is malformed."},
        {good, "status 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookupMessage(c.bytes, "WALL"), c.expected);
}

TEST(WadLookup, SkipsLumpsOfOtherTypesAndReadsTheLumpSize)
{
    content::Wad3Writer w;
    // An earlier lump named WALL with type 0x42 has to be passed over, because only type 0x43
    // lumps are textures.
    w.addRawLump("WALL", 0x42, std::vector<std::uint8_t>(64, 0xEE));
    ASSERT_TRUE(w.addSolidTexture("wall", 32, 48, 9, 9, 9));
    std::vector<std::uint8_t> bytes = w.build();
    TextureEntry head;
    int status = -1;
    TextureEntry* e =
        head.findOrLoad("Wall", bytes.data(), static_cast<std::uint32_t>(bytes.size()), status);
    ASSERT_EQ(status, 1);
    ASSERT_EQ(e, head.next);
    EXPECT_EQ(e->width, 32u);
    EXPECT_EQ(e->height, 48u);
    EXPECT_STREQ(e->name, "Wall"); // the name as the map spells it

    // A cached texture is found without any archive (null base, size 0), and status 0 reports the
    // cache hit.
    TextureEntry* again = head.findOrLoad("WALL", nullptr, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(again, e);
    EXPECT_EQ(
        head.findOrLoad("floor", bytes.data(), static_cast<std::uint32_t>(bytes.size()), status),
        nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(head.count(), 2);
}

TEST(WadLookup, SixteenCharacterLumpNamesAreComparedWithoutOverRead)
{
    // The directory is the last part of the archive, so the last lump's
    // 16-byte name (no NUL) ends the archive, right before a guard page.
    GuardedBytes bytes(wadWith({{"ABCDEFGHIJKLMNOP", 16, 16}}));
    // Confirms that the lump's unterminated 16-byte name is the archive's last bytes.
    ASSERT_EQ(std::memcmp(bytes.data() + bytes.size() - 16, "ABCDEFGHIJKLMNOP", 16), 0);
    TextureEntry head;
    int status = -1;
    TextureEntry* e = head.findOrLoad("abcdefghijklmnop", bytes.data(), bytes.size(), status);
    ASSERT_EQ(status, 1);
    EXPECT_STREQ(e->name, "abcdefghijklmnop");
    // A wanted name longer than any lump name can hold is found nowhere.
    EXPECT_EQ(head.findOrLoad("ABCDEFGHIJKLMNOPQ", bytes.data(), bytes.size(), status), nullptr);
    EXPECT_EQ(head.findOrLoad("ABCDEFGHIJKLMNOPX", bytes.data(), bytes.size(), status), nullptr);
    EXPECT_EQ(status, 2);
}

class WadMapping : public ScratchFolderTest {};

TEST_F(WadMapping, MapsAnArchiveReadOnlyAndResolvesBackslashesAndCase)
{
    std::filesystem::create_directories("Textures/Sub");
    writeWad("Textures/Sub/Demo.WAD", {{"WALL", 16, 16}});
    const std::uint8_t* base = nullptr;
    std::uint32_t size = 0;
    // Neither the separators nor the letter case match the path on disk, yet the file is found.
    mapWadFile("textures\\sub\\demo.wad", &base, &size);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(size, std::filesystem::file_size("Textures/Sub/Demo.WAD"));
    EXPECT_EQ(std::memcmp(base, "WAD3", 4), 0);
    unmapWad(base, size);
    // A null view pointer asks only for the size.
    mapWadFile(folder + "\\TEXTURES\\SUB\\DEMO.wad", nullptr, &size); // absolute, no view wanted
    EXPECT_GT(size, 12u);
}

TEST_F(WadMapping, MissingArchivesThrowTheSystemError)
{
    struct Case {
        std::string path;
        std::string expected;
    } cases[] = {{"", std::strerror(ENOENT)},
                 {"nothing.wad", std::strerror(ENOENT)},
                 {".", std::strerror(EISDIR)}};
    for (const Case& c : cases) {
        try {
            mapWadFile(c.path, nullptr, nullptr);
            ADD_FAILURE() << "no exception for " << c.path;
        } catch (const CWADException& e) {
            // A system failure carries no message text, only errno, and describe() turns that into
            // the strerror text.
            EXPECT_EQ(e.message, nullptr);
            EXPECT_NE(e.errorCode, 0u);
            EXPECT_EQ(e.describe(), c.expected) << c.path;
        }
    }
}

TEST(Wad3Writer, WritesFullMiptexLumpsWithFourMipLevelsAndAPalette)
{
    content::Wad3Writer w;
    std::vector<std::uint8_t> rgb(32 * 16 * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        std::size_t texel = i / 3;
        // The 512 texels take far more than 256 colours (the red channel wraps every 52 texels),
        // so the writer must choose a palette.
        rgb[i] = std::uint8_t(texel * 5); // many colours: the palette is reduced
        rgb[i + 1] = std::uint8_t(texel / 2);
        rgb[i + 2] = std::uint8_t(255 - texel);
    }
    ASSERT_TRUE(w.addTexture("GRADIENT", 32, 16, rgb));
    EXPECT_FALSE(w.addTexture("SHORT", 32, 16, std::vector<std::uint8_t>(10)));
    std::vector<std::uint8_t> b = w.build();

    ASSERT_EQ(std::memcmp(b.data(), "WAD3", 4), 0);
    ASSERT_EQ(u32(b, 4), 1u);
    std::size_t dir = u32(b, 8);
    // The directory is the last part of the archive: one 32-byte entry.
    ASSERT_EQ(dir + 32, b.size());
    std::size_t lump = u32(b, dir);
    EXPECT_EQ(b[dir + 12], 0x43);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[dir + 16])), "GRADIENT");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[lump])), "GRADIENT");
    EXPECT_EQ(u32(b, lump + 16), 32u);
    EXPECT_EQ(u32(b, lump + 20), 16u);
    std::size_t mip[4];
    for (int i = 0; i < 4; ++i)
        mip[i] = u32(b, lump + 24 + 4 * i);
    // Level 0 follows the 40-byte lump header. The levels take 32×16 = 512, 16×8 = 128, 8×4 = 32
    // and 4×2 = 8 bytes.
    EXPECT_EQ(mip[0], 40u);
    EXPECT_EQ(mip[1], mip[0] + 32 * 16);
    EXPECT_EQ(mip[2], mip[1] + 16 * 8);
    EXPECT_EQ(mip[3], mip[2] + 8 * 4);
    // The levels here start at 40, 552, 680 and 712, so the palette's 16-bit count sits at lump +
    // 720.
    std::size_t palette = lump + mip[3] + 4 * 2;
    EXPECT_EQ(b[palette] | b[palette + 1] << 8, 256);
    // The stored size is 720 + 2 + 768 + 2 = 1492, a multiple of 4.
    EXPECT_EQ(u32(b, dir + 4), palette + 2 + 768 + 2 - lump); // stored size, padded to 4 bytes

    // Each texel of the first level maps to a palette colour near its own.
    const std::uint8_t* colours = &b[palette + 2];
    int worst = 0;
    for (std::size_t t = 0; t < 32 * 16; ++t) {
        const std::uint8_t* c = colours + 3 * b[lump + mip[0] + t];
        for (int a = 0; a < 3; ++a)
            worst = std::max(worst, std::abs(int(c[a]) - int(rgb[3 * t + a])));
    }
    // No channel of any texel is more than 24 away from its palette colour.
    EXPECT_LE(worst, 24);
}

TEST(Wad3Writer, KeepsExactColoursWhenThereAreFewAndAveragesMipLevels)
{
    // 2 x 2 blocks of red and black in a checker pattern: the first mip
    // level must show the same checker one texel per block.
    std::vector<std::uint8_t> rgb(16 * 16 * 3, 0);
    for (std::size_t y = 0; y < 16; ++y)
        for (std::size_t x = 0; x < 16; ++x)
            if ((x / 2 + y / 2) % 2 == 0)
                rgb[3 * (y * 16 + x)] = 200;
    content::Wad3Writer w;
    ASSERT_TRUE(w.addTexture("CHECKER", 16, 16, rgb));
    std::vector<std::uint8_t> b = w.build();
    std::size_t lump = u32(b, u32(b, 8));
    // Offset 36 holds level 3; that 2×2 level is 4 bytes, after which comes the palette count.
    std::size_t palette = lump + u32(b, lump + 36) + 4;
    const std::uint8_t* colours = &b[palette + 2];
    // With only two colours the palette keeps them exactly: index 0 is black and index 1 is red.
    const std::uint8_t exact[6] = {0, 0, 0, 200, 0, 0};
    EXPECT_EQ(std::memcmp(colours, exact, 6), 0);
    // Offset 28 holds level 1, 8×8. Each 2×2 block averages to a single colour, so texel (x, y) is
    // red (index 1) when x + y is even.
    const std::uint8_t* level1 = &b[lump + u32(b, lump + 28)];
    for (std::size_t y = 0; y < 8; ++y)
        for (std::size_t x = 0; x < 8; ++x)
            EXPECT_EQ(level1[y * 8 + x], (x + y) % 2 == 0 ? 1 : 0) << x << "," << y;
}
