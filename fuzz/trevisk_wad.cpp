// Fuzz target: arbitrary bytes as a WAD3 archive, mapped like the parser
// maps it and searched for a few texture names.
#include "texture.h"
#include "wad.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/trevisk_wad_fuzz_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream("fuzz.wad", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), size);
    const std::uint8_t* base = nullptr;
    std::uint32_t length = 0;
    try {
        trevisk::mapWadFile("fuzz.wad", &base, &length);
    } catch (const trevisk::CWADException&) {
        return 0;
    }
    trevisk::TextureEntry head;
    try {
        int status = 0;
        for (const char* name : {"WALL", "floor", "ABCDEFGHIJKLMNOP", "", "wall"})
            head.findOrLoad(name, base, length, status);
    } catch (const trevisk::CWADException&) {
        return 0; // the lookup unmapped the archive
    }
    trevisk::unmapWad(base, length);
    return 0;
}
