// The state of the keyboard and mouse devices that every input backend keeps
// alike: the interface, each device made and acquired, the window's focus,
// the held keys and buttons and the motion and wheel since the previous
// read. Reads and acquires fail without focus; losing focus keeps the
// acquisition (the next read after focus returns succeeds), and motion made
// without focus does not count. The SDL backend feeds it from window events,
// the scripted one from its test.
#pragma once

#include "platform/InputBackend.h"

#include <cstdint>

namespace platform {

class InputDeviceState {
public:
    // The interface on the game window, with the window's focus at that time.
    void makeInterface(bool windowFocused);
    // True when there was an interface.
    bool releaseInterface();
    // False without an interface.
    bool makeDevice(InputDevice device, bool exclusive);
    void releaseDevice(InputDevice device);
    // False for a device not made, or without focus. Acquiring the mouse
    // drops the motion gathered so far.
    bool acquire(InputDevice device);
    // True when the device was made and acquired.
    bool unacquire(InputDevice device);
    // False (output untouched) unless the device is made, acquired and the
    // window has focus. A mouse read hands over and clears the motion.
    bool readKeyboard(unsigned char out[256]) const;
    bool readMouse(MouseState& state);

    // What the window and the user did.
    void setKey(unsigned char code, bool down) { keys[code] = down ? 0x80 : 0; }
    void setButton(int index, bool down);
    void addMotion(int32_t x, int32_t y);
    void addWheel(int32_t z);
    // Regaining focus drops the motion made elsewhere.
    void setFocus(bool focused);

    bool hasFocus() const { return interfaceMade && focused; }
    // An exclusive mouse grabs the pointer while acquired and the window has focus.
    bool grabsPointer() const { return mouseMade && mouseAcquired && mouseExclusive && hasFocus(); }

    bool interfaceMade = false;
    bool focused = false;
    bool keyboardMade = false, keyboardAcquired = false;
    bool mouseMade = false, mouseAcquired = false, mouseExclusive = false;
    unsigned char keys[256] = {};
    unsigned char buttons[4] = {};
    int32_t dx = 0, dy = 0, dz = 0;
};

} // namespace platform
