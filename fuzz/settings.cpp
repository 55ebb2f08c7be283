// Fuzzes the settings-file reader: any file content gives a valid record.
// The reader is given the file by name: the input is written into a memory
// file (support/MemoryInput.h).
#include "core/Settings.h"
#include "support/MemoryInput.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::MemoryInput input("settings");
    if (!input.hold(data, size))
        return 0;
    Settings s;
    s.readFile(input.path());
    if (s.screenWidth <= 0 || (s.colourBits != 16 && s.colourBits != 32))
        __builtin_trap();
    return 0;
}
