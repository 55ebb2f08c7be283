// WAD3 archive mapping over POSIX open, fstat and mmap.
#include "Wad.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace trevisk {

// errno is read in the member initializer, before anything else can overwrite it, so this must be
// constructed right after the failing call.
CWADException::CWADException() : errorCode(static_cast<std::uint32_t>(errno)) {}
CWADException::CWADException(std::uint32_t code) : errorCode(code) {}
CWADException::CWADException(const char* text) : errorCode(0), message(text) {}

std::string CWADException::describe() const
{
    // A set message wins over the code, so errors made from a message never show the system's text
    // for code 0.
    if (message)
        return message;
    return std::strerror(static_cast<int>(errorCode));
}

std::string CWADException::report() const
{
    // The path is empty unless the catcher filled it in, giving e.g. `WAD file "": Invalid WAD3
    // header id.`
    return "WAD file \"" + path + "\": " + describe();
}

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` ignoring case, or "".
std::string findIgnoringCase(const std::string& folder, const std::string& name)
{
    // An empty folder stands for the current directory, where a relative path's first component is
    // looked up.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
        // Only the first entry readdir yields is taken, so of two names differing only in case,
        // either may be chosen.
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

std::string resolveWadPath(const std::string& path)
{
    std::string converted = path;
    for (char& c : converted)
        if (c == '\\')
            c = '/';
    // A path that exists as written, once its backslashes are slashes, needs no directory reads.
    if (converted.empty() || exists(converted))
        return converted;

    std::vector<std::string> parts;
    std::size_t start = 0;
    // The `<=` also collects the part after the last slash: "a//b/" splits into "a", "", "b", "".
    while (start <= converted.size()) {
        std::size_t slash = converted.find('/', start);
        if (slash == std::string::npos)
            slash = converted.size();
        parts.push_back(converted.substr(start, slash - start));
        start = slash + 1;
    }
    // A leading slash keeps the path absolute; the empty first part it leaves is skipped below.
    std::string resolved = converted[0] == '/' ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // Empty parts from doubled slashes add nothing, so "a//b" resolves like "a/b".
        if (part.empty())
            continue;
        std::string candidate = resolved + part;
        if (!exists(candidate)) {
            std::string match = findIgnoringCase(resolved, part);
            // One unmatched component gives up on all of them, and the open below then fails with
            // the system's error for the path as converted.
            if (match.empty())
                return converted;
            candidate = resolved + match;
        }
        resolved = candidate;
        if (i + 1 < parts.size())
            resolved += '/';
    }
    return resolved;
}

void mapWadFile(const std::string& path, const std::uint8_t** base, std::uint32_t* size,
                FileId* file)
{
    std::string resolved = resolveWadPath(path);
    // Opened without waiting, so that a FIFO cannot block the open; the
    // checks below refuse anything but a regular file.
    int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw CWADException();
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        std::uint32_t code = static_cast<std::uint32_t>(errno);
        ::close(fd);
        throw CWADException(code);
    }
    // An empty regular file gets its own message before the size checks, since a zero-length
    // mapping cannot be made.
    if (S_ISREG(st.st_mode) && st.st_size == 0) {
        ::close(fd);
        throw CWADException("WAD3 file is empty.");
    }
    // Archives are addressed with 32-bit offsets; directories and other
    // files that are not regular cannot be mapped.
    if (!S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > 0xFFFFFFFFll) {
        ::close(fd);
        // For example, a folder gives EISDIR, a 5 GB file EFBIG, and a FIFO, whose size is 0,
        // EINVAL.
        throw CWADException(static_cast<std::uint32_t>(S_ISDIR(st.st_mode) ? EISDIR
                                                       : st.st_size > 0    ? EFBIG
                                                                           : EINVAL));
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    void* view =
        ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
        std::uint32_t code = static_cast<std::uint32_t>(errno);
        ::close(fd);
        throw CWADException(code);
    }
    ::close(fd); // the mapping keeps the file open
    // With a null base the view is released at once, so a caller can learn just the size or the
    // file.
    if (base)
        *base = static_cast<const std::uint8_t*>(view);
    else
        ::munmap(view, static_cast<std::size_t>(st.st_size));
    if (size)
        *size = static_cast<std::uint32_t>(st.st_size);
    // The device and inode pair names the file itself, whatever path or letter case reached it.
    if (file)
        *file = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void unmapWad(const std::uint8_t* base, std::uint32_t size)
{
    if (base)
        ::munmap(const_cast<std::uint8_t*>(base), size);
}

void unmapAndThrow(const char* message, const std::uint8_t* base, std::uint32_t size)
{
    unmapWad(base, size);
    throw CWADException(message);
}

} // namespace trevisk
