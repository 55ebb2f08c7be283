// OutputFile: a buffered output file whose every write and its close are
// checked, remembering the first failure with the system's reason. A level
// file is written beside its target and renamed over it only on success, so
// a failed conversion leaves an existing level untouched.
#pragma once

#include <cstddef>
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
    // Writes to a new file beside path; close() renames it over path. A
    // target that exists and is not a regular file (a device, a pipe) is
    // written in place.
    bool openReplacing(const std::string& path);

    void write(const char* data, std::size_t size)
    {
        if (size <= kBufferSize - used_) {
            std::memcpy(buffer_ + used_, data, size);
            used_ += size;
            return;
        }
        writeSlow(data, size);
    }
    void put(char c)
    {
        if (used_ == kBufferSize)
            flush();
        buffer_[used_++] = c;
    }

    // Flushes and closes (renaming a replacement over its target); false
    // when any write, the close or the rename failed.
    bool close();
    // Closes and removes a replacement's new file; a plain file is closed.
    void discard();

    bool failed() const { return !reason_.empty(); }
    // "Unable to write PATH: REASON" for the first failure.
    std::string failure() const;
    const std::string& path() const { return path_; }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    void writeSlow(const char* data, std::size_t size);
    void flush();
    void fail(int error);

    int fd_ = -1;
    std::string path_;      // as given, for messages
    std::string target_;    // what a replacement is renamed over
    std::string temporary_; // the replacement's own name, empty otherwise
    std::string reason_;
    std::size_t used_ = 0;
    char buffer_[kBufferSize];
};

} // namespace trevisk
