// RIFF/WAVE reading on plain buffered file input: walks the RIFF chunk's
// sub-chunks from its start for "fmt " and again for "data" (chunk bodies
// are padded to an even size), and refuses layouts whose samples could not
// be played as stated: another encoding than PCM, no channels, a sample rate
// of 0, a block align that does not match channels and bits, or sample data
// past the file's end. A file that is there but refused (a FIFO or a folder
// at the path included) leaves one line in the debug log saying why; a
// missing file leaves none.
#include "audio/WaveFile.h"

#include "core/DebugLog.h"
#include "core/LittleEndian.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <ostream>
#include <string>

namespace {

constexpr uint32_t fourCC(const char (&s)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

bool seekTo(std::FILE* file, uint64_t offset)
{
    return offset <= 0x7FFFFFFFu && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

} // namespace

WaveFile::WaveFile() = default;

WaveFile::~WaveFile()
{
    close();
}

bool WaveFile::fail()
{
    std::fclose(fileHandle);
    fileHandle = nullptr;
    return false;
}

void logRefusedSoundFile(const char* path, const std::string& why)
{
    g_debugLog << "WARNING>> Sound file " << path << " is refused: " << why << std::endl;
}

bool WaveFile::refuse(const char* path, const std::string& why)
{
    logRefusedSoundFile(path, why);
    return fail();
}

bool WaveFile::open(const char* path)
{
    if (!close())
        return false;
    if (!path)
        return false;
    std::string why;
    fileHandle = platform::openFile(path, "rb", &why);
    if (!fileHandle) {
        // A path that is there but not a file to read is told; a missing one is not.
        if (!why.empty())
            logRefusedSoundFile(path, why);
        return false;
    }

    if (std::fseek(fileHandle, 0, SEEK_END) != 0)
        return refuse(path, "the file cannot be read");
    const long end = std::ftell(fileHandle);
    if (end < 0 || !seekTo(fileHandle, 0))
        return refuse(path, "the file cannot be read");
    fileSize = static_cast<uint64_t>(end);

    uint8_t header[12];
    if (std::fread(header, 1, sizeof header, fileHandle) != sizeof header)
        return refuse(path, "shorter than a RIFF header");
    riffChunk = {};
    riffChunk.id = readLe32(header);
    riffChunk.size = readLe32(header + 4);
    riffChunk.formType = readLe32(header + 8);
    riffChunk.dataOffset = 8;
    if (riffChunk.id != fourCC("RIFF"))
        return refuse(path, "not a RIFF file");
    if (riffChunk.formType != fourCC("WAVE"))
        return refuse(path, "a RIFF file that is not a WAVE");

    ChunkInfo fmt;
    if (!findChunk(fourCC("fmt "), fmt))
        return refuse(path, "no \"fmt \" chunk");
    if (fmt.size < 16)
        return refuse(path,
                      "a \"fmt \" chunk of " + std::to_string(fmt.size) + " bytes (16 at least)");
    // The record is 18 bytes; a 16-byte chunk has no extra size, which is
    // then 0 rather than the two bytes that follow the chunk.
    uint8_t record[18] = {};
    const uint32_t wanted = fmt.size >= 18 ? 18u : 16u;
    if (!seekTo(fileHandle, fmt.dataOffset) || std::fread(record, 1, wanted, fileHandle) != wanted)
        return refuse(path, "the \"fmt \" chunk runs past the end of the file");
    WaveFormat f;
    f.formatTag = readLe16(record);
    f.channels = readLe16(record + 2);
    f.samplesPerSecond = readLe32(record + 4);
    f.averageBytesPerSecond = readLe32(record + 8);
    f.blockAlign = readLe16(record + 12);
    f.bitsPerSample = readLe16(record + 14);
    f.extraSize = wanted == 18 ? readLe16(record + 16) : 0;
    if (f.formatTag == kWaveFormatExtensible)
        return refuse(path, "an extensible-format wave; only plain PCM, tag 1, is read");
    if (f.formatTag != kWaveFormatPcm)
        return refuse(path, "not a PCM wave (format tag " + std::to_string(f.formatTag) + ")");
    if (f.channels == 0)
        return refuse(path, "no channels");
    if (f.samplesPerSecond == 0)
        return refuse(path, "a sample rate of 0");
    if (uint32_t(f.blockAlign) != uint32_t(f.channels) * f.bitsPerSample / 8)
        return refuse(path, "block align " + std::to_string(f.blockAlign) + " does not match " +
                                std::to_string(f.channels) + " channels of " +
                                std::to_string(f.bitsPerSample) + " bits");

    ChunkInfo data;
    if (!findChunk(fourCC("data"), data))
        return refuse(path, "no \"data\" chunk");
    // Sample data must lie inside the file, and its size must stay a
    // non-negative 32-bit count for the sounds that copy it.
    if (static_cast<uint64_t>(data.dataOffset) + data.size > fileSize || data.size > 0x7FFFFFFFu)
        return refuse(path, "sample data of " + std::to_string(data.size) +
                                " bytes runs past the end of the file");
    if (!seekTo(fileHandle, data.dataOffset))
        return refuse(path, "the file cannot be read");

    sampleFormat = f;
    dataChunk = data;
    readPosition = 0;
    fileOpen = true;
    return true;
}

bool WaveFile::findChunk(uint32_t id, ChunkInfo& out)
{
    // Sub-chunks start after the RIFF chunk's form type and end with the RIFF
    // chunk or the file, whichever comes first.
    uint64_t offset = riffChunk.dataOffset + 4;
    const uint64_t riffEnd = static_cast<uint64_t>(riffChunk.dataOffset) + riffChunk.size;
    const uint64_t end = riffEnd < fileSize ? riffEnd : fileSize;
    while (offset + 8 <= end) {
        uint8_t header[8];
        if (!seekTo(fileHandle, offset) ||
            std::fread(header, 1, sizeof header, fileHandle) != sizeof header)
            return false;
        const uint32_t chunkId = readLe32(header);
        const uint32_t size = readLe32(header + 4);
        if (chunkId == id) {
            out = {};
            out.id = chunkId;
            out.size = size;
            out.dataOffset = static_cast<uint32_t>(offset + 8);
            return true;
        }
        offset += 8 + static_cast<uint64_t>(size) + (size & 1u);
    }
    return false;
}

bool WaveFile::close()
{
    if (!fileHandle) {
        fileOpen = false;
        return true;
    }
    if (std::fclose(fileHandle) != 0) {
        // A failed close still ends the stream, so nothing may read it again.
        fileHandle = nullptr;
        fileOpen = false;
        return false;
    }
    fileHandle = nullptr;
    fileOpen = false;
    return true;
}

bool WaveFile::getFormat(WaveFormat& out) const
{
    if (!fileOpen)
        return false;
    out = sampleFormat;
    return true;
}

uint32_t WaveFile::dataSize() const
{
    return fileOpen ? dataChunk.size : 0;
}

bool WaveFile::read(void* buffer, uint32_t n)
{
    if (!fileOpen || !fileHandle)
        return false;
    // Only the sample data is read: a request past the "data" chunk's end
    // reads nothing beyond it and fails.
    const uint64_t left = dataChunk.size - readPosition;
    const uint32_t take = n <= left ? n : static_cast<uint32_t>(left);
    const size_t got = take ? std::fread(buffer, 1, take, fileHandle) : 0;
    readPosition += got;
    return got == n;
}

uint16_t WaveFile::getFormatTag() const
{
    return fileOpen ? sampleFormat.formatTag : 0;
}
uint16_t WaveFile::getChannels() const
{
    return fileOpen ? sampleFormat.channels : 0;
}
uint32_t WaveFile::getSampleRate() const
{
    return fileOpen ? sampleFormat.samplesPerSecond : 0;
}
uint32_t WaveFile::getByteRate() const
{
    return fileOpen ? sampleFormat.averageBytesPerSecond : 0;
}
uint16_t WaveFile::getBlockAlign() const
{
    return fileOpen ? sampleFormat.blockAlign : 0;
}
uint16_t WaveFile::getBitsPerSample() const
{
    return fileOpen ? sampleFormat.bitsPerSample : 0;
}
WaveFormat WaveFile::format() const
{
    return fileOpen ? sampleFormat : WaveFormat{};
}
std::FILE* WaveFile::handle() const
{
    return fileOpen ? fileHandle : nullptr;
}
