// Fuzzes the settings-file reader: any file content gives a valid record.
#include "core/Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/kelvaron_fuzz_settings_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    if (write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(path);
        return 0;
    }
    close(fd);
    Settings s;
    s.readFile(path);
    unlink(path);
    if (s.screenWidth <= 0 || (s.colourBits != 16 && s.colourBits != 32))
        __builtin_trap();
    return 0;
}
