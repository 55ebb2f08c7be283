// MapFileReader: buffered POSIX reads with a one-byte step back.
#include "MapFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevisk {

MapFileReader::~MapFileReader()
{
    close();
}

bool MapFileReader::open(const std::string& path)
{
    close();
    length_ = position_ = 0;
    buffer_[0] = '\n';
    base_ = 0;
    ended_ = false;
    error_ = 0;
    // Opened without waiting, so that a FIFO cannot block the open; only a
    // regular file is read (a folder reads as "Is a directory", anything
    // else as an invalid argument).
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        error_ = errno;
    else if (!S_ISREG(st.st_mode))
        error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0)
        error_ = errno;
    if (error_ != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

void MapFileReader::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    length_ = position_ = 0;
    buffer_[0] = '\n';
}

MapFileReader::Result MapFileReader::refill(std::uint8_t& byte)
{
    if (fd_ < 0)
        return kError;
    if (position_ == length_) {
        // Keep the last byte so a step back stays possible across refills.
        std::size_t keep = 0;
        base_ += length_;
        if (length_ > 0) {
            --base_;
            buffer_[0] = buffer_[length_ - 1];
            keep = 1;
        }
        ssize_t got;
        do {
            got = ::read(fd_, buffer_ + keep, kBufferSize - keep);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            error_ = errno;
            return kError;
        }
        if (got == 0) {
            length_ = position_ = keep;
            buffer_[length_] = '\n';
            ended_ = true;
            return kEnd;
        }
        length_ = keep + static_cast<std::size_t>(got);
        position_ = keep;
        buffer_[length_] = '\n';
    }
    byte = buffer_[position_++];
    return kByte;
}

void MapFileReader::unread()
{
    if (position_ > 0)
        --position_;
}

std::uint64_t lineAtOffset(const std::string& path, std::uint64_t offset)
{
    MapFileReader file;
    if (!file.open(path))
        return 0;
    std::uint64_t line = 1;
    std::uint8_t byte;
    for (std::uint64_t i = 0; i < offset && file.read(byte) == MapFileReader::kByte; ++i)
        if (byte == '\n')
            ++line;
    return line;
}

} // namespace trevisk
