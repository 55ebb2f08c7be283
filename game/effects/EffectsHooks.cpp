// The installed hooks of the effects.
#include "effects/EffectsHooks.h"

EffectsHooks g_effectsHooks;
