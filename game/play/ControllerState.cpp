// The player controller's state for the whole run.
#include "play/ControllerState.h"

ControllerState g_controllerState;
