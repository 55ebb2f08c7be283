// The input system over the platform's input backend.
#include "core/InputSystem.h"

#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "platform/InputBackend.h"

InputSystem::~InputSystem()
{
    // Shutdown runs only when an interface or a device exists.
    if (interfaceMade || keyboard || mouse)
        shutdown();
}

bool InputSystem::init(platform::Window* window, bool exclusiveMouse, int deviceMask)
{
    // Calling init again releases the earlier devices and interface first.
    if (interfaceMade)
        shutdown();
    interfaceMade = platform::inputBackend().createInterface(window);
    if (!interfaceMade)
        return false;
    // Devices are made only after the interface. A device the backend cannot make still exists,
    // but it reports not working.
    if (deviceMask & KEYBOARD)
        keyboard = new Keyboard;
    if (deviceMask & MOUSE)
        mouse = new Mouse(exclusiveMouse);
    return true;
}

void InputSystem::acquireAll()
{
    if (keyboard)
        keyboard->acquire();
    if (mouse)
        mouse->acquire();
}

void InputSystem::unacquireAll()
{
    if (keyboard)
        keyboard->unacquire();
    if (mouse)
        mouse->unacquire();
}

bool InputSystem::poll()
{
    // The backend's poll begins before either device reads its state.
    if (interfaceMade)
        platform::inputBackend().beginPoll();
    if (keyboard)
        keyboard->update();
    if (mouse)
        mouse->update();
    return true;
}

bool InputSystem::isKeyDown(unsigned char code) const
{
    return keyboard && keyboard->working() && keyboard->isDown(code);
}

bool InputSystem::isMouseButtonDown(int button) const
{
    if (!mouse || !mouse->working() || button < 0 || button > 3)
        return false;
    // Buttons 0 to 3 are valid; a button counts as down when bit 7 of its byte is set.
    return (mouse->state.buttons[button] & 0x80) != 0;
}

void InputSystem::getMouseDelta(int* dx, int* dy) const
{
    if (!mouse || !mouse->working())
        return;
    *dx = mouse->state.x;
    *dy = mouse->state.y;
}

int InputSystem::getMouseWheel() const
{
    if (!mouse || !mouse->working())
        return 0;
    return mouse->state.z;
}

bool InputSystem::shutdown()
{
    // Devices are released and deleted before the interface they were made on.
    unacquireAll();
    delete keyboard;
    keyboard = nullptr;
    delete mouse;
    mouse = nullptr;
    // The backend release is attempted only when the interface was made.
    bool released = interfaceMade && platform::inputBackend().releaseInterface();
    interfaceMade = false;
    return released;
}
