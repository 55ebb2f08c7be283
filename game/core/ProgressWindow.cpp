// The loading progress window over the platform's progress backend.
#include "core/ProgressWindow.h"

#include "core/InitOrder.h"
#include "platform/ProgressBackend.h"

#include <cassert>

ProgressWindow g_progressWindow KV_INIT_ORDER(PROGRESS_WINDOW);

bool ProgressWindow::s_open = false;

ProgressWindow::ProgressWindow() {}

ProgressWindow::~ProgressWindow()
{
    // close() returns at once when nothing is open, so destroying a never-opened window makes no
    // backend call.
    close();
}

bool ProgressWindow::create(const char* title)
{
    close();
    // A null title opens with an empty one; s_open takes the result of the open, true or false.
    s_open = platform::progressBackend().open(title ? title : "");
    return s_open;
}

void ProgressWindow::setProgress(int percent)
{
    if (s_open)
        platform::progressBackend().setBar(percent);
}

void ProgressWindow::setTask(const char* text)
{
    assert(text != nullptr && "ProgressWindow::setTask needs a text");
    if (s_open && text)
        platform::progressBackend().setText(text);
}

void ProgressWindow::close()
{
    if (!s_open)
        return;
    // Cleared before the backend close, so a second close() returns at once.
    s_open = false;
    platform::progressBackend().close();
}
