// The player controller's process-wide state.
#include "play/ControllerState.h"

bool g_onGround = false;
float g_jumpTimer = 0.0f;
float g_chaseDistance = -120.0f;
float g_chaseHeight = 40.0f;
float g_chaseSideOffset = 0.0f;
float g_fieldOfView = 60.0f;
int g_cameraPathIndex = 1;
CoolDownClock g_lastShotTime;
CoolDownClock g_pathDumpTime;
