// FileId: which file a path names once links and folder steps are
// resolved (its device and inode, or the folder entry it stands for), so
// that the converter can tell when an output would be written over one of
// its inputs or over another output, and whether a file is a regular one.
#pragma once

#include <cstdint>
#include <string>

namespace trevisk {

struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileId& other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// The file at path, following symbolic links; false when there is none.
bool identify(const std::string& path, FileId& id);

// The folder entry a replacement of path is renamed over, as an absolute
// path: its links and folder steps resolved as far as they lead to files
// that exist. Empty when it cannot be found.
std::string entryOf(const std::string& path);

// Why a file of this mode (st_mode) is not read or written: EISDIR for a
// folder, EINVAL for anything else that is not a regular file (a FIFO, a
// device, a socket); 0 for a regular file.
int notRegularError(unsigned mode);
// The same for the file at path, following symbolic links; 0 also when
// there is no file there.
int notRegularError(const std::string& path);

} // namespace trevisk
