// OutputFile: POSIX writes through one buffer, a checked close, and the
// write-beside-and-rename of a replaced file. A replacement is an unnamed
// file in the target's folder (O_TMPFILE) where the file system allows it,
// so a killed run leaves nothing behind; it is linked in under a name of
// its own just before the rename. Elsewhere it is written under that name
// from the start, and the next run removes what a killed one left.
#include "OutputFile.h"

#include "FileId.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace trevisk {
namespace {

constexpr int kNameAttempts = 100;

// "<target>.tmp<pid>-<attempt>": a replacement's own name beside its target.
std::string temporaryName(const std::string& target, int attempt)
{
    return target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

std::string folderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process that made `name` when it is "<base>.tmp<pid>-<attempt>",
// otherwise 0.
pid_t temporaryOwner(const char* name, const std::string& prefix)
{
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
        return 0;
    const char* p = name + prefix.size();
    long pid = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && pid < 100000000)
        pid = pid * 10 + (*p++ - '0');
    if (p == digits || *p != '-')
        return 0;
    const char* attempt = ++p;
    while (*p >= '0' && *p <= '9')
        ++p;
    return p != attempt && *p == '\0' ? static_cast<pid_t>(pid) : 0;
}

// Removes the replacements of target that processes which no longer run
// left behind (killed before they could rename or remove them).
void removeStaleTemporaries(const std::string& target)
{
    DIR* dir = ::opendir(folderOf(target).c_str());
    if (!dir)
        return;
    const std::string prefix = nameOf(target) + ".tmp";
    while (dirent* entry = ::readdir(dir)) {
        pid_t owner = temporaryOwner(entry->d_name, prefix);
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

std::string descriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::fail(int error)
{
    if (reason.empty())
        reason = std::strerror(error);
}

std::string OutputFile::failure() const
{
    return "Unable to write " + shownPath + ": " + reason;
}

bool OutputFile::open(const std::string& path)
{
    discard();
    shownPath = path;
    reason.clear();
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    return true;
}

bool OutputFile::openReplacing(const std::string& path)
{
    discard();
    shownPath = path;
    reason.clear();
    target = path;
    struct stat st;
    mode_t mode = 0666;
    if (::stat(path.c_str(), &st) == 0) {
        // Only a regular file is replaced: a FIFO would block the open, and
        // a device or a folder is no place for a level.
        if (!S_ISREG(st.st_mode)) {
            fail(notRegularError(st.st_mode));
            return false;
        }
        mode = st.st_mode & 07777;
        // Renaming over a symbolic link would replace the link: replace the
        // file it names instead.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            target = resolved;
    }
    replacing = true;
    removeStaleTemporaries(target);

    // The unnamed file is linked in through /proc, so it is used only where
    // that path exists.
    fd = unnamedAllowed ? ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                        : -1;
    if (fd >= 0) {
        if (::access(descriptorPath(fd).c_str(), F_OK) == 0) {
            unnamed = true;
            return true;
        }
        ::close(fd);
        fd = -1;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = temporaryName(target, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    if (fd < 0) {
        fail(errno);
        temporary.clear();
        replacing = false;
        return false;
    }
    return true;
}

void OutputFile::flush()
{
    std::size_t done = 0;
    while (fd >= 0 && reason.empty() && done < used) {
        ssize_t n = ::write(fd, buffer + done, used - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    written += done;
    used = 0;
    if (replacing && written - handedToDisk >= kWritebackStep)
        startWriteback();
}

// Asks the system to start writing what is written so far to disk; only a
// hint: a failure shows when the file is settled.
void OutputFile::startWriteback()
{
    if (fd >= 0)
        ::sync_file_range(fd, static_cast<off_t>(handedToDisk),
                          static_cast<off_t>(written - handedToDisk), SYNC_FILE_RANGE_WRITE);
    handedToDisk = written;
}

void OutputFile::writeSlow(const char* data, std::size_t size)
{
    while (size > 0) {
        if (used == capacity)
            flush();
        std::size_t n = std::min(size, capacity - used);
        std::memcpy(buffer + used, data, n);
        used += n;
        data += n;
        size -= n;
    }
}

bool OutputFile::close()
{
    bool ok = finish() && settle() && commit();
    if (!ok)
        discard();
    return ok;
}

bool OutputFile::finish()
{
    if (fd < 0)
        return reason.empty();
    flush();
    if (!replacing) {
        if (::close(fd) != 0)
            fail(errno);
        fd = -1;
    } else if (reason.empty()) {
        startWriteback();
    }
    return reason.empty();
}

bool OutputFile::settle()
{
    if (fd < 0 || !replacing)
        return reason.empty();
    // A replacement reaches the disk before it takes the target's place.
    if (reason.empty() && ::fsync(fd) != 0)
        fail(errno);
    if (!unnamed) {
        if (::close(fd) != 0)
            fail(errno);
        fd = -1;
    }
    return reason.empty();
}

bool OutputFile::commit()
{
    if (!reason.empty())
        return false;
    if (unnamed) {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            temporary = temporaryName(target, attempt);
            if (::linkat(AT_FDCWD, descriptorPath(fd).c_str(), AT_FDCWD, temporary.c_str(),
                         AT_SYMLINK_FOLLOW) == 0)
                break;
            if (errno != EEXIST || attempt + 1 == kNameAttempts) {
                fail(errno);
                temporary.clear();
                break;
            }
        }
        if (::close(fd) != 0)
            fail(errno);
        fd = -1;
        unnamed = false;
    }
    if (!temporary.empty()) {
        if (reason.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
            fail(errno);
        if (!reason.empty())
            ::unlink(temporary.c_str());
        temporary.clear();
    }
    replacing = false;
    return reason.empty();
}

void OutputFile::discard()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    used = 0;
    written = handedToDisk = 0;
    if (!temporary.empty())
        ::unlink(temporary.c_str());
    temporary.clear();
    unnamed = false;
    replacing = false;
}

} // namespace trevisk
