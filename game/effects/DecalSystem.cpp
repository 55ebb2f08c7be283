// The live decal system pointer.
#include "effects/DecalSystem.h"

DecalSystem* g_decals = nullptr;
