// Reader of RIFF/WAVE sound files: checks the structure ("RIFF" of form type
// "WAVE" holding a "fmt " chunk of at least 16 bytes and a "data" chunk, in
// any order and with other chunks between), hands out the sample format and
// data size and reads the samples. It never converts samples. Files are
// opened through the platform layer, so paths resolve ignoring letter case.
// A file that is there but refused is named in the debug log with the
// reason; the sounds built on the reader stay silent about it.
#pragma once

#include "audio/WaveFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The debug-log line for a sound file that is there but refused, and why.
void logRefusedSoundFile(const char* path, const std::string& why);

class WaveFile {
public:
    // Where a chunk stands in the file.
    struct ChunkInfo {
        uint32_t id = 0;         // four characters, first in the lowest byte
        uint32_t size = 0;       // body size in bytes
        uint32_t formType = 0;   // the "RIFF" chunk's form type
        uint32_t dataOffset = 0; // file offset of the body
        uint32_t flags = 0;
    };

    WaveFile();
    ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // Closes any open file first, then opens and checks `path`; true leaves
    // the file at the first sample byte.
    bool open(const char* path);
    // True when no file is open or it closed; false when closing failed.
    bool close();
    bool getFormat(WaveFormat& out) const;
    // The "data" chunk's size in bytes; 0 when no file is open.
    uint32_t dataSize() const;
    // Reads n bytes of sample data; true only when exactly n were read.
    bool read(void* buffer, uint32_t n);

    // Accessors nothing in the game calls; 0 when no file is open.
    uint16_t getFormatTag() const;
    uint16_t getChannels() const;
    uint32_t getSampleRate() const;
    uint32_t getByteRate() const;
    uint16_t getBlockAlign() const;
    uint16_t getBitsPerSample() const;
    WaveFormat format() const;
    std::FILE* handle() const;

private:
    bool findChunk(uint32_t id, ChunkInfo& out);
    bool fail();
    // Logs why the file at path is refused, then fails.
    bool refuse(const char* path, const std::string& why);

    std::FILE* fileHandle = nullptr;
    WaveFormat sampleFormat;
    ChunkInfo dataChunk;
    ChunkInfo riffChunk;
    bool fileOpen = false;
    uint64_t fileSize = 0;
    uint64_t readPosition = 0; // bytes of sample data read so far
};
