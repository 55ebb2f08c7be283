// The platform side of the loading progress window: one small window with a
// bar (0 to 100) and a centred status line. The game's ProgressWindow talks
// only to this interface; the SDL2 + SDL2_ttf window is the default backend
// and tests can install a recording one instead.
#pragma once

namespace platform {

class ProgressBackend {
public:
    virtual ~ProgressBackend() = default;
    // Makes, shows and paints the window with an empty bar and no text;
    // false (with nothing left open) when it cannot be made.
    virtual bool open(const char* title) = 0;
    // Moves the bar and repaints, at once or within a short time (the load
    // dispatches no events meanwhile).
    virtual void setBar(int percent) = 0;
    // Replaces the status line and repaints, as setBar.
    virtual void setText(const char* text) = 0;
    // Destroys the window; does nothing when none is open.
    virtual void close() = 0;
};

// The backend in use: the one installed, else the SDL window.
ProgressBackend& progressBackend();
// Installs a backend (nullptr goes back to the SDL window). The caller keeps
// ownership and uninstalls it before it goes away.
void setProgressBackend(ProgressBackend* backend);

} // namespace platform
