// Fuzz target: arbitrary bytes as an editor map, parsed and written as a
// level file, with a small valid WAD3 archive "fuzz.wad" beside it.
//
// The map names its archives relative to the current folder, and the level
// file's writes land there too, so each input runs in a private folder of
// the target's own (support/WorkFolder.h).
#include "Convert.h"
#include "MapEntity.h"
#include "MapParser.h"
#include "Poly.h"
#include "TextureEntry.h"
#include "Wad.h"
#include "support/Fail.h"
#include "support/WorkFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using fuzzsupport::fail;

int mapFd = -1; // "fuzz.map" in the private folder, rewritten for each input

void writeAll(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    for (off_t at = 0; size > 0;) {
        ssize_t n = pwrite(fd, p, size, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("cannot write fuzz.map");
        p += n;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

// WAD3 with texture lumps WALL (64 x 64) and floor (32 x 16); only the lump
// headers, which is all the converter reads.
void writeFuzzWad(int folder)
{
    std::vector<std::uint8_t> b = {'W', 'A', 'D', '3'};
    put32(b, 2);
    put32(b, 12 + 2 * 40);
    const char* names[2] = {"WALL", "floor"};
    const std::uint32_t sizes[2][2] = {{64, 64}, {32, 16}};
    for (int i = 0; i < 2; ++i) {
        std::uint8_t name[16] = {};
        std::memcpy(name, names[i], std::strlen(names[i]));
        b.insert(b.end(), name, name + 16);
        put32(b, sizes[i][0]);
        put32(b, sizes[i][1]);
        for (int m = 0; m < 4; ++m)
            put32(b, 40);
    }
    for (int i = 0; i < 2; ++i) {
        put32(b, 12 + 40 * i);
        put32(b, 40);
        put32(b, 40);
        b.push_back(0x43);
        b.push_back(0);
        b.push_back(0);
        b.push_back(0);
        std::uint8_t name[16] = {};
        std::memcpy(name, names[i], std::strlen(names[i]));
        b.insert(b.end(), name, name + 16);
    }
    int fd = openat(folder, "fuzz.wad", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fail("cannot write fuzz.wad");
    writeAll(fd, b.data(), b.size());
    close(fd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    int folder = fuzzsupport::openWorkFolder(argc, argv, "trevisk_map_fuzz_");
    writeFuzzWad(folder);
    mapFd = openat(folder, "fuzz.map", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (mapFd < 0)
        fail("cannot make fuzz.map");
    close(folder);
    // The parser's messages go to standard output; keep the fuzzer's quiet.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::InWorkFolder in;
    if (ftruncate(mapFd, 0) != 0)
        fail("cannot truncate fuzz.map");
    writeAll(mapFd, data, size);
    trevisk::MapEntity* entities = nullptr;
    trevisk::TextureEntry* textures = nullptr;
    try {
        trevisk::MapParser parser;
        if (parser.parseMap("fuzz.map", &entities, &textures))
            trevisk::writeLevelFiles(entities, textures, "fuzz.cmf", "fuzz.dvk");
    } catch (const trevisk::CWADException&) {
    } catch (const trevisk::DegeneratePolygon&) {
    }
    delete entities;
    delete textures;
    return 0;
}
