// HeadlessWindowBackend: records the window's life without a display.
#include "platform/doubles/HeadlessWindowBackend.h"

namespace platform {

// Ids count up from 1000; `native` is set to the record's own address so it is non-null.
bool HeadlessWindowBackend::realize(Window& window)
{
    if (failRealize)
        return false;
    window.id = nextId++;
    window.native = &window;
    window.realized = true;
    return true;
}

bool HeadlessWindowBackend::enterFullscreen(Window& window)
{
    if (failFullscreen)
        return false;
    // Only width and height are compared with the listed modes, not the colour depth; no matching
    // mode means the switch fails.
    for (const DisplayMode& m : modes) {
        if (m.width == window.mode.width && m.height == window.mode.height) {
            displaySwitched = true;
            return true;
        }
    }
    return false;
}

// Every call counts, whether from restoreDesktopMode or from the windowed fallback.
void HeadlessWindowBackend::leaveFullscreen(Window&, bool)
{
    displaySwitched = false;
    ++desktopRestores;
}

void HeadlessWindowBackend::destroy(Window& window)
{
    window.native = nullptr;
    window.realized = false;
}

void HeadlessWindowBackend::clientSize(const Window& window, int& width, int& height)
{
    width = window.spec.clientWidth;
    height = window.spec.clientHeight;
}

void* HeadlessWindowBackend::createContext(Window&)
{
    if (failContext)
        return nullptr;
    // Tokens are reused in a ring of 64: the 65th context (contextsCreated 64) gets the first
    // token's address again.
    void* context = &contextTokens[contextsCreated % 64];
    ++contextsCreated;
    current = context; // a new context is made current on its surface
    return context;
}

bool HeadlessWindowBackend::makeCurrent(Window*, void* context)
{
    current = context;
    return true;
}

void HeadlessWindowBackend::deleteContext(void* context)
{
    // Deleting the current context leaves no context current.
    if (current == context)
        current = nullptr;
    ++contextsDeleted;
}

void HeadlessWindowBackend::swap(Window&)
{
    ++swaps;
}

} // namespace platform
