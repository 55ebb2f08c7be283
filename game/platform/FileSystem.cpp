// Case-insensitive path resolution and file opening over POSIX.
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The entry itself, so that a link found by name is there even when
// following it fails (a loop): opening it then says why.
bool exists(const std::string& p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// What a path that is not a regular file is, for the reason given.
std::string notARegularFile(mode_t mode)
{
    const char* kind = S_ISDIR(mode)                    ? "a directory"
                       : S_ISFIFO(mode)                 ? "a FIFO"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "something";
    return std::string(kind) + ", not a regular file";
}

std::string reasonOf(int error)
{
    return error == ELOOP ? "a loop of symbolic links" : std::strerror(error);
}

// The open(2) flags of an fopen mode. "w" does not empty the file in the
// open: `truncate` asks for that once the file is known to be a regular one.
int openFlags(const char* mode, bool& truncate)
{
    const bool update = std::strchr(mode, '+') != nullptr;
    truncate = mode[0] == 'w';
    switch (mode[0]) {
    case 'r':
        return update ? O_RDWR : O_RDONLY;
    case 'a':
        return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
        return (update ? O_RDWR : O_WRONLY) | O_CREAT;
    }
}

// Opens `path` with `mode` when it is a regular file or, for a mode that
// creates, not there yet. What a path is gets checked before it is opened,
// so a device is never opened, and again on the open file, which a FIFO
// put there in between cannot hold up (O_NONBLOCK).
std::FILE* openRegular(const std::string& path, const char* mode, std::string& why)
{
    bool truncate = false;
    const int flags = openFlags(mode, truncate);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            why = notARegularFile(st.st_mode);
            return nullptr;
        }
    } else if (!(flags & O_CREAT)) {
        // A file to read that is not there (a link to nothing) is no fault.
        why = errno == ENOENT || errno == ENOTDIR ? std::string() : reasonOf(errno);
        return nullptr;
    } else if (errno != ENOENT) {
        why = reasonOf(errno);
        return nullptr;
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = reasonOf(errno);
        return nullptr;
    }
    auto refuse = [&](const std::string& reason) -> std::FILE* {
        why = reason;
        ::close(fd);
        return nullptr;
    };
    if (::fstat(fd, &st) != 0)
        return refuse(reasonOf(errno));
    if (!S_ISREG(st.st_mode))
        return refuse(notARegularFile(st.st_mode));
    if ((truncate && ::ftruncate(fd, 0) != 0) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return refuse(reasonOf(errno));
    std::FILE* file = ::fdopen(fd, mode);
    if (!file)
        return refuse(reasonOf(errno));
    return file;
}

std::string withSlashes(const std::string& path)
{
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

// The entry of `dir` whose name equals `name` ignoring case; empty when none.
std::string findIgnoringCase(const std::string& dir, const std::string& name)
{
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

std::string resolvePath(const std::string& path)
{
    if (path.empty())
        return {};
    std::string p = withSlashes(path);
    if (exists(p))
        return p;

    std::string resolved;
    size_t pos = 0;
    if (p[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos)
            next = p.size();
        std::string part = p.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".")
            continue;
        std::string dir = resolved;
        std::string candidate = (dir.empty() || dir.back() == '/') ? dir + part : dir + "/" + part;
        if (part != ".." && !exists(candidate)) {
            std::string match = findIgnoringCase(dir, part);
            if (match.empty())
                return {};
            candidate = (dir.empty() || dir.back() == '/') ? dir + match : dir + "/" + match;
        }
        resolved = candidate;
    }
    return exists(resolved) ? resolved : std::string();
}

std::FILE* openFile(const char* path, const char* mode, std::string* why)
{
    std::string reason;
    std::FILE* file = nullptr;
    if (path && mode) {
        if (mode[0] != 'r') {
            file = openRegular(withSlashes(path), mode, reason);
        } else {
            const std::string resolved = resolvePath(path);
            if (!resolved.empty())
                file = openRegular(resolved, mode, reason);
        }
    }
    if (why)
        *why = file ? std::string() : reason;
    return file;
}

bool readWholeFile(const char* path, std::vector<unsigned char>& out)
{
    std::FILE* f = openFile(path, "rb");
    if (!f)
        return false;
    out.clear();
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

} // namespace platform
