// Fuzz target: arbitrary bytes as an editor map, parsed and written as a
// level file, with a small valid WAD3 archive "fuzz.wad" beside it.
#include "Convert.h"
#include "MapEntity.h"
#include "MapParser.h"
#include "Poly.h"
#include "TextureEntry.h"
#include "Wad.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

// WAD3 with texture lumps WALL (64 x 64) and floor (32 x 16); only the lump
// headers, which is all the converter reads.
void writeFuzzWad()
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
    std::ofstream("fuzz.wad", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), b.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/trevisk_map_fuzz_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    writeFuzzWad();
    // The parser's messages go to standard output; keep the fuzzer's quiet.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream("fuzz.map", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), size);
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
