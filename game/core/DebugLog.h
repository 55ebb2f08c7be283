// Lifetime: g_debugLog: for the whole run, opened at the start-up.
// A text log stream. The opened instance g_debugLog is "kry_debug.txt";
// users write with stream insertion and end each line with std::endl, which
// flushes. Writes to a log that was never opened are dropped.
#pragma once

#include <fstream>
#include <ostream>

// The file g_debugLog writes, in the folder the game is started in.
inline constexpr const char* kDebugLogFile = "kry_debug.txt";

class DebugLog {
public:
    DebugLog() = default;
    ~DebugLog() { close(); }

    // Creates the file or empties it.
    void open(const char* path);
    void close();

    std::ostream& stream() { return out; }

    template <typename T>
    std::ostream& operator<<(const T& value)
    {
        return out << value;
    }
    std::ostream& operator<<(std::ostream& (*manip)(std::ostream&)) { return out << manip; }

private:
    std::ofstream out;
};

extern DebugLog g_debugLog;
