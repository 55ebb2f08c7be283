// SDL2 keyboard and mouse backend.
#include "platform/InputSdl.h"

#include "platform/InputScanCodes.h"
#include "platform/Window.h"

#include <SDL.h>

namespace platform {
namespace {

// The game's mouse wheel counts 120 a notch.
constexpr int32_t kWheelDelta = 120;

// The backend installed for tests, or null for the SDL one. It is not owned here.
InputBackend* g_installed = nullptr;

// SDL button number to the game's button index (left, right, middle, fourth).
int buttonIndex(Uint8 sdlButton)
{
    // Buttons without an index, such as X2, give -1, which setButton ignores.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}

} // namespace

InputSdl& sdlInput()
{
    // Never destroyed: input may be released during static destruction.
    static InputSdl* sdl = new InputSdl;
    // Allocated once on the heap and never deleted.
    return *sdl;
}

InputBackend& inputBackend()
{
    // Whichever backend is installed, window events are still fed to sdlInput.
    return g_installed ? *g_installed : sdlInput();
}

void setInputBackend(InputBackend* backend)
{
    g_installed = backend;
}

bool InputSdl::createInterface(Window* window)
{
    // Without the video subsystem there is no window whose focus can be read, so no interface is
    // made.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    // When this is 0, focus starts out false and handleEvent accepts focus events from any window.
    windowId = nativeId(window);
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    // The starting focus comes from the window's input-focus flag at this moment.
    state.makeInterface(w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS));
    return true;
}

bool InputSdl::releaseInterface()
{
    windowId = 0;
    bool was = state.releaseInterface();
    // Every call that can change grabsPointer is followed by followGrab, so releasing the
    // interface also turns relative mode off.
    followGrab();
    return was;
}

bool InputSdl::createDevice(InputDevice device, bool exclusive)
{
    return state.makeDevice(device, exclusive);
}

void InputSdl::releaseDevice(InputDevice device)
{
    state.releaseDevice(device);
    followGrab();
}

bool InputSdl::acquire(InputDevice device)
{
    bool ok = state.acquire(device);
    followGrab();
    return ok;
}

bool InputSdl::unacquire(InputDevice device)
{
    bool ok = state.unacquire(device);
    followGrab();
    return ok;
}

bool InputSdl::readKeyboard(unsigned char out[256])
{
    return state.readKeyboard(out);
}

bool InputSdl::readMouse(MouseState& out)
{
    return state.readMouse(out);
}

void InputSdl::followGrab()
{
    const bool on = state.grabsPointer();
    // relative caches the mode last set, so SDL is called only when the grab actually changes.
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
        // Keys that map to 0 have no game scan code, and their events are dropped.
        if (unsigned char code = scanCodeFromSdl(e.key.keysym.scancode))
            state.setKey(code, e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        state.setButton(buttonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        // Uses SDL's relative motion, which the state drops while the window has no focus.
        state.addMotion(e.motion.xrel, e.motion.yrel);
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reverses the sign: y=2 flipped gives -2 notches, which becomes -240.
        int32_t notches = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        state.addWheel(notches * kWheelDelta);
        break;
    }
    case SDL_WINDOWEVENT:
        // Other windows' events are skipped only once a window id is known.
        if (windowId != 0 && e.window.windowID != windowId)
            break;
        // Motion made elsewhere does not count; the grab goes and comes back
        // with the focus.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            state.setFocus(true);
            // Regaining focus can grab the pointer again when an exclusive mouse is still
            // acquired.
            followGrab();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            state.setFocus(false);
            followGrab();
        }
        break;
    default:
        break;
    }
}

} // namespace platform
