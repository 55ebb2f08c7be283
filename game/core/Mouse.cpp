// Mouse over the platform's input backend.
#include "core/Mouse.h"

using platform::InputDevice;

Mouse::Mouse(bool exclusive)
{
    platform::InputBackend& in = platform::inputBackend();
    device = in.createDevice(InputDevice::Mouse, exclusive);
    if (device) {
        // The acquire result is not checked here; update acquires again whenever a read fails.
        in.acquire(InputDevice::Mouse);
        in.readMouse(state);
    }
}

Mouse::~Mouse()
{
    // Only a mouse whose device was made unacquires and releases it; a failed one leaves the
    // backend alone.
    if (device) {
        platform::inputBackend().unacquire(InputDevice::Mouse);
        platform::inputBackend().releaseDevice(InputDevice::Mouse);
    }
}

bool Mouse::update()
{
    if (!device)
        return false;
    platform::InputBackend& in = platform::inputBackend();
    // A failed read is taken as a lost acquisition: one acquire and one more read follow, and
    // false comes back if either fails.
    if (in.readMouse(state))
        return true;
    if (!in.acquire(InputDevice::Mouse))
        return false;
    return in.readMouse(state);
}

bool Mouse::acquire()
{
    return device && platform::inputBackend().acquire(InputDevice::Mouse);
}

bool Mouse::unacquire()
{
    return device && platform::inputBackend().unacquire(InputDevice::Mouse);
}
