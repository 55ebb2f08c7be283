// MapFileReader: buffered POSIX reads with a one-byte step back.
#include "MapFileReader.h"

#include "FileId.h"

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
    length = position = 0;
    buffer[0] = '\n';
    base = 0;
    ended = false;
    lastError = 0;
    // Opened without waiting, so that a FIFO cannot block the open; only a
    // regular file is read (a folder reads as "Is a directory", anything
    // else as an invalid argument).
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        lastError = errno;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
        lastError = errno;
    else if (!S_ISREG(st.st_mode))
        lastError = notRegularError(st.st_mode);
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        lastError = errno;
    if (lastError != 0) {
        ::close(fd);
        fd = -1;
        return false;
    }
    return true;
}

void MapFileReader::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    length = position = 0;
    buffer[0] = '\n';
}

MapFileReader::Result MapFileReader::refill(std::uint8_t& byte)
{
    if (fd < 0)
        return kError;
    if (position == length) {
        // Keep the last byte so a step back stays possible across refills.
        std::size_t keep = 0;
        base += length;
        if (length > 0) {
            --base;
            buffer[0] = buffer[length - 1];
            keep = 1;
        }
        ssize_t got;
        do {
            got = ::read(fd, buffer + keep, kBufferSize - keep);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            lastError = errno;
            return kError;
        }
        if (got == 0) {
            length = position = keep;
            buffer[length] = '\n';
            ended = true;
            return kEnd;
        }
        length = keep + static_cast<std::size_t>(got);
        position = keep;
        buffer[length] = '\n';
    }
    byte = buffer[position++];
    return kByte;
}

void MapFileReader::unread()
{
    if (position > 0)
        --position;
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
