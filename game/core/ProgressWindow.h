// Lifetime: g_progressWindow: for the whole run, shown while a level loads.
// The loading progress window: a small tool window with a progress bar
// (0 to 100) and a centred status line, shown while a level loads. The one
// instance is g_progressWindow; the window itself exists only between
// create() and close(). The window repaints itself as the changes come,
// since no events are dispatched while a level loads.
#pragma once

class ProgressWindow {
public:
    ProgressWindow();
    // Closes a window still open; after close() it does nothing.
    virtual ~ProgressWindow();

    // Opens the window with the given title; false when it cannot be made.
    // A window still open from an earlier create() is closed first.
    bool create(const char* title);
    // Sets the bar to percent (0 to 100) when the window exists.
    static void setProgress(int percent);
    // Shows the status text when the window exists; text must not be null.
    static void setTask(const char* text);
    // Destroys the window; the object serves the next load again.
    void close();

    bool isOpen() const { return s_open; }

private:
    // Whether the window (bar and status line) exists; shared, as the two
    // update calls are static.
    static bool s_open;
};

extern ProgressWindow g_progressWindow;
