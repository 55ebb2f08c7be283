// The conversion driver and the level file writer.
#include "Convert.h"

#include "FileId.h"
#include "MapEntity.h"
#include "MapParser.h"
#include "MapProperty.h"
#include "OutputFile.h"
#include "Poly.h"
#include "Streams.h"
#include "TextureEntry.h"
#include "Wad.h"

#include <cstring>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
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

const char* const kBinaryPath = "test.cmf";
const char* const kDumpPath = "Debug.txt";

void report(const OutputFile& file)
{
    std::cout << file.failure() << std::endl;
}

// One step of closing a file (OutputFile::finish, settle or commit); false,
// with the file's line, when it failed.
bool step(OutputFile& file, bool (OutputFile::*what)())
{
    if ((file.*what)())
        return true;
    report(file);
    return false;
}

// The files written, in order, through each of the three steps; false, with
// the line of the file that failed, when one did.
bool closeAll(std::initializer_list<OutputFile*> files)
{
    for (auto what : {&OutputFile::finish, &OutputFile::settle, &OutputFile::commit})
        for (OutputFile* file : files)
            if (!step(*file, what))
                return false;
    return true;
}

// Keeps a map in memory, and reachable for leak checks, until the process
// ends.
void leaveToExit(std::unique_ptr<MapEntity> entities, std::unique_ptr<TextureEntry> textures)
{
    static auto* left = new std::vector<std::pair<MapEntity*, TextureEntry*>>;
    left->reserve(left->size() + 1);
    left->emplace_back(entities.release(), textures.release());
}

// The files a conversion writes: the level and its two side files.
class Outputs {
public:
    explicit Outputs(const char* levelPath) : paths{levelPath, kBinaryPath, kDumpPath} {}

    // True, with a line naming both, when one of the outputs is the input
    // file `id` (named `path`, a `kind` such as "map file").
    bool overwrite(const FileId& id, const std::string& path, const char* kind) const
    {
        for (const char* output : paths) {
            FileId out;
            if (identify(output, out) && out == id) {
                sayIsThe(output, kind, path);
                return true;
            }
        }
        return false;
    }

    // True, with a line naming it, when an output cannot be written as a
    // file of its own: one that exists and is not a regular file (a FIFO
    // would block the open), or one that names the same file as a later
    // output (only the one put in place last would be left).
    bool refused() const
    {
        for (const char* output : paths)
            if (int error = notRegularError(output)) {
                std::cout << "Unable to write " << output << ": " << std::strerror(error)
                          << std::endl;
                return true;
            }
        std::string entries[3];
        for (int i = 0; i < 3; ++i)
            entries[i] = entryOf(paths[i]);
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                if (!entries[i].empty() && entries[i] == entries[j]) {
                    sayIsThe(paths[i], kinds[j], paths[j]);
                    return true;
                }
        return false;
    }

private:
    static void sayIsThe(const char* output, const char* kind, const std::string& path)
    {
        std::cout << "Unable to write " << output << ": it is the " << kind << " \"" << path << "\""
                  << std::endl;
    }

    static constexpr const char* kinds[3] = {"level file", "binary twin", "readable dump"};
    const char* paths[3];
};

} // namespace

int writeLevelFiles(const MapEntity* entities, const TextureEntry* textures, const char* binaryPath,
                    const char* levelPath)
{
    OutputFile level, binary;
    if (!level.openReplacing(levelPath)) {
        report(level);
        return 99;
    }
    if (!binary.openReplacing(binaryPath)) {
        report(binary);
        return 98;
    }
    int written = writeLevelFiles(entities, textures, binary, level);
    return closeAll({&binary, &level}) ? written : 98;
}

int convertMap(const char* mapPath, const char* levelPath, MapMemory memory)
{
    // Nothing is written over an input: the map is looked at before the
    // parse, the archives it names once they have been read.
    Outputs outputs(levelPath ? levelPath : "");
    FileId mapFile;
    if (mapPath && identify(mapPath, mapFile) && outputs.overwrite(mapFile, mapPath, "map file"))
        return 1;
    if (outputs.refused())
        return 1;

    MapEntity* entities = nullptr;
    TextureEntry* textures = nullptr;
    MapParser parser;
    // A text cut short is said after what the parse wrote, since what came
    // of the cut is often a failure that seems to have nothing to do with
    // it (a WAD path that is not found, an unexpected character).
    auto sayCut = [&parser] {
        std::string note = parser.cutTextNote();
        if (!note.empty())
            std::cout << note << std::endl;
    };
    try {
        if (!parser.parseMap(mapPath, &entities, &textures)) {
            std::cout << "Error parsing !" << std::endl;
            std::string failure = parser.mapFailure();
            if (!failure.empty())
                std::cout << "Map file \"" << mapPath << "\": " << failure << std::endl;
            sayCut();
            return 1;
        }
    } catch (const CWADException& e) {
        std::cout << e.report() << std::endl;
        sayCut();
        return 1;
    } catch (const DegeneratePolygon&) {
        sayCut();
        return 1; // "Error: Degenerate polygon!" is already written
    }
    sayCut();
    std::unique_ptr<MapEntity> ownedEntities(entities);
    std::unique_ptr<TextureEntry> ownedTextures(textures);
    // The summary lines are out by now: the last line says that they came
    // to nothing.
    for (const MapParser::WadFile& wad : parser.wadFiles())
        if (outputs.overwrite(wad.file, wad.path, "WAD file")) {
            std::cout << "Conversion failed: no file was written." << std::endl;
            return 1;
        }

    // Each file is written beside its target. All three are written out and
    // on disk before any takes its target's place, so a run that fails or
    // is killed leaves the earlier files as they were.
    OutputFile level, binary, dump;
    if (!level.openReplacing(levelPath)) {
        report(level);
        return 1;
    }
    if (!binary.openReplacing(kBinaryPath)) {
        report(binary);
        return 1;
    }
    if (!dump.openReplacing(kDumpPath)) {
        report(dump);
        return 1;
    }
    // The dump is written along with the level file; without a WAD list
    // the level file stops at its headers and the dump is written whole.
    int written = writeLevelFiles(entities, textures, binary, level, &dump);
    if (written != 1 && entities)
        entities->writeDump(dump);
    // A level file without its WAD list cannot be loaded by the game: it
    // is not kept, while its side files are. The level is put in place
    // last.
    if (written != 1) {
        closeAll({&binary, &dump});
        return 1;
    }
    if (memory == MapMemory::LeftToExit)
        leaveToExit(std::move(ownedEntities), std::move(ownedTextures));
    return closeAll({&binary, &dump, &level}) ? 0 : 1;
}

} // namespace trevisk
