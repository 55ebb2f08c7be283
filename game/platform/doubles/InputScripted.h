// An input backend for tests: keys, buttons, motion and focus are set by the
// test, either as held state at any time or by a supplier called at every
// poll of the input system; it records acquire and release calls. Its device
// state is the SDL backend's (InputDeviceState), so focus loss behaves as on
// the real one. It installs itself on construction and uninstalls itself
// when destroyed.
#pragma once

#include "platform/InputBackend.h"
#include "platform/InputDeviceState.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One poll's input from a supplier: the held keys (256 bytes by scan code,
// bit 7 set when down) and buttons as they are from this poll on, filled in
// with those held so far, and the motion and wheel made since the previous
// poll, starting at 0.
struct ScriptedInputFrame {
    unsigned char keys[256] = {};
    unsigned char buttons[4] = {};
    int32_t dx = 0, dy = 0, dz = 0;
};

// Called at poll `poll` (0 the first) of the input system.
using InputSupplier = std::function<void(int poll, ScriptedInputFrame& input)>;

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
    void beginPoll() override;

    // The script as held state. Motion and wheel made while the window has
    // no focus do not count.
    void pressKey(unsigned char code) { state.setKey(code, true); }
    void releaseKey(unsigned char code) { state.setKey(code, false); }
    void moveMouse(int x, int y) { state.addMotion(x, y); }
    void turnWheel(int z) { state.addWheel(z); }
    void setButton(int i, bool down) { state.setButton(i, down); }
    // The window gains or loses the focus (reads and acquires fail without it).
    void setFocus(bool focused) { state.setFocus(focused); }

    // The script poll by poll (an empty supplier stops it).
    void setSupplier(InputSupplier supplier) { inputSupplier = std::move(supplier); }
    // Polls begun so far.
    int polls() const { return pollCount; }

    // Failure switches: what cannot be made.
    bool interfaceAvailable = true;
    bool keyboardAvailable = true;
    bool mouseAvailable = true;

    // State seen by the tests. The window has focus unless the script says
    // otherwise.
    InputDeviceState state;
    std::vector<std::string> calls;

private:
    InputSupplier inputSupplier;
    int pollCount = 0;
};

} // namespace platform
