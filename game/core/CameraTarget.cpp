// The chase camera's target pointer (see CameraTarget.h).
#include "core/CameraTarget.h"

CameraTarget* g_cameraTarget = nullptr;
