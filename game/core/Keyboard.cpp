// Keyboard over the platform's input backend.
#include "core/Keyboard.h"

#include "platform/InputBackend.h"

#include <cstring>

using platform::InputDevice;

Keyboard::Keyboard()
{
    // The keys are zeroed so queries before the first read see nothing down.
    std::memset(keys, 0, sizeof keys);
    device = platform::inputBackend().createDevice(InputDevice::Keyboard, false);
    // The acquire result is not checked here, because update acquires again after a failed read.
    if (device)
        platform::inputBackend().acquire(InputDevice::Keyboard);
}

Keyboard::~Keyboard()
{
    if (device) {
        platform::inputBackend().unacquire(InputDevice::Keyboard);
        platform::inputBackend().releaseDevice(InputDevice::Keyboard);
    }
}

bool Keyboard::update()
{
    if (!device)
        return false;
    platform::InputBackend& in = platform::inputBackend();
    // On a failed read the device is acquired once more and read again; the keys keep their old
    // contents if that also fails.
    if (in.readKeyboard(keys))
        return true;
    if (!in.acquire(InputDevice::Keyboard))
        return false;
    return in.readKeyboard(keys);
}

bool Keyboard::acquire()
{
    // The keys are cleared so a key held while the device was away does not stay down.
    std::memset(keys, 0, sizeof keys);
    return device && platform::inputBackend().acquire(InputDevice::Keyboard);
}

bool Keyboard::unacquire()
{
    std::memset(keys, 0, sizeof keys);
    return device && platform::inputBackend().unacquire(InputDevice::Keyboard);
}
