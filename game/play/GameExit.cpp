// Ending the game on a level that does not load.
#include "play/GameExit.h"

#include <cstdio>
#include <cstdlib>

#include "core/DebugLog.h"
#include "platform/Window.h"
#include "world/World.h"

namespace {

FailedLevelHandler g_failedLevelHandler = nullptr;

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

} // namespace

void setFailedLevelHandler(FailedLevelHandler handler)
{
    g_failedLevelHandler = handler;
}

void endOnFailedLevel(const char* level, int status)
{
    platform::restoreDesktopMode();
    // Whoever started the game sees why it ended at once; the reason in full
    // stays in the log.
    std::fprintf(stderr, "The Kelvaron: could not load \"%s\" (%s); see %s\n", level,
                 failureReason(status), kDebugLogFile);
    std::fflush(stderr);
    if (g_failedLevelHandler)
        g_failedLevelHandler();
    std::exit(1);
}
