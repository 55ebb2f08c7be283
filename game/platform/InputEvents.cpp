// Keyboard and mouse state fed from the window's events: every event goes to
// the SDL input backend, whether or not a backend for tests is installed.
#include "platform/InputEvents.h"

#include "platform/InputSdl.h"

#include <SDL.h>

namespace platform {

void handleInputEvent(const SDL_Event& event)
{
    sdlInput().handleEvent(event);
}

} // namespace platform
