// FileId: device and inode numbers and file kinds from stat, folder
// entries from the file system library.
#include "FileId.h"

#include <cerrno>
#include <filesystem>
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

std::string entryOf(const std::string& path)
{
    std::error_code error;
    std::filesystem::path entry = std::filesystem::weakly_canonical(path, error);
    return error ? std::string() : entry.string();
}

int notRegularError(unsigned mode)
{
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

int notRegularError(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? notRegularError(st.st_mode) : 0;
}

} // namespace trevisk
