// The game's own window messages. The platform's event pump turns window
// system events into these; the main loop takes them one at a time from the
// message queue and hands them to the window's procedure.
#pragma once

namespace platform {

class Window;

enum class MessageType {
    None,
    Create,  // the window is being created (sent, never queued)
    Size,    // the client area is width x height
    Destroy, // the window goes away: close box, Alt+F4 or a posted destroy
    KeyDown, // a key went down (or auto-repeated): virtual key in `key`
    Quit,    // leave the main loop with `exitCode`
};

struct Message {
    MessageType type = MessageType::None;
    Window* window = nullptr; // the addressed window; none for Quit
    int width = 0;            // Size: client width
    int height = 0;           // Size: client height
    int key = 0;              // KeyDown: virtual-key code (VirtualKeys.h)
    bool repeat = false;      // KeyDown: auto-repeat of a held key
    int exitCode = 0;         // Quit
};

// The window procedure that receives a window's messages.
using WindowProc = long (*)(Window* window, const Message& message);

} // namespace platform
