// The recording progress backend.
#include "platform/doubles/ProgressRecording.h"

namespace platform {

RecordingProgressBackend::RecordingProgressBackend()
{
    // Installs itself as the progress backend.
    setProgressBackend(this);
}

RecordingProgressBackend::~RecordingProgressBackend()
{
    // Uninstalls only if still installed, so a backend installed later stays.
    if (&progressBackend() == this)
        setProgressBackend(nullptr);
}

bool RecordingProgressBackend::open(const char* t)
{
    // Logged before failOpen is checked, so a failed open still shows up; a null title is recorded
    // as empty.
    calls.push_back(std::string("open ") + (t ? t : ""));
    if (failOpen)
        return false;
    // Each successful open resets the bar and text.
    isOpen = true;
    ++opens;
    title = t ? t : "";
    percent = 0;
    text.clear();
    return true;
}

void RecordingProgressBackend::setBar(int p)
{
    calls.push_back("bar " + std::to_string(p));
    percent = p;
}

void RecordingProgressBackend::setText(const char* t)
{
    calls.push_back(std::string("text ") + (t ? t : ""));
    text = t ? t : "";
}

void RecordingProgressBackend::close()
{
    calls.push_back("close");
    // A close with no window open is logged but not counted in `closes`.
    if (isOpen)
        ++closes;
    isOpen = false;
}

} // namespace platform
