// MapFileReader: the map file read byte by byte with a one-byte step back,
// through a buffer so that a large map costs few system calls. The bytes
// seen are exactly those of one-byte reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace trevisk {

class MapFileReader {
public:
    enum Result { kByte, kEnd, kError };
    // Bytes read from the file at a time.
    static constexpr std::size_t kBufferSize = 64 * 1024;

    MapFileReader() = default;
    ~MapFileReader();
    MapFileReader(const MapFileReader&) = delete;
    MapFileReader& operator=(const MapFileReader&) = delete;

    // Opens an existing regular file for reading, without blocking on a
    // FIFO; false when it cannot be opened or is not a regular file.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return fd >= 0; }

    // Reads the next byte.
    Result read(std::uint8_t& byte)
    {
        if (position < length) {
            byte = buffer[position++];
            return kByte;
        }
        return refill(byte);
    }
    // Steps back over the byte just read (once per read).
    void unread();
    // The bytes already in memory from the next one on, for scanning in
    // place, followed by a line feed that ends every scan; skip() then
    // takes `count` of them as reads would.
    const std::uint8_t* buffered(std::size_t& count) const
    {
        count = length - position;
        return buffer + position;
    }
    void skip(std::size_t count) { position += count; }
    // Bytes of the file read so far (less any step back).
    std::uint64_t offset() const { return base + position; }
    // Whether a read has met the end of the file.
    bool endReached() const { return ended; }
    // The system's error code of a failed open or read (0 when none failed).
    int error() const { return lastError; }

private:
    // Reads the next buffer full and returns its first byte.
    Result refill(std::uint8_t& byte);

    int fd = -1;
    // One byte more than is read, for a line feed after the last byte
    // read, which ends every scan of the buffer.
    std::uint8_t buffer[kBufferSize + 1];
    std::size_t length = 0;
    std::size_t position = 0;
    std::uint64_t base = 0; // file offset of buffer[0]
    bool ended = false;
    int lastError = 0;
};

// The 1-based line of the file at path on which the byte at offset stands
// (0 when the file cannot be read).
std::uint64_t lineAtOffset(const std::string& path, std::uint64_t offset);

} // namespace trevisk
