// MapFileReader: buffered POSIX reads with a one-byte step back.
#include "MapFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace trevisk {

// Closing first lets the reader be reopened on another file without leaking the descriptor.
MapFileReader::~MapFileReader() { close(); }

bool MapFileReader::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Resetting both to zero drops the byte kept from an earlier file, so unread() right after
    // open() does nothing.
    length_ = position_ = 0;
    return fd_ >= 0;
}

void MapFileReader::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

MapFileReader::Result MapFileReader::read(std::uint8_t& byte) {
    if (fd_ < 0) return kError;
    if (position_ == length_) {
        // Keep the last byte so a step back stays possible across refills.
        std::size_t keep = 0;
        if (length_ > 0) {
            // The refill copies the last byte to buffer_[0] and reads after it, leaving position_
            // at 1 so unread() can step back to that byte.
            buffer_[0] = buffer_[length_ - 1];
            keep = 1;
        }
        ssize_t got;
        do {
            got = ::read(fd_, buffer_ + keep, kBufferSize - keep);
        } while (got < 0 && errno == EINTR);
        if (got < 0) return kError;
        if (got == 0) {
            // At end of file the kept byte stays, so unread() after kEnd steps back to the last
            // byte, and the next read() tries the file again.
            length_ = position_ = keep;
            return kEnd;
        }
        length_ = keep + static_cast<std::size_t>(got);
        position_ = keep;
    }
    byte = buffer_[position_++];
    return kByte;
}

void MapFileReader::unread() {
    if (position_ > 0) --position_;
}

} // namespace trevisk
