// The run folder holds every file the game reads by name, at its exact path
// (letter case included, although the game's loaders would forgive it), and
// the level textures are also in the WAD3 archive that the maps name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "DemoInventory.h"
#include "support/RunFolder.h"

using namespace content_test;
using namespace testsupport;

namespace {

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

void expectFile(const std::string& relative)
{
    EXPECT_TRUE(std::filesystem::is_regular_file(runPath(relative))) << "missing: " << relative;
}

// A 24-bit BMP as the game's readers take it: "BM", 24 bits, rows without
// padding (width a multiple of 4) and the image size stated in the header.
void expectGameBmp(const std::string& relative)
{
    const std::vector<std::uint8_t> b = readBytes(runPath(relative));
    ASSERT_GE(b.size(), 54u) << relative;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    const std::uint32_t width = le32(b, 18), height = le32(b, 22);
    EXPECT_EQ(b[28] | (b[29] << 8), 24) << relative;
    EXPECT_EQ(width % 4, 0u) << relative;
    EXPECT_EQ(le32(b, 34), width * height * 3) << relative;
    EXPECT_EQ(b.size(), le32(b, 10) + width * height * 3) << relative;
}

} // namespace

TEST(RunFolderFiles, LevelsAiFilesAndSettings)
{
    ASSERT_TRUE(std::filesystem::is_directory(runFolder()))
        << "no run folder at " << runFolder() << ": build the run_folder target";
    for (const LevelInfo& level : demoLevels()) {
        expectFile(level.file);
        expectFile(level.aiFile);
    }
    std::ifstream ini(runPath("kelvaron.ini"));
    std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "2 1 1 0 0\n");
}

TEST(RunFolderFiles, EveryLevelTextureIsAGameBmp)
{
    std::set<std::string> names;
    for (const LevelInfo& level : demoLevels()) {
        const std::vector<std::string> textures = levelTextures(runPath(level.file));
        EXPECT_FALSE(textures.empty()) << level.file;
        names.insert(textures.begin(), textures.end());
    }
    for (const std::string& name : names) {
        expectFile("gfx/" + name + ".bmp");
        expectGameBmp("gfx/" + name + ".bmp");
    }
}

TEST(RunFolderFiles, MeshesSkinsPicturesAndSounds)
{
    for (const MeshInfo& m : demoMeshes()) {
        expectFile(m.mesh);
        expectFile(m.skin);
    }
    for (const std::string& picture : demoPictures()) {
        expectFile(picture);
        expectGameBmp(picture);
    }
    for (const SoundInfo& sound : demoSounds())
        expectFile(sound.path);
}

TEST(RunFolderFiles, FilesNamedByLevelEntitiesExist)
{
    int named = 0;
    for (const LevelInfo& level : demoLevels())
        for (const LevelProperty& p : levelProperties(runPath(level.file))) {
            if (p.key == "File_Path") {
                // The game loads the value up to its first '.' followed by "wav".
                expectFile(p.value.substr(0, p.value.find('.') + 1) + "wav");
                ++named;
            } else if (p.key == "camera_sound_file" || p.key == "entity_model_text" ||
                       (p.key == "entity_model" && p.value.find('/') != std::string::npos)) {
                expectFile(p.value);
                ++named;
            }
        }
    EXPECT_GE(named, 4); // the menu's sound node, a shot's sound, an own mesh and its skin
}

TEST(RunFolderFiles, WadArchiveHoldsEveryLevelTextureWithItsMipLevels)
{
    const std::string wadPath = runFolder() + "/../content_work/kelvaron.wad";
    const std::vector<std::uint8_t> wad = readBytes(wadPath);
    ASSERT_GE(wad.size(), 12u) << wadPath;
    ASSERT_EQ(std::memcmp(wad.data(), "WAD3", 4), 0);
    const std::uint32_t count = le32(wad, 4), directory = le32(wad, 8);
    ASSERT_LE(directory + count * 32ull, wad.size());
    std::set<std::string> lumps;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + i * 32;
        ASSERT_EQ(wad[entry + 12], 0x43) << "entry " << i << " is not a miptex lump";
        const std::string name(reinterpret_cast<const char*>(&wad[entry + 16]),
                               strnlen(reinterpret_cast<const char*>(&wad[entry + 16]), 16));
        const std::uint32_t at = le32(wad, entry), size = le32(wad, entry + 4);
        ASSERT_LE(at + size, wad.size());
        const std::uint32_t w = le32(wad, at + 16), h = le32(wad, at + 20);
        // Four mip levels one after the other, then 2 bytes of count and a 256-colour palette.
        std::uint32_t expected = 40;
        for (int level = 0; level < 4; ++level) {
            EXPECT_EQ(le32(wad, at + 24 + 4 * level), expected) << name << " mip " << level;
            expected += (w >> level) * (h >> level);
        }
        EXPECT_GE(size, expected + 2 + 768) << name;
        EXPECT_EQ(wad[at + expected] | (wad[at + expected + 1] << 8), 256) << name;
        lumps.insert(name);
    }
    for (const LevelInfo& level : demoLevels())
        for (const std::string& texture : levelTextures(runPath(level.file)))
            EXPECT_TRUE(lumps.count(texture))
                << texture << " of " << level.file << " is not in the WAD";
}
