// The input devices of the game, polled once per frame as held state: the
// keyboard by scan code and the mouse's motion, wheel and buttons. Without a
// device (never started, or it could not be made) the queries answer: not
// down, no motion, wheel 0.
#pragma once

namespace platform {
class Window;
}

class Keyboard;
class Mouse;

class InputSystem {
public:
    // Bits of init's device mask.
    enum { KEYBOARD = 1, MOUSE = 2 };

    InputSystem() = default;
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Makes the input interface on the window, then the keyboard (mask bit 0)
    // and the mouse (bit 1, exclusive when asked). False when the interface
    // cannot be made (no device is made then).
    bool init(platform::Window* window, bool exclusiveMouse, int deviceMask);
    // Keyboard: clear the keys, then acquire; mouse: acquire.
    void acquireAll();
    // Keyboard: clear the keys, then release; mouse: release.
    void unacquireAll();
    // Reads the keyboard, then the mouse; always true.
    bool poll();

    bool isKeyDown(unsigned char code) const;
    bool isMouseButtonDown(int button) const;
    // The motion of the last read; outputs untouched without a mouse.
    void getMouseDelta(int* dx, int* dy) const;
    int getMouseWheel() const;

    // Releases the devices and the interface; true when the interface was
    // released.
    bool shutdown();

    Keyboard* keyboard = nullptr;
    Mouse* mouse = nullptr;

private:
    bool interfaceMade = false;
};
