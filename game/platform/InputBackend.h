// The platform side of keyboard and mouse input, shaped like the device
// interface the game was written for: an input interface made on the game
// window, a keyboard and a mouse device that are acquired, read as held-state
// snapshots once per frame and released. A read fails while the game window
// is in the background. The SDL2 backend is the default; tests install a
// scripted one.
#pragma once

#include <cstdint>

namespace platform {

class Window;

enum class InputDevice { Keyboard, Mouse };

// The standard mouse state: motion since the previous read (x, y and the
// wheel z, in wheel units of 120 a notch) and four buttons, bit 7 set when down.
struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    unsigned char buttons[4] = {0, 0, 0, 0};
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // The input interface on the game window; false when there is none.
    virtual bool createInterface(Window* window) = 0;
    // True when the interface was released.
    virtual bool releaseInterface() = 0;
    // Makes and configures a device; false when it cannot be made. An
    // exclusive mouse grabs the pointer while acquired.
    virtual bool createDevice(InputDevice device, bool exclusive) = 0;
    virtual void releaseDevice(InputDevice device) = 0;
    virtual bool acquire(InputDevice device) = 0;
    virtual bool unacquire(InputDevice device) = 0;
    // 256 key bytes by scan code; false (keys untouched) when the read fails.
    virtual bool readKeyboard(unsigned char keys[256]) = 0;
    // false (state untouched) when the read fails.
    virtual bool readMouse(MouseState& state) = 0;
    // The input system's poll begins (before its reads); a scripted backend
    // takes the next poll's input here, a real one has nothing to do.
    virtual void beginPoll() {}
};

// The backend in use: the one installed, else the SDL one.
InputBackend& inputBackend();
// Installs a backend (nullptr goes back to SDL); the caller keeps ownership.
void setInputBackend(InputBackend* backend);

} // namespace platform
