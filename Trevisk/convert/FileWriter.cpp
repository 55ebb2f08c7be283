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
    : fd_(fd), writeback_(writeback), storage_(new char[kBuffers * kBufferSize]), bytes_(written),
      handedToDisk_(handedToDisk)
{
    for (int i = 1; i < kBuffers; ++i)
        free_.push_back(storage_.get() + i * kBufferSize);
    current_ = storage_.get();
    queue_.reserve(kBuffers);
    thread_ = std::thread([this] { run(); });
}

FileWriter::~FileWriter()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    handed_.notify_one();
    thread_.join();
}

void FileWriter::hand(std::size_t size)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (size > 0)
        queue_.push_back({current_, size});
    else
        free_.push_back(current_);
    handed_.notify_one();
    written_.wait(lock, [this] { return !free_.empty(); });
    current_ = free_.back();
    free_.pop_back();
}

int FileWriter::drain(std::uint64_t& written, std::uint64_t& handedToDisk)
{
    std::unique_lock<std::mutex> lock(mutex_);
    written_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
    written = bytes_;
    handedToDisk = handedToDisk_;
    return error_;
}

void FileWriter::run()
{
    // The buffers' pages are made present here while the first is filled,
    // so that the thread filling them seldom stops for a fault.
    makePresent(storage_.get(), kBuffers * kBufferSize);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        handed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, with everything written
        const Piece piece = queue_.front();
        queue_.erase(queue_.begin());
        ++busy_;
        lock.unlock();
        writeOut(piece);
        lock.lock();
        --busy_;
        free_.push_back(piece.data);
        written_.notify_all();
    }
}

// On the thread alone: error_, bytes_ and handedToDisk_ are read by others
// only after drain() has seen the thread idle under the lock.
void FileWriter::writeOut(const Piece& piece)
{
    if (error_ != 0)
        return;
    std::size_t done = 0;
    while (done < piece.size) {
        ssize_t n = ::write(fd_, piece.data + done, piece.size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    bytes_ += done;
    if (writeback_ && bytes_ - handedToDisk_ >= kWritebackStep)
        handToDisk(fd_, handedToDisk_, bytes_);
}

} // namespace trevisk
