// The plain game's child-program helpers: the test's own X server, keys,
// the close request and the log's lines.
#include "PlainGame.h"

#include "support/RunFolder.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace e2e {

// Runs the plain game from outside as a child program. startOwnDisplay finds a free display and
// starts Xvfb on it, preparePlainGame makes it $DISPLAY and checks for xdotool and the binary,
// keys go through xdotool by shell, the log is polled for lines by prefix, and closeWindowTitled
// posts WM_DELETE_WINDOW to a window found by title.
int startOwnDisplay(Process& server)
{
    // The search starts at 90 + pid % 300 (pid 1234 gives 124) so tests running side by side
    // seldom pick the same number, and tries 20 numbers upward.
    for (int display = 90 + getpid() % 300, tries = 0; tries < 20; ++display, ++tries) {
        // An existing lock file marks the display as taken.
        if (std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock"))
            continue;
        const std::string name = ":" + std::to_string(display);
        if (!server.start(
                {"/usr/bin/Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "/"))
            return -1;
        // Waits at most 100 × 50 ms, about 5 s, for the server's socket, and gives up early if the
        // server exits.
        for (int wait = 0; wait < 100 && server.running(); ++wait) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(display)))
                return display;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A server that starts but shows no socket ends the search with -1 instead of trying the
        // next number.
        return -1;
    }
    return -1;
}

std::string plainGameBinary()
{
    const char* named = std::getenv("KELVARON_GAME");
    // An empty $KELVARON_GAME counts as unset.
    return named && *named ? named : testsupport::buildFolder() + "/game/Kelvaron";
}

void preparePlainGame(Process& server)
{
    const int display = startOwnDisplay(server);
    // ASSERT returns from this function on failure, so the later checks are skipped.
    ASSERT_GE(display, 0) << "no X server of the test's own";
    setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    ASSERT_EQ(shell("command -v xdotool >/dev/null"), 0) << "xdotool is missing";
    const std::string game = plainGameBinary();
    ASSERT_TRUE(std::filesystem::exists(game)) << "no game binary at " << game;
}

int countLines(const std::string& path, const std::string& text)
{
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.rfind(text, 0) == 0;
    return n;
}

bool waitForLines(const std::string& path, const std::string& text, int count, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // The whole file is read again at each 50 ms poll.
        if (countLines(path, text) >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void holdKey(const std::string& key, int ms)
{
    shell("xdotool keydown " + key);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    shell("xdotool keyup " + key);
}

bool escapeEnds(Process& game, int& code)
{
    for (int press = 0; press < 20; ++press) {
        holdKey("Escape", 300);
        // Each press gets 3 s for the game to exit, so the loop lasts at most about 20 × 3.3 s.
        if (game.wait(3.0, code))
            return true;
    }
    return false;
}

namespace {

// The first window below `window` (itself included) titled `title`; 0 if none.
Window findTitled(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    // Depth first; the search stops at the first match.
    for (unsigned i = 0; i < count && !found; ++i)
        found = findTitled(display, children[i], title);
    // XQueryTree may leave the list null when the window has no children.
    if (children)
        XFree(children);
    return found;
}

} // namespace

bool closeWindowTitled(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window window = findTitled(display, DefaultRootWindow(display), title);
    if (window) {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    // True only says the request was sent, not that the game closed its window.
    return window != 0;
}

} // namespace e2e
