// The level counter (see LevelCounter.h).
#include "world/LevelCounter.h"

int g_levelCounter = 0;
