// RIFF/WAVE writer: builds the chunk tree in memory and writes it in one go.
#include "WavWriter.h"
#include "LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content {
namespace {

// Always writes exactly four bytes: a shorter id is padded with spaces and a longer one is cut, so
// "fmt" becomes "fmt " and "LISTX" becomes "LIST".
void putId(std::vector<uint8_t>& out, const std::string& id)
{
    for (size_t i = 0; i < 4; ++i)
        out.push_back(i < id.size() ? static_cast<uint8_t>(id[i]) : ' ');
}

// The size field is passed apart from the body so a caller can store a size that differs from the
// bytes written; the pad byte is written but never counted in the field.
void putChunk(std::vector<uint8_t>& out, const std::string& id, const std::vector<uint8_t>& body,
              uint32_t sizeField)
{
    putId(out, id);
    putLe32(out, sizeField);
    out.insert(out.end(), body.begin(), body.end());
    // Padding follows the real body length, not sizeField, so the next chunk starts on an even
    // offset even when the stored size is overridden.
    if (body.size() % 2 != 0)
        out.push_back(0);
}

void putChunks(std::vector<uint8_t>& out, const std::vector<WavChunk>& chunks)
{
    for (const WavChunk& c : chunks)
        putChunk(out, c.id, c.bytes, static_cast<uint32_t>(c.bytes.size()));
}

} // namespace

std::vector<uint8_t> makeWav(const WavFormat& format, const std::vector<uint8_t>& sampleBytes,
                             const WavLayout& layout)
{
    // With no override, 2 channels of 16 bits give 2 * 16 / 8 = 4 bytes per frame; 1 channel of 8
    // bits gives 1.
    const uint16_t blockAlign =
        layout.blockAlignOverride
            ? layout.blockAlignOverride
            : static_cast<uint16_t>(format.channels * format.bitsPerSample / 8);
    // A zero override means derive: 4 * 22050 = 88200 bytes per second.
    const uint32_t byteRate =
        layout.byteRateOverride ? layout.byteRateOverride : blockAlign * format.sampleRate;

    std::vector<uint8_t> fmt;
    putLe16(fmt, layout.formatTag);
    putLe16(fmt, format.channels);
    putLe32(fmt, format.sampleRate);
    putLe32(fmt, byteRate);
    putLe16(fmt, blockAlign);
    putLe16(fmt, format.bitsPerSample);
    // From 18 bytes on, a zero extension size follows; the resize then pads with zeros or cuts, so
    // fmtSize 14 drops bitsPerSample.
    if (layout.fmtSize >= 18)
        putLe16(fmt, 0);
    fmt.resize(layout.fmtSize, 0);

    // The separate flag lets the stored data size be set to 0, which the zero-means-derive rule
    // used for the other overrides cannot express.
    const uint32_t dataSize = layout.hasDataSizeOverride
                                  ? layout.dataSizeOverride
                                  : static_cast<uint32_t>(sampleBytes.size());

    std::vector<uint8_t> body;
    putId(body, layout.formType);
    putChunks(body, layout.chunksBefore);
    // Only "fmt " and "data" swap places; chunksBetween stays between them either way.
    if (layout.dataFirst) {
        putChunk(body, "data", sampleBytes, dataSize);
        putChunks(body, layout.chunksBetween);
        putChunk(body, "fmt ", fmt, static_cast<uint32_t>(fmt.size()));
    } else {
        putChunk(body, "fmt ", fmt, static_cast<uint32_t>(fmt.size()));
        putChunks(body, layout.chunksBetween);
        putChunk(body, "data", sampleBytes, dataSize);
    }
    putChunks(body, layout.chunksAfter);

    std::vector<uint8_t> out;
    putId(out, layout.riffId);
    // The RIFF size counts the form type and every chunk with its pad bytes, but not the eight
    // bytes of this header.
    putLe32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    // The cast keeps the two's complement bits, so -1 is written as FF FF, low byte first.
    for (int16_t s : samples)
        putLe16(out, static_cast<uint16_t>(s));
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty buffer skips fwrite; fclose is still checked, since buffered bytes may only fail to
    // reach the file there.
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool writeWav16(const std::string& path, uint16_t channels, uint32_t sampleRate,
                const std::vector<int16_t>& samples)
{
    return writeFile(path, makeWav({channels, sampleRate, 16}, pcm16Bytes(samples)));
}

bool writeWav8(const std::string& path, uint16_t channels, uint32_t sampleRate,
               const std::vector<uint8_t>& samples)
{
    return writeFile(path, makeWav({channels, sampleRate, 8}, samples));
}

std::vector<int16_t> sineTone16(uint32_t sampleRate, double frequency, double seconds,
                                double amplitude)
{
    // The length is truncated: 0.5 s at 22050 Hz gives 11025 samples, and the fade is 22050 / 200
    // = 110 samples; below 200 Hz it is 0 and no fade applies.
    const size_t count = static_cast<size_t>(seconds * sampleRate);
    const size_t fade = sampleRate / 200;
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        double envelope = 1.0;
        if (fade > 0 && i < fade)
            envelope = static_cast<double>(i) / fade;
        // count - 1 - i is the distance from the last sample, so the last sample gets envelope 0.
        if (fade > 0 && count - 1 - i < fade)
            envelope = std::min(envelope, static_cast<double>(count - 1 - i) / fade);
        const double v = amplitude * envelope * std::sin(2.0 * M_PI * frequency * i / sampleRate);
        out[i] = static_cast<int16_t>(std::lround(v * 32767.0));
    }
    return out;
}

} // namespace content
