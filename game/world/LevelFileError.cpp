// Ending the program on a level file that ends before its grammar does.
#include "world/LevelFileError.h"

#include <cstdlib>
#include <ostream>

#include "core/DebugLog.h"
#include "platform/Window.h"

namespace {
BrokenLevelFileHandler g_handler = nullptr;
}

void setBrokenLevelFileHandler(BrokenLevelFileHandler handler)
{
    g_handler = handler;
}

void endOnBrokenLevelFile()
{
    g_debugLog << "ERROR>> Tried to read past the end of file!!  TOO MANY VERTICES !!" << std::endl;
    if (g_handler)
        g_handler();
    platform::restoreDesktopMode();
    std::exit(1);
}
