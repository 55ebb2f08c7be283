// Ending the program on a level file that ends before its grammar does.
#include "world/LevelFileError.h"

#include <cstdlib>
#include <ostream>

#include "shell/DebugLog.h"

void endOnBrokenLevelFile()
{
    g_debugLog << "ERROR>> Tried to read past the end of file!!  TOO MANY VERTICES !!" << std::endl;
    // SHELL ISSUE: restore the desktop display mode here with the platform
    // layer's call once it exists.
    std::exit(1);
}
