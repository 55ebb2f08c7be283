// Keyboard and mouse input on SDL2. The window's event pump feeds every event
// in (handleEvent): key and button events keep a live held state, motion and
// wheel events add up until the next mouse read, and focus events of the game
// window decide whether reads succeed. An exclusive mouse, while acquired,
// puts SDL into relative mode (pointer grabbed and hidden).
#pragma once

#include "platform/InputBackend.h"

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
    bool hasFocus() const;
    void setRelative(bool on);

    bool interfaceMade = false;
    uint32_t windowId = 0;
    bool focused = false;
    bool keyboardMade = false, keyboardAcquired = false;
    bool mouseMade = false, mouseAcquired = false, mouseExclusive = false, relative = false;
    unsigned char keys[256] = {};
    unsigned char buttons[4] = {};
    int32_t dx = 0, dy = 0, dz = 0;
};

// The SDL backend that the event pump feeds.
InputSdl& sdlInput();

} // namespace platform
