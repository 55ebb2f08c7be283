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
// then ignoring case component by component; empty when there is none. A
// link counts as there even when it leads nowhere.
std::string resolvePath(const std::string& path);

// fopen of the resolved path (for reading); nullptr when nothing matches.
// Modes that write open the path as given, with '\\' turned into '/', and
// create the file (permission mode 0644) when it is not there. Only a
// regular file is opened, and without waiting, so a FIFO cannot block the
// open; "w" empties the file only once it is known to be one.
// On failure `why`, when given, gets the reason in a few words: what the
// path is when it is not a regular file ("a FIFO, not a regular file", "a
// loop of symbolic links") or the system's reason ("Permission denied"). A
// file to read that is not there leaves it empty: that is no fault of a file.
std::FILE* openFile(const char* path, const char* mode, std::string* why = nullptr);

// Reads a whole file through openFile; false when it cannot be opened or read.
bool readWholeFile(const char* path, std::vector<unsigned char>& out);

} // namespace platform
