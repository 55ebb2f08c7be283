// Lifetime: g_debugLog: for the whole run, opened at the start-up.
// A text log stream. The opened instance g_debugLog is "kry_debug.txt";
// users write with stream insertion and end each line with std::endl, which
// flushes. Writes to a log that was never opened are dropped. Only a regular
// file, or a new one, is written, and opening never waits (on a FIFO). A log
// file that cannot be opened or written (a full disk, a FIFO or a device at
// its path) says so once on the error output; its writes are then dropped
// and the game goes on.
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

// The file g_debugLog writes, in the folder the game is started in.
inline constexpr const char* kDebugLogFile = "kry_debug.txt";

class DebugLog {
public:
    DebugLog() = default;
    ~DebugLog() { close(); }
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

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
    // The file's buffer, over the platform's file; the first write to the
    // open file that fails is told on the error output, once for each opening.
    class FileBuffer : public std::streambuf {
    public:
        ~FileBuffer() override { close(); }
        // Opens `path` for writing (emptied); the reason when it cannot be.
        bool open(const char* path, std::string& why);
        // False when the last writes could not be put in the file.
        bool close();
        // The file now written (told afresh when it fails).
        void watch(const char* path);
        // One line on the error output with the reason, the first time.
        void tell(const std::string& why);
        void tell(int error);

    protected:
        int sync() override;
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char_type* s, std::streamsize n) override;

    private:
        std::FILE* file = nullptr;
        std::string path;
        bool told = false;
    };

    FileBuffer buffer;
    std::ostream out{&buffer};
};

extern DebugLog g_debugLog;
