// The plain game's ends, each run under an X server of the test's own with
// OpenAL Soft writing the mixed output to a WAV file: Escape and the
// window's close box end it with 0, a level that does not load with 1. On
// every end the sound device is closed, so the library reports no device
// left open and the WAV file's header gives the length of the data that
// follows it. A start from a folder without the game's data ends with 1 and
// one line on standard error naming the level and the log; one whose debug
// log is a FIFO says so there and plays on.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "PlainGame.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

uint32_t u32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Why the WAV file at `path` is not a finished one ("" when it is): the RIFF
// length is the file's size less 8 and the data chunk ends at the file's
// end. `seconds` gets the data's length by the format's byte rate.
std::string unfinishedWave(const std::string& path, double& seconds)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return "not a WAV file (" + std::to_string(b.size()) + " bytes)";
    if (u32(b, 4) != b.size() - 8)
        return "RIFF length " + std::to_string(u32(b, 4)) + " for a file of " +
               std::to_string(b.size()) + " bytes";
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(b, at + 4);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && at + 24 <= b.size())
            byteRate = u32(b, at + 16);
        if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (at + 8 + static_cast<uint64_t>(size) != b.size())
                return "data length " + std::to_string(size) + " with " +
                       std::to_string(b.size() - at - 8) + " bytes of data";
            seconds = byteRate ? static_cast<double>(size) / byteRate : 0.0;
            return byteRate ? "" : "no format chunk before the data";
        }
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return "no data chunk";
}

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How a run ends.
enum class End { Escape, CloseBox, FailedLevel };

class GameExits : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(e2e::preparePlainGame(server)); }

    // Starts the plain game in `folder` (absolute) with its sound written to
    // `name`.wav beside the folder and its error output to `name`.err.
    void startGame(const std::string& folder, const std::string& name)
    {
        const std::string base = fs::absolute(name).string();
        wave = base + ".wav";
        errors = base + ".err";
        log = folder + "/kry_debug.txt";
        fs::remove(wave);
        std::ofstream(base + ".conf")
            << "[general]\ndrivers = wave\n[wave]\nfile = " << wave << "\n";
        e2e::ProcessExtras extras;
        extras.environment = {"ALSOFT_CONF=" + base + ".conf", "ALSOFT_DRIVERS=wave"};
        extras.errorFile = errors;
        ASSERT_TRUE(game.start({e2e::plainGameBinary()}, folder, extras));
    }

    // The game's end, its exit code, and the finished output.
    void expectEnd(int expectedCode, double minimumSeconds)
    {
        int code = -1;
        ASSERT_TRUE(game.wait(120.0, code)) << "the game did not end";
        EXPECT_EQ(code, expectedCode);
        const std::string text = readText(errors);
        EXPECT_EQ(text.find("device not closed"), std::string::npos) << text;
        double seconds = 0.0;
        EXPECT_EQ(unfinishedWave(wave, seconds), "") << wave;
        EXPECT_GE(seconds, minimumSeconds) << "of sound written";
        std::printf("exit %d, %.2f s of sound in %s\n", code, seconds, wave.c_str());
    }

    e2e::Process server; // ended after the game
    e2e::Process game;
    std::string wave, errors, log;
};

TEST_F(GameExits, EveryEndClosesTheSoundDeviceAndFinishesTheOutput)
{
    const struct Case {
        const char* name;
        End end;
        int code;
    } cases[] = {{"EndByEscape", End::Escape, 0},
                 {"EndByCloseBox", End::CloseBox, 0},
                 {"EndByFailedLevel", End::FailedLevel, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const std::string folder = e2e::copyRunFolder(c.name, 2, why);
        ASSERT_FALSE(folder.empty()) << why;
        if (c.end == End::FailedLevel)
            fs::remove(fs::path(folder) / "levels" / "level1.dvk");
        startGame(folder, c.name);
        // The option menu is up, its sound nodes and enemy voices playing.
        ASSERT_TRUE(e2e::waitForLines(log, "PLAYER INIT AT: ", 1, 120.0))
            << "the game did not come up";
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        int code = -1;
        bool ended = false;
        // A key held across frames (a press during a load may fall between
        // two polls), again until the game ends.
        for (int press = 0; press < 20 && !ended; ++press) {
            if (c.end == End::Escape)
                e2e::holdKey("Escape", 300);
            else if (c.end == End::FailedLevel)
                e2e::holdKey("l", 150);
            else
                EXPECT_TRUE(e2e::closeWindowTitled("The Kelvaron")) << "no game window";
            ended = game.wait(3.0, code);
        }
        ASSERT_TRUE(ended) << "the game did not end";
        expectEnd(c.code, 0.5);
        if (c.end == End::FailedLevel) {
            EXPECT_NE(readText(errors).find("The Kelvaron: could not load \"levels/level1.dvk\""),
                      std::string::npos)
                << readText(errors);
        }
    }
}

TEST_F(GameExits, AStartWithoutTheGamesDataSaysWhyOnTheErrorOutput)
{
    const fs::path folder = fs::absolute("EmptyStart");
    fs::remove_all(folder);
    fs::create_directories(folder);
    startGame(folder.string(), "EmptyStart");
    expectEnd(1, 0.0);
    // One line names the level that could not be loaded and the log.
    std::vector<std::string> ours;
    std::istringstream lines(readText(errors));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("The Kelvaron:", 0) == 0)
            ours.push_back(line);
    EXPECT_EQ(ours, (std::vector<std::string>{"The Kelvaron: could not load "
                                              "\"levels/optionmenu.dvk\" (file not found); "
                                              "see kry_debug.txt"}))
        << readText(errors);
    // The log stays, with the reason.
    EXPECT_GE(e2e::countLines(log, "ERROR:  >> FILE NOT FOUND levels/optionmenu.dvk"), 1);
}

// A debug log path that is a FIFO nobody reads is neither waited on nor
// written: one line on the error output says so, and the game comes up and
// ends by Escape as ever.
TEST_F(GameExits, ADebugLogThatIsAFifoIsToldAndTheGamePlaysOn)
{
    std::string why;
    const std::string folder = e2e::copyRunFolder("LogFifo", 2, why);
    ASSERT_FALSE(folder.empty()) << why;
    const std::string fifo = folder + "/kry_debug.txt";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    startGame(folder, "LogFifo");
    const std::string told = "The Kelvaron: cannot write the debug log \"kry_debug.txt\" (a FIFO, "
                             "not a regular file); the game goes on without it";
    ASSERT_TRUE(e2e::waitForLines(errors, told, 1, 120.0)) << "the game waits on the FIFO";
    // The option menu's load takes a while; Escape is held until the game ends.
    int code = -1;
    ASSERT_TRUE(e2e::endByEscape(game, code, 40)) << "the game did not end by Escape";
    expectEnd(0, 0.0);
    EXPECT_EQ(e2e::countLines(errors, "The Kelvaron:"), 1) << readText(errors);
    struct stat st;
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it was";
}

} // namespace
