// Keyboard and mouse state fed from the window's events.
#include "platform/InputEvents.h"

#include <SDL.h>

namespace platform {

void handleInputEvent(const SDL_Event&) {}

} // namespace platform
