// SDL2 keyboard and mouse backend.
#include "platform/InputSdl.h"

#include "platform/InputScanCodes.h"
#include "platform/Window.h"

#include <SDL.h>

#include <cstring>

namespace platform {
namespace {

// The game's mouse wheel counts 120 a notch.
constexpr int32_t kWheelDelta = 120;

InputBackend* g_installed = nullptr;

// SDL button number to the game's button index (left, right, middle, fourth).
int buttonIndex(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
    }
}

} // namespace

InputSdl& sdlInput()
{
    // Never destroyed: input may be released during static destruction.
    static InputSdl* sdl = new InputSdl;
    return *sdl;
}

InputBackend& inputBackend()
{
    return g_installed ? *g_installed : sdlInput();
}

void setInputBackend(InputBackend* backend)
{
    g_installed = backend;
}

bool InputSdl::createInterface(Window* window)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    windowId = nativeId(window);
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    focused = w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS);
    interfaceMade = true;
    return true;
}

bool InputSdl::releaseInterface()
{
    bool was = interfaceMade;
    interfaceMade = false;
    windowId = 0;
    return was;
}

bool InputSdl::createDevice(InputDevice device, bool exclusive)
{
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

void InputSdl::releaseDevice(InputDevice device)
{
    unacquire(device);
    if (device == InputDevice::Keyboard)
        keyboardMade = false;
    else
        mouseMade = false;
}

bool InputSdl::acquire(InputDevice device)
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
    dx = dy = dz = 0;
    setRelative(mouseExclusive);
    return true;
}

bool InputSdl::unacquire(InputDevice device)
{
    if (device == InputDevice::Keyboard) {
        bool was = keyboardAcquired;
        keyboardAcquired = false;
        return keyboardMade && was;
    }
    bool was = mouseAcquired;
    mouseAcquired = false;
    setRelative(false);
    return mouseMade && was;
}

bool InputSdl::readKeyboard(unsigned char out[256])
{
    if (!keyboardMade || !keyboardAcquired || !hasFocus())
        return false;
    std::memcpy(out, keys, 256);
    return true;
}

bool InputSdl::readMouse(MouseState& state)
{
    if (!mouseMade || !mouseAcquired || !hasFocus())
        return false;
    state.x = dx;
    state.y = dy;
    state.z = dz;
    std::memcpy(state.buttons, buttons, 4);
    dx = dy = dz = 0;
    return true;
}

bool InputSdl::hasFocus() const
{
    return interfaceMade && focused;
}

void InputSdl::setRelative(bool on)
{
    if (on == relative)
        return;
    relative = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void InputSdl::handleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (unsigned char code = scanCodeFromSdl(e.key.keysym.scancode))
            keys[code] = e.type == SDL_KEYDOWN ? 0x80 : 0;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int i = buttonIndex(e.button.button);
        if (i >= 0)
            buttons[i] = e.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
        break;
    }
    case SDL_MOUSEMOTION:
        if (hasFocus()) {
            dx += e.motion.xrel;
            dy += e.motion.yrel;
        }
        break;
    case SDL_MOUSEWHEEL:
        if (hasFocus()) {
            int32_t notches = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            dz += notches * kWheelDelta;
        }
        break;
    case SDL_WINDOWEVENT:
        if (windowId != 0 && e.window.windowID != windowId)
            break;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focused = true;
            // Motion made elsewhere does not count; the grab comes back.
            dx = dy = dz = 0;
            if (mouseAcquired)
                setRelative(mouseExclusive);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            focused = false;
            if (relative) {
                SDL_SetRelativeMouseMode(SDL_FALSE);
                relative = false;
            }
        }
        break;
    default:
        break;
    }
}

} // namespace platform
