// Fuzz target of the WAV reader: any bytes as a sound file, opened and read
// whole as the sounds do, then read once more past the samples. The bytes go
// into an in-memory file opened by its /proc path, so no run leaves a file in
// the temporary folder.
#include "audio/WaveFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("kelvaron_fuzz_wav", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (ftruncate(fd, 0) != 0)
        return 0;
    for (size_t written = 0; written < size;) {
        const ssize_t n = pwrite(fd, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0)
            return 0;
        written += static_cast<size_t>(n);
    }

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
