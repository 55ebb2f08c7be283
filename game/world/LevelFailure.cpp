// Ending the program on a level it cannot go on with.
#include "world/LevelFailure.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "core/DebugLog.h"
#include "platform/Window.h"
#include "world/World.h"
#include "world/WorldHooks.h"

namespace {

// World::load's failure in a few words (the log has the details).
const char* failureReason(int status)
{
    switch (status) {
    case kLoadFileNotFound:
        return "file not found";
    case kLoadWrongVersion:
        return "not a level file of this game";
    case kLoadMissingTexture:
        return "a texture is missing";
    default:
        return "unreadable";
    }
}

// Whoever started the game sees why it ended at once; the reason in full
// stays in the log. A reason that quotes a long line of the file is cut.
void tellWhy(const char* level, std::string_view reason, std::string_view quoted)
{
    constexpr size_t kReasonShown = 120;
    std::string shown(reason.substr(0, kReasonShown));
    shown += quoted.substr(0, kReasonShown - shown.size());
    if (reason.size() + quoted.size() > kReasonShown)
        shown += "...";
    // A damaged file's control characters are not handed to the terminal.
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    std::fprintf(stderr, "The Kelvaron: could not load \"%s\" (%s); see %s\n", level, shown.c_str(),
                 kDebugLogFile);
    std::fflush(stderr);
}

// An installed handler (a test's or the fuzzer's) takes over the end, and
// the line is left to the program that really ends.
[[noreturn]] void endProgram(const char* level, std::string_view reason,
                             std::string_view quoted = {})
{
    if (LevelFailureHandler* handler = g_worldHooks.levelFailure)
        handler->levelFailed();
    tellWhy(level, reason, quoted);
    std::exit(1);
}

} // namespace

void endOnBrokenLevelFile(const char* level, std::string_view fault, std::string_view quoted)
{
    g_debugLog << "ERROR>> Tried to read past the end of file!!  TOO MANY VERTICES !!" << std::endl;
    platform::restoreDesktopMode();
    endProgram(level, fault, quoted);
}

void endOnFailedLevel(const char* level, int status, std::string_view detail)
{
    platform::restoreDesktopMode();
    endProgram(level, detail.empty() ? std::string_view(failureReason(status)) : detail);
}
