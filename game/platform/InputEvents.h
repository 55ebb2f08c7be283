// The seam between the window's event pump and the keyboard and mouse state:
// the pump hands every SDL event it takes to handleInputEvent.
#pragma once

union SDL_Event;

namespace platform {

void handleInputEvent(const SDL_Event& event);

} // namespace platform
