// A progress backend for tests: no window, it records every call, so a test
// can check what a level load showed and that it left no window open.
#pragma once

#include "platform/ProgressBackend.h"

#include <string>
#include <vector>

namespace platform {

class RecordingProgressBackend : public ProgressBackend {
public:
    // Installs itself as the backend; the destructor uninstalls it.
    RecordingProgressBackend();
    ~RecordingProgressBackend() override;
    RecordingProgressBackend(const RecordingProgressBackend&) = delete;
    RecordingProgressBackend& operator=(const RecordingProgressBackend&) = delete;

    bool open(const char* title) override;
    void setBar(int percent) override;
    void setText(const char* text) override;
    void close() override;

    // When set, open() fails as a window that cannot be made.
    bool failOpen = false;

    // Every call in order: "open <title>", "bar <n>", "text <text>", "close".
    std::vector<std::string> calls;
    bool isOpen = false;
    int opens = 0;
    int closes = 0;
    int percent = 0;
    std::string title;
    std::string text;
};

} // namespace platform
