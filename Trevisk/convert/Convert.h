// The conversion: parse a map, then write the level file, its binary twin
// "test.cmf" and the readable dump "Debug.txt" (both in the current folder).
// Both front ends, the command line and the dialog, call convertMap.
#pragma once

namespace trevisk {

class MapEntity;
class OutputFile;
class TextureEntry;

// What becomes of the map read once its files are written: freed, or left
// for the end of the process to return. A command-line run ends right
// after, and freeing a large map's polygons one by one costs about as long
// as writing them.
enum class MapMemory { Freed, LeftToExit };

// 0 when the level was written, 1 when the conversion failed (its messages
// are on standard output). The level file is replaced only on success.
int convertMap(const char* mapPath, const char* levelPath, MapMemory memory = MapMemory::Freed);

// Writes the level file and its twin into the open files, and the readable
// dump along with them when one is given: 1 when they were written whole, 0
// when the first entity has no "wad" property (only the headers are
// written, and nothing to the dump). Write failures are left in the files.
int writeLevelFiles(const MapEntity* entities, const TextureEntry* textures, OutputFile& binary,
                    OutputFile& level, OutputFile* dump = nullptr);

// The same into files at the two paths: 99 when the level file cannot be
// opened (nothing is written), 98 when a write or close failed (its line is
// on standard output).
int writeLevelFiles(const MapEntity* entities, const TextureEntry* textures, const char* binaryPath,
                    const char* levelPath);

} // namespace trevisk
