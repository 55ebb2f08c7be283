// File opening for every loader of the game. Paths resolve as on the game's
// original platform: the exact path first, then each component matched
// ignoring letter case. Both '/' and '\\' separate components.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// An open file that is closed when its holder goes, however the holder's
// scope ends.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The path of an existing file or folder that `path` names, exact first,
// then ignoring case component by component; empty when there is none.
std::string resolvePath(const std::string& path);

// fopen of the resolved path (for reading); nullptr when nothing matches.
// Modes that write open the path as given, with '\\' turned into '/'.
std::FILE* openFile(const char* path, const char* mode);

// Reads a whole file through openFile; false when it cannot be opened or read.
bool readWholeFile(const char* path, std::vector<unsigned char>& out);

} // namespace platform
