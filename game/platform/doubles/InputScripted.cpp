// The scripted input backend.
#include "platform/doubles/InputScripted.h"

#include <cstring>

namespace platform {
namespace {

const char* name(InputDevice d)
{
    return d == InputDevice::Keyboard ? "keyboard" : "mouse";
}

} // namespace

ScriptedInputBackend::ScriptedInputBackend()
{
    setInputBackend(this);
}

ScriptedInputBackend::~ScriptedInputBackend()
{
    if (&inputBackend() == this)
        setInputBackend(nullptr);
}

bool ScriptedInputBackend::createInterface(Window*)
{
    calls.push_back("interface");
    interfaceMade = interfaceAvailable;
    return interfaceMade;
}

bool ScriptedInputBackend::releaseInterface()
{
    calls.push_back("release interface");
    bool was = interfaceMade;
    interfaceMade = false;
    return was;
}

bool ScriptedInputBackend::createDevice(InputDevice d, bool exclusive)
{
    calls.push_back(std::string("create ") + name(d) + (exclusive ? " exclusive" : ""));
    if (d == InputDevice::Keyboard)
        return keyboardMade = interfaceMade && keyboardAvailable;
    mouseExclusive = exclusive;
    return mouseMade = interfaceMade && mouseAvailable;
}

void ScriptedInputBackend::releaseDevice(InputDevice d)
{
    calls.push_back(std::string("release ") + name(d));
    if (d == InputDevice::Keyboard)
        keyboardMade = keyboardAcquired = false;
    else
        mouseMade = mouseAcquired = false;
}

bool ScriptedInputBackend::acquire(InputDevice d)
{
    calls.push_back(std::string("acquire ") + name(d));
    bool& made = d == InputDevice::Keyboard ? keyboardMade : mouseMade;
    bool& acquired = d == InputDevice::Keyboard ? keyboardAcquired : mouseAcquired;
    if (!made || !focused)
        return false;
    acquired = true;
    return true;
}

bool ScriptedInputBackend::unacquire(InputDevice d)
{
    calls.push_back(std::string("unacquire ") + name(d));
    bool& made = d == InputDevice::Keyboard ? keyboardMade : mouseMade;
    bool& acquired = d == InputDevice::Keyboard ? keyboardAcquired : mouseAcquired;
    acquired = false;
    return made;
}

bool ScriptedInputBackend::readKeyboard(unsigned char out[256])
{
    // Losing focus unacquires, as a foreground device is lost then.
    if (!focused)
        keyboardAcquired = false;
    if (!keyboardMade || !keyboardAcquired)
        return false;
    std::memcpy(out, keys, 256);
    return true;
}

bool ScriptedInputBackend::readMouse(MouseState& state)
{
    if (!focused)
        mouseAcquired = false;
    if (!mouseMade || !mouseAcquired)
        return false;
    state.x = dx;
    state.y = dy;
    state.z = dz;
    std::memcpy(state.buttons, buttons, 4);
    dx = dy = dz = 0;
    return true;
}

} // namespace platform
