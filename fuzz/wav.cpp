// Fuzz target of the WAV reader: any bytes as a sound file, opened and read
// whole as the sounds do, then read once more past the samples.
#include "audio/WaveFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/kelvaron_fuzz_wav_" + std::to_string(getpid()) + ".wav";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    WaveFile file;
    if (file.open(path.c_str())) {
        WaveFormat format;
        file.getFormat(format);
        // A data chunk is never larger than the file that holds it.
        if (file.dataSize() > size)
            __builtin_trap();
        std::vector<uint8_t> samples(file.dataSize());
        if (!file.read(samples.data(), file.dataSize()))
            __builtin_trap();
        uint8_t extra[16];
        if (file.dataSize() > 0 && file.read(extra, sizeof extra))
            __builtin_trap();
        file.close();
    }
    return 0;
}
