// The settings file: the five numbers, their defaults and unreadable values.
#include "core/Settings.h"
#include "support/OwnTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct SettingsCase {
    const char* name;
    const char* content; // nullptr: no file
    int width, height, colourBits, depthBits;
    bool smoothing, fullscreen;
};

void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsFileTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFileTest, ReadsFileIntoRecord)
{
    const SettingsCase& c = GetParam();
    std::string path = std::string("settings_") + c.name + ".ini";
    std::filesystem::remove(path);
    if (c.content)
        std::ofstream(path) << c.content;

    Settings s;
    s.readFile(path.c_str());
    EXPECT_EQ(s.screenWidth, c.width);
    EXPECT_EQ(s.screenHeight, c.height);
    EXPECT_EQ(s.colourBits, c.colourBits);
    EXPECT_EQ(s.depthBits, c.depthBits);
    EXPECT_EQ(s.smoothing, c.smoothing);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    // The fixed values and switches, whatever the file says.
    EXPECT_EQ(s.nearPlane, 1);
    EXPECT_EQ(s.farPlane, 10000);
    EXPECT_FALSE(s.quitRequested);
    EXPECT_TRUE(s.drawWorld);
    EXPECT_TRUE(s.texturing);
    EXPECT_TRUE(s.collisionOn);
    EXPECT_FALSE(s.inMenu);
    EXPECT_FLOAT_EQ(s.goreLevel, 1.0f);
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileTest,
    ::testing::Values(
        SettingsCase{"zeros", "0 0 0 0 0", 320, 240, 16, 16, false, false},
        SettingsCase{"unknown_index", "7 1 1 1 1", 800, 600, 32, 32, true, true},
        SettingsCase{"five_lines", "1\n0\n1\n1\n0\n", 640, 480, 16, 32, true, false},
        SettingsCase{"one_line", "1 0 1 1 0", 640, 480, 16, 32, true, false},
        SettingsCase{"missing", nullptr, 800, 600, 32, 16, true, true},
        SettingsCase{"extra_numbers", "3 1 0 0 0 9 9", 1024, 768, 32, 16, false, false},
        // A word keeps only its own value's default: smoothing stays on.
        SettingsCase{"word", "0 0 yes 0 0", 320, 240, 16, 16, true, false},
        SettingsCase{"glued", "1 0x 0 1 0", 640, 480, 32, 32, false, false},
        SettingsCase{"too_large", "99999999999 0 0 0 0", 800, 600, 16, 16, false, false},
        SettingsCase{"too_few", "0 0", 320, 240, 16, 16, true, true},
        SettingsCase{"empty", "", 800, 600, 32, 16, true, true},
        SettingsCase{"signed", "+1 -1 0 0 +0", 640, 480, 32, 16, false, false},
        // A UTF-8 byte-order mark, as some editors write it, is not part of the first number.
        SettingsCase{"byte_order_mark",
                     "\xEF\xBB\xBF"
                     "0 0 0 0 0",
                     320, 240, 16, 16, false, false},
        SettingsCase{"byte_order_mark_alone", "\xEF\xBB\xBF", 800, 600, 32, 16, true, true},
        SettingsCase{"byte_order_mark_twice",
                     "\xEF\xBB\xBF\xEF\xBB\xBF"
                     "0 0 0 0 0",
                     800, 600, 16, 16, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The record reads "kelvaron.ini" in the current folder when constructed.
TEST(SettingsConstruction, ReadsKelvaronIniInCurrentFolder)
{
    testsupport::OwnTestFolder folder;
    std::ofstream("kelvaron.ini") << "0 0 0 1 0\n";
    Settings withFile;
    std::filesystem::remove("kelvaron.ini");
    Settings withoutFile;

    EXPECT_EQ(withFile.screenWidth, 320);
    EXPECT_EQ(withFile.depthBits, 32);
    EXPECT_FALSE(withFile.fullscreen);
    EXPECT_EQ(withoutFile.screenWidth, 800);
    EXPECT_EQ(withoutFile.depthBits, 16);
    EXPECT_TRUE(withoutFile.fullscreen);
}

// Bytes this process has read from files so far.
long long bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return -1;
}

// A long file is read only as far as its first kFileBytesRead bytes: a huge
// one costs no more than a short one, and numbers beyond that part are not
// read.
TEST(SettingsFile, ALongFileIsReadOnlyAsFarAsItsFirstPart)
{
    testsupport::OwnTestFolder folder;
    const std::size_t part = Settings::kFileBytesRead;
    struct Case {
        const char* name;
        std::string content;
        int width;
        bool fullscreen;
    };
    const Case cases[] = {
        {"numbers_then_blanks", "0 0 0 0 0\n" + std::string(3 * part, ' '), 320, false},
        {"numbers_end_the_part", std::string(part - 9, ' ') + "0 0 0 0 0" + std::string(part, ' '),
         320, false},
        // The fifth number is cut where the part ends: "01" reads as 0.
        {"fifth_number_cut", std::string(part - 9, ' ') + "0 0 0 0 01", 320, false},
        {"numbers_beyond_the_part", std::string(part, ' ') + "0 0 0 0 0", 800, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(c.name, std::ios::binary) << c.content;
        Settings s;
        s.readFile(c.name);
        EXPECT_EQ(s.screenWidth, c.width);
        EXPECT_EQ(s.fullscreen, c.fullscreen);
    }

    // The five numbers, then 256 MB of zero bytes (a sparse file, so it
    // takes no disk space).
    {
        std::ofstream("huge.ini", std::ios::binary) << "0 0 0 0 0\n";
    }
    ASSERT_EQ(::truncate("huge.ini", 256ll << 20), 0);
    const long long before = bytesReadSoFar();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    Settings s;
    s.readFile("huge.ini");
    const long long read = bytesReadSoFar() - before;
    EXPECT_EQ(s.screenWidth, 320);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_LT(read, 1ll << 20) << "bytes read for a file of 256 MB";
}

} // namespace
