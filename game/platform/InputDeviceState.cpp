// Device state shared by the input backends.
#include "platform/InputDeviceState.h"

#include <cstring>

namespace platform {

// Only records the focus. hasFocus also needs interfaceMade, and making the interface again leaves
// the device flags as they were.
void InputDeviceState::makeInterface(bool windowFocused)
{
    interfaceMade = true;
    focused = windowFocused;
}

bool InputDeviceState::releaseInterface()
{
    // Leaves the device flags set. Because hasFocus now fails, reads and acquires fail until an
    // interface is made again.
    bool was = interfaceMade;
    interfaceMade = false;
    return was;
}

bool InputDeviceState::makeDevice(InputDevice device, bool exclusive)
{
    // A device needs an interface. Making it again only sets the flags, and a mouse's exclusive
    // setting is overwritten.
    if (!interfaceMade)
        return false;
    if (device == InputDevice::Keyboard) {
        keyboardMade = true;
    } else {
        mouseMade = true;
        mouseExclusive = exclusive;
    }
    return true;
}

void InputDeviceState::releaseDevice(InputDevice device)
{
    // Unacquiring first means a device made again later starts out unacquired.
    unacquire(device);
    if (device == InputDevice::Keyboard)
        keyboardMade = false;
    else
        mouseMade = false;
}

bool InputDeviceState::acquire(InputDevice device)
{
    // A foreground device can only be acquired while the window has focus.
    if (device == InputDevice::Keyboard) {
        if (!keyboardMade || !hasFocus())
            return false;
        keyboardAcquired = true;
        return true;
    }
    if (!mouseMade || !hasFocus())
        return false;
    mouseAcquired = true;
    // Drops motion gathered before the acquire, so the first read reports only what came after it.
    dx = dy = dz = 0;
    return true;
}

bool InputDeviceState::unacquire(InputDevice device)
{
    bool& acquired = device == InputDevice::Keyboard ? keyboardAcquired : mouseAcquired;
    const bool made = device == InputDevice::Keyboard ? keyboardMade : mouseMade;
    const bool was = acquired;
    acquired = false;
    // True only when the device was both made and acquired, but the acquired flag is cleared
    // either way.
    return made && was;
}

bool InputDeviceState::readKeyboard(unsigned char out[256]) const
{
    // Keys are held state, so reading does not clear them and repeated reads return the same
    // bytes.
    if (!keyboardMade || !keyboardAcquired || !hasFocus())
        return false;
    std::memcpy(out, keys, 256);
    return true;
}

bool InputDeviceState::readMouse(MouseState& state)
{
    if (!mouseMade || !mouseAcquired || !hasFocus())
        return false;
    state.x = dx;
    state.y = dy;
    state.z = dz;
    std::memcpy(state.buttons, buttons, 4);
    // Motion hands over once: moves of (3,0) and (2,-1) read as (5,-1), and the next read gives
    // (0,0).
    dx = dy = dz = 0;
    return true;
}

void InputDeviceState::setButton(int index, bool down)
{
    // An index outside 0 to 3 is ignored, which includes the -1 that buttonIndex gives for an
    // unmapped button.
    if (index >= 0 && index < 4)
        buttons[index] = down ? 0x80 : 0;
}

void InputDeviceState::addMotion(int32_t x, int32_t y)
{
    // Motion made while unfocused never reaches the totals.
    if (!hasFocus())
        return;
    dx += x;
    dy += y;
}

void InputDeviceState::addWheel(int32_t z)
{
    if (hasFocus())
        dz += z;
}

void InputDeviceState::setFocus(bool nowFocused)
{
    // Regaining focus zeroes the totals, and losing focus keeps them. The acquired flags stay as
    // they are in both cases.
    if (nowFocused)
        dx = dy = dz = 0;
    focused = nowFocused;
}

} // namespace platform
