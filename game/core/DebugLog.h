// Lifetime: g_debugLog: for the whole run, opened at the start-up.
// A text log stream. The opened instance g_debugLog is "kry_debug.txt";
// users write with stream insertion and end each line with std::endl, which
// flushes. Writes to a log that was never opened are dropped. A log file
// that cannot be opened or written (a full disk) says so once on the error
// output; its writes are then dropped and the game goes on.
#pragma once

#include <fstream>
#include <ostream>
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
    // The file's buffer; the first write to the open file that fails is
    // told on the error output, once for each opening.
    class FileBuffer : public std::filebuf {
    public:
        // The file now written (told afresh when it fails).
        void watch(const char* path);
        // One line on the error output with the system's reason, the first time.
        void tell(int error);

    protected:
        int sync() override;
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char_type* s, std::streamsize n) override;

    private:
        std::string path;
        bool told = false;
    };

    FileBuffer buffer;
    std::ostream out{&buffer};
};

extern DebugLog g_debugLog;
