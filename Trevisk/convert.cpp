// The conversion driver and the level file writer.
#include "convert.h"

#include "OutputFile.h"
#include "entity.h"
#include "map.h"
#include "poly.h"
#include "property.h"
#include "streams.h"
#include "texture.h"
#include "wad.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace trevisk {
namespace {

const MapProperty* findWad(const MapEntity* first)
{
    if (!first)
        return nullptr;
    for (const MapProperty* p = first->properties; p; p = p->next)
        if (p->name == "wad")
            return p;
    return nullptr;
}

std::vector<std::string> wadPieces(const std::string& value)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t cut = value.find(';', start);
        if (cut == std::string::npos) {
            pieces.push_back(value.substr(start));
            return pieces;
        }
        pieces.push_back(value.substr(start, cut - start));
        start = cut + 1;
    }
}

} // namespace

int writeLevelFiles(const MapEntity* entities, const TextureEntry* textures, OutputFile& binary,
                    OutputFile& level, OutputFile* dump)
{
    // Line ends are written explicitly as CR LF.
    binary.write("CMF\x02", 4);
    level << "//Dravek System Level File" << crlf << "//Version Info" << crlf << "DRAVEK 1" << crlf
          << "NAME Level1" << crlf;

    const MapProperty* wad = findWad(entities);
    if (!wad) {
        std::cout << "Unable to find WAD files used in map!" << std::endl;
        return 0;
    }

    std::vector<std::string> pieces = wadPieces(wad->value);
    putU32(binary, static_cast<std::uint32_t>(pieces.size()));
    level << "//Number of Wad files" << crlf << "NUMWADS " << pieces.size() << crlf
          << "//Wad Filenames" << crlf;
    for (const std::string& piece : pieces) {
        putText(binary, piece);
        level << "WAD " << piece << crlf;
    }

    std::uint32_t textureCount = textures ? static_cast<std::uint32_t>(textures->count()) : 0;
    putU32(binary, textureCount);
    level << "//Number of Textures" << crlf << "NUMTEXTURES " << textureCount << crlf
          << "//Texture IDs" << crlf;
    for (const TextureEntry* t = textures; t; t = t->next) {
        putText(binary, t->name);
        level << "TEXTURE " << t->name << crlf;
    }

    std::uint32_t entityCount =
        entities ? static_cast<std::uint32_t>(entities->writableCount()) : 0;
    putU32(binary, entityCount);
    level << "//Number of Entities" << crlf << "NUMENTITIES " << entityCount << crlf;
    if (entities)
        entities->write(&binary, &level, dump);
    return 1;
}

namespace {

void report(const OutputFile& file)
{
    std::cout << file.failure() << std::endl;
}

// Closes the file; false, with its line, when a write or the close failed.
bool finish(OutputFile& file)
{
    if (file.close())
        return true;
    report(file);
    return false;
}

} // namespace

int writeLevelFiles(const MapEntity* entities, const TextureEntry* textures, const char* binaryPath,
                    const char* levelPath)
{
    OutputFile level, binary;
    if (!level.openReplacing(levelPath)) {
        report(level);
        return 99;
    }
    if (!binary.open(binaryPath)) {
        report(binary);
        return 98;
    }
    int written = writeLevelFiles(entities, textures, binary, level);
    bool closed = finish(binary);
    if (!closed)
        return 98;
    return finish(level) ? written : 98;
}

int convertMap(const char* mapPath, const char* levelPath)
{
    MapEntity* entities = nullptr;
    TextureEntry* textures = nullptr;
    try {
        MapParser parser;
        if (!parser.parseMap(mapPath, &entities, &textures)) {
            std::cout << "Error parsing !" << std::endl;
            return 1;
        }
    } catch (const CWADException& e) {
        std::cout << e.report() << std::endl;
        return 1;
    } catch (const DegeneratePolygon&) {
        return 1; // "Error: Degenerate polygon!" is already written
    }
    std::unique_ptr<MapEntity> ownedEntities(entities);
    std::unique_ptr<TextureEntry> ownedTextures(textures);

    // The level is written beside its target and renamed over it only when
    // all three files were written whole.
    OutputFile level, binary, dump;
    if (!level.openReplacing(levelPath)) {
        report(level);
        return 1;
    }
    if (!binary.open("test.cmf")) {
        report(binary);
        return 1;
    }
    if (!dump.open("Debug.txt")) {
        report(dump);
        return 1;
    }
    // The dump is written along with the level file; without a WAD list
    // the level file stops at its headers and the dump is written whole.
    int written = writeLevelFiles(entities, textures, binary, level, &dump);
    bool ok = finish(binary);
    if (written != 1 && entities)
        entities->writeDump(dump);
    ok = finish(dump) && ok;
    // A level file without its WAD list cannot be loaded by the game.
    if (!ok || written != 1)
        return 1;
    return finish(level) ? 0 : 1;
}

} // namespace trevisk
