// Ending the program on a level it cannot go on with.
#include "world/LevelFailure.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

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

[[noreturn]] void endProgram()
{
    if (LevelFailureHandler* handler = g_worldHooks.levelFailure)
        handler->levelFailed();
    std::exit(1);
}

} // namespace

void endOnBrokenLevelFile()
{
    g_debugLog << "ERROR>> Tried to read past the end of file!!  TOO MANY VERTICES !!" << std::endl;
    platform::restoreDesktopMode();
    endProgram();
}

void endOnFailedLevel(const char* level, int status)
{
    platform::restoreDesktopMode();
    // Whoever started the game sees why it ended at once; the reason in full
    // stays in the log.
    std::fprintf(stderr, "The Kelvaron: could not load \"%s\" (%s); see %s\n", level,
                 failureReason(status), kDebugLogFile);
    std::fflush(stderr);
    endProgram();
}
