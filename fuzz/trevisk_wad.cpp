// Fuzz target: arbitrary bytes as a WAD3 archive, searched for a few texture
// names by the converter's directory and lump reads alone. The bytes are
// copied into a private anonymous mapping of their own, as the parser maps
// an archive (a malformed archive is unmapped by the read that refuses it);
// no file is written or opened per input.
#include "TextureEntry.h"
#include "Wad.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Archives are addressed with 32-bit offsets; an empty one is never mapped.
    if (size == 0 || size > 0xFFFFFFFFu)
        return 0;
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (view == MAP_FAILED)
        return 0;
    std::memcpy(view, data, size);
    mprotect(view, size, PROT_READ);
    const auto* base = static_cast<const std::uint8_t*>(view);
    const auto length = static_cast<std::uint32_t>(size);
    trevisk::TextureEntry head;
    try {
        int status = 0;
        for (const char* name :
             {"WALL", "floor", "ABCDEFGHIJKLMNOP", "", "wall", "ABCDEFGHIJKLMNOPQ"})
            head.findOrLoad(name, base, length, status);
    } catch (const trevisk::CWADException&) {
        return 0; // the lookup unmapped the archive
    }
    trevisk::unmapWad(base, length);
    return 0;
}
