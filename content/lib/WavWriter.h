// RIFF/WAVE writer for the demo sounds and the test fixtures: PCM samples of
// 8 or 16 bits, mono or stereo, with optional extra chunks (such as "LIST")
// and a choice of chunk order, so tests can build every layout a reader meets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// One chunk placed inside the RIFF chunk besides "fmt " and "data".
struct WavChunk {
    std::string id;             // four characters, e.g. "LIST"
    std::vector<uint8_t> bytes; // the chunk body (a pad byte is added for odd sizes)
};

// How the file is laid out. The defaults give a plain PCM file:
// RIFF "WAVE", "fmt " (16 bytes), then "data".
struct WavLayout {
    std::string riffId = "RIFF";
    std::string formType = "WAVE";
    bool dataFirst = false;              // "data" before "fmt "
    uint32_t fmtSize = 16;               // body size of "fmt " (14, 16, 18, ...)
    std::vector<WavChunk> chunksBefore;  // before the first of "fmt "/"data"
    std::vector<WavChunk> chunksBetween; // between "fmt " and "data"
    std::vector<WavChunk> chunksAfter;   // after the last of them
    // Overrides of the stored format fields (0 = derive from the format).
    uint16_t formatTag = 1;
    uint16_t blockAlignOverride = 0;
    uint32_t byteRateOverride = 0;
    bool hasDataSizeOverride = false;
    uint32_t dataSizeOverride = 0; // written as the "data" size field
};

// The sample format of the written file.
struct WavFormat {
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bitsPerSample = 16;
};

// A whole file in memory from raw sample bytes (little-endian PCM).
std::vector<uint8_t> makeWav(const WavFormat& format, const std::vector<uint8_t>& sampleBytes,
                             const WavLayout& layout = {});

// Raw bytes of 16-bit samples (interleaved when stereo).
std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples);

// Writes bytes to a file; false when it cannot be written.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Convenience writers of whole files.
bool writeWav16(const std::string& path, uint16_t channels, uint32_t sampleRate,
                const std::vector<int16_t>& samples);
bool writeWav8(const std::string& path, uint16_t channels, uint32_t sampleRate,
               const std::vector<uint8_t>& samples);

// A sine tone of 16-bit mono samples: `seconds` long at `frequency` Hz with the
// peak `amplitude` (0..1), faded in and out over 5 ms so it starts and ends quietly.
std::vector<int16_t> sineTone16(uint32_t sampleRate, double frequency, double seconds,
                                double amplitude);

} // namespace content
