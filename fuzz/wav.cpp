// Fuzz target of the WAV reader: any bytes as a sound file, opened and read
// whole as the sounds do, then read once more past the samples. The reader
// is given the file by name: the input is written into a memory file
// (support/MemoryInput.h).
#include "audio/WaveFile.h"
#include "support/MemoryInput.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::MemoryInput input("wav");
    if (!input.hold(data, size))
        return 0;

    WaveFile file;
    if (file.open(input.path())) {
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
