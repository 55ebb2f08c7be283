// An input backend for tests: keys, buttons, motion and focus are set by the
// test; it records acquire and release calls. It installs itself on
// construction and uninstalls itself when destroyed.
#pragma once

#include "platform/InputBackend.h"

#include <string>
#include <vector>

namespace platform {

class ScriptedInputBackend : public InputBackend {
public:
    ScriptedInputBackend();
    ~ScriptedInputBackend() override;
    ScriptedInputBackend(const ScriptedInputBackend&) = delete;
    ScriptedInputBackend& operator=(const ScriptedInputBackend&) = delete;

    bool createInterface(Window* window) override;
    bool releaseInterface() override;
    bool createDevice(InputDevice device, bool exclusive) override;
    void releaseDevice(InputDevice device) override;
    bool acquire(InputDevice device) override;
    bool unacquire(InputDevice device) override;
    bool readKeyboard(unsigned char keys[256]) override;
    bool readMouse(MouseState& state) override;

    // The script.
    void pressKey(unsigned char code) { keys[code] = 0x80; }
    void releaseKey(unsigned char code) { keys[code] = 0; }
    void moveMouse(int x, int y) { dx += x; dy += y; }
    void turnWheel(int z) { dz += z; }
    void setButton(int i, bool down) { buttons[i] = down ? 0x80 : 0; }

    // Failure switches: what cannot be made, and focus (reads and acquires
    // fail without it).
    bool interfaceAvailable = true;
    bool keyboardAvailable = true;
    bool mouseAvailable = true;
    bool focused = true;

    // State seen by the tests.
    bool interfaceMade = false;
    bool keyboardMade = false, mouseMade = false;
    bool keyboardAcquired = false, mouseAcquired = false;
    bool mouseExclusive = false;
    std::vector<std::string> calls;

private:
    unsigned char keys[256] = {};
    unsigned char buttons[4] = {};
    int dx = 0, dy = 0, dz = 0;
};

} // namespace platform
