// The shipped portal level in the plain game through real keys and mouse
// motion from xdotool (as the crosshair's shots are checked), by a player who
// arrives as a fresh start leaves it: the handgun and the machine gun, no
// rounds. The run folder is a copy of the demo one whose option menu and
// levels 1 to 3 are the option menu with its level end moved onto its start,
// so the game frame's level-exit rule leads on with no key (the credits' scene
// in between leads on by itself) and the portal comes up at counter 5 as
// shipped, with its own AI path file.
//
// There the player holds W (and Space, for the ledge) along the start's
// facing, which is the way on: through the corridor, up the ramp over the
// landing, where the launcher and a box of its rounds lie, up the ledge onto
// the balcony and down into the boss hall. The observable is the HUD's
// ammunition icon, which shows the current weapon's: after key 1 (the
// handgun) it is the handgun's, and key 4 makes it the launcher's only when
// the launcher is owned (a weapon key does nothing for a weapon not owned).
// Views of the hall and of both icons are kept under "shots/". (The fight that
// follows is played by the closed-loop run PortalArrival.)
#include <gtest/gtest.h>

#include "GameRun.h"
#include "PlainGame.h"
#include "PngFile.h"
#include "ScreenGrab.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

constexpr const char* kChange = "--- CHANGING LEVELS ---";
constexpr const char* kInit = "PLAYER INIT AT: ";

// The playing levels before the portal, in the order of the counter; the
// credits between level 1 and level 2 lead on by themselves.
const char* const kPassedLevels[] = {"levels/optionmenu.dvk", "levels/level1.dvk",
                                     "levels/level2.dvk", "levels/level3.dvk"};

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of the "origin" of the first entity of `className` in a level
// file's text (lines end in CR LF): its offset and length, or npos.
std::pair<size_t, size_t> originOf(const std::string& text, const std::string& className)
{
    const size_t entity = text.find("\n" + className + "\r\n");
    if (entity == std::string::npos)
        return {std::string::npos, 0};
    const std::string key = "//Property name\r\norigin\r\n//Property value\r\n";
    const size_t value = text.find(key, entity);
    if (value == std::string::npos)
        return {std::string::npos, 0};
    const size_t begin = value + key.size();
    return {begin, text.find('\r', begin) - begin};
}

// The option menu with its level end on its start, written over every level
// before the portal.
bool writePassedLevels(const std::string& folder, std::string& why)
{
    std::string text = readText(folder + "/levels/optionmenu.dvk");
    const auto start = originOf(text, "PlayerStart");
    const auto end = originOf(text, "LevelEnd");
    if (start.first == std::string::npos || end.first == std::string::npos) {
        why = "the option menu's start or level end is missing";
        return false;
    }
    text.replace(end.first, end.second, text.substr(start.first, start.second));
    for (const char* file : kPassedLevels) {
        std::ofstream out(folder + "/" + file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            why = std::string("cannot write ") + file;
            return false;
        }
    }
    return true;
}

// The HUD's ammunition icon: the bottom band's right end (the band is the
// window's lowest eighth, the icon a twelfth of the window wide).
render::CapturedFrame grabAmmoIcon()
{
    render::CapturedFrame frame;
    e2e::grabScreen(728, 525, 72, 75, frame);
    return frame;
}

} // namespace

TEST(PortalRealKeys, AFreshArrivalWalkingTheWayOnTakesTheLauncher)
{
    e2e::Process server;
    ASSERT_NO_FATAL_FAILURE(e2e::preparePlainGame(server));
    std::string why;
    const std::string folder = e2e::copyRunFolder("PortalRealKeys", 2, why);
    ASSERT_FALSE(folder.empty()) << why;
    ASSERT_TRUE(writePassedLevels(folder, why)) << why;
    const std::string log = folder + "/kry_debug.txt";
    e2e::Process game;
    ASSERT_TRUE(game.start({e2e::plainGameBinary()}, folder));
    // The menu's start and the five changes up to the portal's.
    ASSERT_TRUE(e2e::waitForLines(log, kInit, 6, 240.0)) << "the game did not come to the portal";
    ASSERT_EQ(e2e::countLines(log, "Opening levels/portal.dvk"), 1);
    const int changes = e2e::countLines(log, kChange);
    ASSERT_EQ(changes, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // Along the way on into the hall.
    e2e::shell("xdotool keydown w keydown space");
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    e2e::shell("xdotool keyup space");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    e2e::shell("xdotool keyup w");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    e2e::writePng(folder + "/shots/portal-hall.png", e2e::grabGameView());
    e2e::holdKey("1", 400);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const render::CapturedFrame handgun = grabAmmoIcon();
    e2e::holdKey("4", 400);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const render::CapturedFrame launcher = grabAmmoIcon();
    e2e::writePng(folder + "/shots/portal-icon-key1.png", handgun);
    e2e::writePng(folder + "/shots/portal-icon-key4.png", launcher);
    ASSERT_FALSE(handgun.rgb.empty());
    const int changed = e2e::differingPixels(handgun, launcher, 60);
    std::printf("the ammunition icon: %d of %d pixels changed by key 4\n", changed,
                handgun.width * handgun.height);
    EXPECT_GT(changed, handgun.width * handgun.height / 10)
        << "key 4 chose no launcher: none was taken on the way to the hall";

    int code = -1;
    EXPECT_TRUE(e2e::endByEscape(game, code)) << "Escape did not end the game";
    EXPECT_EQ(code, 0);
}
