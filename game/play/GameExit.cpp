// Ending the game on a level that does not load.
#include "play/GameExit.h"

#include <cstdlib>

#include "platform/Window.h"

namespace {
FailedLevelHandler g_failedLevelHandler = nullptr;
}

void setFailedLevelHandler(FailedLevelHandler handler)
{
    g_failedLevelHandler = handler;
}

void endOnFailedLevel()
{
    platform::restoreDesktopMode();
    if (g_failedLevelHandler)
        g_failedLevelHandler();
    std::exit(1);
}
