// The wave format record of a sound: the first 18 bytes of a WAV file's
// "fmt " chunk, as the sound files state it and the sound device takes it.
#pragma once

#include <cstdint>

struct WaveFormat {
    uint16_t formatTag = 0; // 1 = PCM
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0; // channels x bits / 8
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0; // bytes of format data after these fields
};

inline constexpr uint16_t kWaveFormatPcm = 1;
// The extensible format, whose samples are described after the record.
inline constexpr uint16_t kWaveFormatExtensible = 0xFFFE;
