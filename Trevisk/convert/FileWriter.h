// FileWriter: writes a file's buffers on a thread of its own, so that the
// conversion formats the next buffer while the system copies the last one.
// The buffers are handed over in order and written in order; the first
// failure is kept and the data after it is dropped, as no file that failed
// is kept anyway. On two cores it makes a 200,000-brush map 6 to 16 %
// faster at best (two sets of 18 and 15 interleaved runs).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace trevisk {

// Asks the system to start writing bytes [handed, written) of the file to
// disk, and notes them handed. Only a hint: a failure shows when the file
// is settled.
void handToDisk(int fd, std::uint64_t& handed, std::uint64_t written);

class FileWriter {
public:
    static constexpr std::size_t kBufferSize = 256 * 1024;
    // What is written is handed to the disk in steps of this many bytes, so
    // that little is left to wait for when the file is settled.
    static constexpr std::uint64_t kWritebackStep = 4u << 20;

    // Writes to `fd` (not owned), whose first `written` bytes are written
    // and `handedToDisk` of them handed to the disk; `writeback` asks the
    // system to start writing what is written to disk every few megabytes.
    FileWriter(int fd, bool writeback, std::uint64_t written, std::uint64_t handedToDisk);
    ~FileWriter(); // waits for the buffers handed over
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // An empty buffer of kBufferSize bytes to fill.
    char* buffer() const { return current; }
    // Hands over the first `size` bytes of the buffer; buffer() is then
    // another one (waiting while every buffer is still being written).
    void hand(std::size_t size);
    // Waits until everything handed over is written; then the error of the
    // first write that failed (0 when none did), the bytes written and how
    // many of them were handed to the disk.
    int drain(std::uint64_t& written, std::uint64_t& handedToDisk);

private:
    static constexpr int kBuffers = 4;
    struct Piece {
        char* data;
        std::size_t size;
    };

    void run();
    void writeOut(const Piece& piece);

    const int file;
    const bool writebackOn;
    std::unique_ptr<char[]> storage;
    char* current;
    std::mutex mutex;
    std::condition_variable piecesHanded, piecesWritten;
    std::vector<Piece> queue;       // handed over, not yet taken by the thread
    std::vector<char*> freeBuffers; // buffers written out
    bool stopping = false;
    int busy = 0;                   // pieces taken by the thread, not yet written
    int error = 0;                  // on the thread until drained
    std::uint64_t bytesWritten = 0; // written, on the thread until drained
    std::uint64_t bytesHandedToDisk = 0;
    std::thread worker;
};

} // namespace trevisk
