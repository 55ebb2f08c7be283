// The live player pointer.
#include "actors/Player.h"

Player* g_player = nullptr;
