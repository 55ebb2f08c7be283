// Keyboard and mouse input on SDL2. The window's event pump feeds every event
// in (handleEvent): key and button events keep a live held state, motion and
// wheel events add up until the next mouse read, and focus events of the game
// window decide whether reads succeed (the device state is InputDeviceState's,
// shared with the scripted backend). An exclusive mouse, while acquired and
// focused, puts SDL into relative mode (pointer grabbed and hidden).
#pragma once

#include "platform/InputBackend.h"
#include "platform/InputDeviceState.h"

#include <cstdint>

union SDL_Event;

namespace platform {

class InputSdl : public InputBackend {
public:
    bool createInterface(Window* window) override;
    bool releaseInterface() override;
    bool createDevice(InputDevice device, bool exclusive) override;
    void releaseDevice(InputDevice device) override;
    bool acquire(InputDevice device) override;
    bool unacquire(InputDevice device) override;
    bool readKeyboard(unsigned char keys[256]) override;
    bool readMouse(MouseState& state) override;

    void handleEvent(const SDL_Event& event);

private:
    // Relative mode follows the state's pointer grab.
    void followGrab();

    InputDeviceState state;
    uint32_t windowId = 0;
    bool relative = false;
};

// The SDL backend that the event pump feeds.
InputSdl& sdlInput();

} // namespace platform
