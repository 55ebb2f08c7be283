// Opens g_debugLog on a file of its own for the lifetime of the object and
// reads back what was written: the whole text or its lines. The default file
// is named after the running test, so tests run side by side do not share it.
#pragma once

#include "core/DebugLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    LogCapture()
        : LogCapture(std::string("log_") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt")
    {}
    explicit LogCapture(std::string path) : path_(std::move(path))
    {
        g_debugLog.open(path_.c_str());
    }
    ~LogCapture() { g_debugLog.close(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const
    {
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> lines() const
    {
        std::ifstream in(path_);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line))
            out.push_back(line);
        return out;
    }
    // True when the log holds this line exactly.
    bool has(const std::string& wanted) const
    {
        for (const std::string& line : lines()) {
            if (line == wanted)
                return true;
        }
        return false;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace testsupport
