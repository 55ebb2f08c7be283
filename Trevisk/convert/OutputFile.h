// OutputFile: a buffered output file whose every write and its close are
// checked, remembering the first failure with the system's reason. A
// replaced file is written beside its target (unnamed where the file system
// allows it) and renamed over it only on success, so a failed or killed
// conversion leaves an existing file untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace trevisk {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile(); // an unfinished replacement is discarded
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates the file at path; false (with the reason) when
    // it cannot be opened.
    bool open(const std::string& path);
    // Writes to a new file beside path; close() (or its three steps) puts
    // it in place of path. A target that exists and is not a regular
    // file (a folder, a device, a FIFO) is refused (EISDIR, or EINVAL for
    // the others). New files left beside path by runs that were killed are
    // removed first.
    bool openReplacing(const std::string& path);

    void write(const char* data, std::size_t size)
    {
        if (size <= capacity - used) {
            std::memcpy(buffer + used, data, size);
            used += size;
            return;
        }
        writeSlow(data, size);
    }
    void put(char c)
    {
        if (used == capacity)
            flush();
        buffer[used++] = c;
    }
    // Room for up to `size` bytes (a few hundred at most) to be written in
    // place; taken(n) then keeps the first n of them. The bytes belong to
    // the file from then on: the next write may hand them to the disk.
    char* room(std::size_t size)
    {
        if (capacity - used < size)
            flush();
        return buffer + used;
    }
    void taken(std::size_t size) { used += size; }

    // Flushes and closes (renaming a replacement over its target); false
    // when any write, the close or the rename failed.
    bool close();
    // The three steps of close(), so that several files can each take one
    // step before any takes the next. finish(): writes out what is
    // buffered and starts writing a replacement to disk. settle(): waits
    // until the replacement is on disk. commit(): puts it in place of its
    // target and closes it. Each is false when anything so far failed.
    bool finish();
    bool settle();
    bool commit();
    // Closes and removes a replacement's new file; a plain file is closed.
    void discard();

    // Whether replacements may be unnamed files (on by default); off, they
    // are named from the start, as on file systems without unnamed files.
    static void allowUnnamed(bool allow) { unnamedAllowed = allow; }

    bool failed() const { return !reason.empty(); }
    // "Unable to write PATH: REASON" for the first failure.
    std::string failure() const;
    const std::string& path() const { return shownPath; }

private:
    static inline bool unnamedAllowed = true;

    void writeSlow(const char* data, std::size_t size);
    void flush();
    void startWriteback();
    void fail(int error);

    int fd = -1;
    std::string shownPath; // as given, for messages
    std::string target;    // what a replacement is renamed over
    std::string temporary; // the replacement's own name, empty otherwise
    bool unnamed = false;  // the replacement has no name until commit()
    bool replacing = false;
    std::string reason;
    std::size_t used = 0;
    std::uint64_t written = 0;      // bytes in the file
    std::uint64_t handedToDisk = 0; // bytes of it handed to the disk so far
    // What is written to a replacement is handed to the disk in steps of
    // this many bytes, so that little is left to wait for when it is
    // settled. A 200,000-brush map (a 130 MB level) converts about 10 %
    // faster with it on two cores: paired median ratios 0.889 and 0.909 in
    // the two orders of 20 interleaved pairs each (1.47 s against 1.64 s).
    static constexpr std::uint64_t kWritebackStep = 4u << 20;
    static constexpr std::size_t capacity = 64 * 1024;
    char buffer[capacity];
};

} // namespace trevisk
