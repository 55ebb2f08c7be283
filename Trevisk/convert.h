// The conversion: parse a map, then write the level file, its binary twin
// "test.cmf" and the readable dump "Debug.txt" (both in the current folder).
// Both front ends, the command line and the dialog, call convertMap.
#pragma once

namespace trevisk {

class MapEntity;
class TextureEntry;

// 0 when the level was written, 1 when the conversion failed (its messages
// are on standard output).
int convertMap(const char* mapPath, const char* levelPath);

// 1 when both files were written, 0 when the first entity has no "wad"
// property (only the headers are written), 99 when the level file cannot be
// opened (nothing is written).
int writeLevelFiles(const MapEntity* entities, const TextureEntry* textures, const char* binaryPath,
                    const char* levelPath);

} // namespace trevisk
