// The player controller's process-wide state.
#include "play/ControllerState.h"

float g_fieldOfView = 60.0f;
