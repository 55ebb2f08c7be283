// The chase camera's target pointer (see CameraTarget.h).
#include "shell/CameraTarget.h"

CameraTarget* g_cameraTarget = nullptr;
