// FileWriter: a thread that takes handed buffers in order, writes each
// whole (again after a partial write or an interruption) and gives the
// buffer back for reuse.
#include "FileWriter.h"

#include "Pages.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace trevisk {
void handToDisk(int fd, std::uint64_t& handed, std::uint64_t written)
{
    ::sync_file_range(fd, static_cast<off_t>(handed), static_cast<off_t>(written - handed),
                      SYNC_FILE_RANGE_WRITE);
    handed = written;
}

FileWriter::FileWriter(int fd, bool writeback, std::uint64_t written, std::uint64_t handedToDisk)
    : file(fd), writebackOn(writeback), storage(new char[kBuffers * kBufferSize]),
      bytesWritten(written), bytesHandedToDisk(handedToDisk)
{
    for (int i = 1; i < kBuffers; ++i)
        freeBuffers.push_back(storage.get() + i * kBufferSize);
    current = storage.get();
    queue.reserve(kBuffers);
    worker = std::thread([this] { run(); });
}

FileWriter::~FileWriter()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    piecesHanded.notify_one();
    worker.join();
}

void FileWriter::hand(std::size_t size)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (size > 0)
        queue.push_back({current, size});
    else
        freeBuffers.push_back(current);
    piecesHanded.notify_one();
    piecesWritten.wait(lock, [this] { return !freeBuffers.empty(); });
    current = freeBuffers.back();
    freeBuffers.pop_back();
}

int FileWriter::drain(std::uint64_t& written, std::uint64_t& handedToDisk)
{
    std::unique_lock<std::mutex> lock(mutex);
    piecesWritten.wait(lock, [this] { return queue.empty() && busy == 0; });
    written = bytesWritten;
    handedToDisk = bytesHandedToDisk;
    return error;
}

void FileWriter::run()
{
    // The buffers' pages are made present here while the first is filled,
    // so that the thread filling them seldom stops for a fault.
    makePresent(storage.get(), kBuffers * kBufferSize);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        piecesHanded.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty())
            return; // stopping, with everything written
        const Piece piece = queue.front();
        queue.erase(queue.begin());
        ++busy;
        lock.unlock();
        writeOut(piece);
        lock.lock();
        --busy;
        freeBuffers.push_back(piece.data);
        piecesWritten.notify_all();
    }
}

// On the thread alone: error, bytesWritten and bytesHandedToDisk are read by others
// only after drain() has seen the thread idle under the lock.
void FileWriter::writeOut(const Piece& piece)
{
    if (error != 0)
        return;
    std::size_t done = 0;
    while (done < piece.size) {
        ssize_t n = ::write(file, piece.data + done, piece.size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    bytesWritten += done;
    if (writebackOn && bytesWritten - bytesHandedToDisk >= kWritebackStep)
        handToDisk(file, bytesHandedToDisk, bytesWritten);
}

} // namespace trevisk
