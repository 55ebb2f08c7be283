// A progress window that shows nothing and keeps nothing, for tests and
// benchmarks that load levels without looking at their progress.
#pragma once

#include "platform/ProgressBackend.h"

namespace testsupport {

class SilentProgress : public platform::ProgressBackend {
public:
    bool open(const char*) override { return true; }
    void setBar(int) override {}
    void setText(const char*) override {}
    void close() override {}
};

} // namespace testsupport
