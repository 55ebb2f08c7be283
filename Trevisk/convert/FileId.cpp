// FileId: device and inode numbers from stat.
#include "FileId.h"

#include <sys/stat.h>

namespace trevisk {

bool identify(const std::string& path, FileId& id)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return true;
}

} // namespace trevisk
