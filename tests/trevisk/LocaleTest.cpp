// Numbers in the map are read the same whatever the process's locale: a
// conversion under a comma-decimal locale (as the dialog runs when the
// user's environment names one) gives the same three files byte for byte.
#include "Convert.h"
#include "MapFixtures.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

using namespace trevisk_test;

namespace {

// Switches the C locale to a comma-decimal one: an installed one, or one
// made here with localedef into the scratch folder (found through
// LOCPATH). Empty when none can be had, with the reason in `why`.
std::string commaLocale(const std::string& folder, std::string& why)
{
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name))
            return name;
    std::string made = folder + "/locales";
    std::filesystem::create_directories(made);
    std::string command =
        "localedef -i de_DE -f UTF-8 " + made + "/de_DE.UTF-8 >localedef.txt 2>&1";
    int status = std::system(command.c_str());
    ::setenv("LOCPATH", made.c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return "de_DE.UTF-8";
    ::unsetenv("LOCPATH");
    why = "no comma-decimal locale is installed and localedef could not make one (status " +
          std::to_string(status) + "): " + readFile("localedef.txt");
    return {};
}

class Locale : public ConvertingTest {
protected:
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        ConvertingTest::TearDown();
    }
};

} // namespace

TEST_F(Locale, CommaDecimalLocaleGivesTheSameFiles)
{
    writeWad("a.wad", {{"WALL", 64, 64}});
    // Half offsets and scales, and plane points with fractions.
    std::string map = worldHead("a.wad") + "{\n" +
                      faceLine({0, 0, 64}, {0, 0, 0}, {0, 64, 0}, "WALL") +
                      faceLine({64.5, 64, 0}, {64.5, 0, 0}, {64.5, 0, 64}, "WALL", "[ 0 1 0 0.5 ]",
                               "[ 0 0 -1 0.25 ]") +
                      faceLine({64, 0, 0}, {0, 0, 0}, {0, 0, 64}, "WALL", "[ 1 0 0 0.5 ]",
                               "[ 0 0 -1 0 ]", "0.5 0.5") +
                      faceLine({0, 64, 64}, {0, 64, 0}, {64, 64, 0}, "WALL", "[ 1 0 0 0 ]",
                               "[ 0 0 -1 0 ]", "0.25 2.5") +
                      faceLine({0, 64, 0}, {0, 0, 0}, {64, 0, 0}, "WALL", "[ 1 0 0 0 ]",
                               "[ 0 -1 0 0 ]", "1.5 0.75") +
                      faceLine({64, 0, 32.25}, {0, 0, 32.25}, {0, 64, 32.25}, "WALL",
                               "[ 0.5 0 0 1.5 ]", "[ 0 -0.5 0 0 ]") +
                      "}\n}\n";
    ASSERT_EQ(convert(map), 0) << out;
    const std::string level = readFile("out.dvk"), binary = readFile("test.cmf"),
                      dump = readFile("Debug.txt");
    std::filesystem::remove("out.dvk");

    std::string why;
    std::string name = commaLocale(folder, why);
    if (name.empty())
        GTEST_SKIP() << why;
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(",")) << name;
    EXPECT_EQ(convert(map), 0) << out;
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(readFile("out.dvk"), level);
    EXPECT_EQ(readFile("test.cmf"), binary);
    EXPECT_EQ(readFile("Debug.txt"), dump);
}

TEST_F(Locale, NumbersAreReadAsTheCLibraryReadsThemInTheCLocale)
{
    // Other spellings of the same numbers give the same level file: a
    // sign, leading zeros, a fraction or exponent, hexadecimal, a leading
    // tab, and text after the number. (A minus zero is another number.)
    writeWad("a.wad", {{"WALL", 64, 64}});
    auto map = [](const std::string& n64, const std::string& zero, const std::string& one) {
        std::string out = boxFaces({0, 0, 0}, {64, 64, 64});
        std::string result;
        for (std::size_t at = 0; at < out.size();) {
            std::size_t end = out.find_first_of(" \n", at);
            std::string token = out.substr(at, end - at);
            if (token == "64")
                token = n64;
            else if (token == "0")
                token = zero;
            else if (token == "1")
                token = one;
            result += token + out[end];
            at = end + 1;
        }
        return worldHead("a.wad") + "{\n" + result + "}\n}\n";
    };
    ASSERT_EQ(convert(map("64", "0", "1")), 0) << out;
    const std::string plain = readFile("out.dvk");
    struct Case {
        const char *n64, *zero, *one;
    } cases[] = {
        {"+64", "000", "+1"},
        {"0064", "0.0", "1.0"},
        {"6.4e1", "0e5", "10e-1"},
        {"0x40", "0x0", "0x1p0"},
        {"\t64", "+0.000", "1abc"},
        {"64.0000000000000000001", "+0", "0001"},
        // Numbers cut short where the token ends, read no further.
        {"64e", "0x", "1e+"},
        {"0x40p", "0x.", "1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.n64) + " " + c.zero + " " + c.one);
        ASSERT_EQ(convert(map(c.n64, c.zero, c.one)), 0) << out;
        EXPECT_EQ(readFile("out.dvk"), plain);
    }
}
