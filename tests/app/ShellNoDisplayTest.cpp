// The game on the real window system with no display to show it: no DISPLAY
// at all, or one that does not answer. The entry prints one line saying so
// and ends with 1, rather than running on a display nobody sees.
#include "app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

struct NoDisplayCase {
    const char* name;
    const char* display; // nullptr: no DISPLAY at all
};

void PrintTo(const NoDisplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShellNoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(ShellNoDisplay, PrintsOneLineAndEndsWithOne)
{
    const NoDisplayCase& c = GetParam();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A game that runs on without a display is stopped by the alarm.
            alarm(20);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            if (c.display)
                setenv("DISPLAY", c.display, 1);
            else
                unsetenv("DISPLAY");
            // Ends without the leak check: the window system's libraries
            // loaded by the failed start are still held.
            std::_Exit(WinMain(0, nullptr));
        },
        // The game's one line comes last (a window system library tried on
        // the way may print its own complaint first).
        ::testing::ExitedWithCode(1), "(^|\n)The Kelvaron: no display was found\n$");
}

INSTANTIATE_TEST_SUITE_P(Displays, ShellNoDisplay,
                         ::testing::Values(NoDisplayCase{"unset", nullptr},
                                           // Nothing listens there (no server, no socket).
                                           NoDisplayCase{"not_answering", ":1234"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
