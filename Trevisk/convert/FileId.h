// FileId: which file a path names once links and folder steps are
// resolved (its device and inode), so that the converter can tell when an
// output would be written over one of its inputs.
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

} // namespace trevisk
