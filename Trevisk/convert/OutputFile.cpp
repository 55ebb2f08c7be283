// OutputFile: POSIX writes through one buffer, a checked close, and the
// write-beside-and-rename of a replaced file. A replacement is an unnamed
// file in the target's folder (O_TMPFILE) where the file system allows it,
// so a killed run leaves nothing behind; it is linked in under a name of
// its own just before the rename. Elsewhere it is written under that name
// from the start, and the next run removes what a killed one left.
#include "OutputFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <exception>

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
    if (reason_.empty())
        reason_ = std::strerror(error);
}

std::string OutputFile::failure() const
{
    return "Unable to write " + path_ + ": " + reason_;
}

bool OutputFile::open(const std::string& path)
{
    discard();
    path_ = path;
    reason_.clear();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        fail(errno);
        return false;
    }
    return true;
}

bool OutputFile::openReplacing(const std::string& path)
{
    discard();
    path_ = path;
    reason_.clear();
    target_ = path;
    struct stat st;
    mode_t mode = 0666;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return open(path);
        mode = st.st_mode & 07777;
        // Renaming over a symbolic link would replace the link: replace the
        // file it names instead.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            target_ = resolved;
    }
    replacing_ = true;
    removeStaleTemporaries(target_);

    // The unnamed file is linked in through /proc, so it is used only where
    // that path exists.
    fd_ = unnamedAllowed_
              ? ::open(folderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
              : -1;
    if (fd_ >= 0) {
        if (::access(descriptorPath(fd_).c_str(), F_OK) == 0) {
            unnamed_ = true;
            return true;
        }
        ::close(fd_);
        fd_ = -1;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        fail(errno);
        temporary_.clear();
        replacing_ = false;
        return false;
    }
    return true;
}

void OutputFile::startWriter()
{
    writerTried_ = true;
    try {
        writer_ = std::make_unique<FileWriter>(fd_, replacing_, written_, writeback_);
    } catch (const std::exception&) {
        return; // no thread or memory for it: written through the own buffer
    }
    buffer_ = writer_->buffer();
    capacity_ = FileWriter::kBufferSize;
}

void OutputFile::stopWriter()
{
    if (!writer_)
        return;
    if (used_ > 0)
        writer_->hand(used_);
    used_ = 0;
    if (int error = writer_->drain(written_, writeback_))
        fail(error);
    writer_.reset();
    buffer_ = own_;
    capacity_ = sizeof own_;
}

void OutputFile::flush()
{
    if (writer_) {
        writer_->hand(used_);
        buffer_ = writer_->buffer();
        used_ = 0;
        return;
    }
    // A file that grows to kWrittenHere bytes is written on a thread of its
    // own from then on; a small one needs no thread.
    const bool grown = fd_ >= 0 && !writerTried_ && written_ + used_ >= kWrittenHere;
    std::size_t done = 0;
    while (fd_ >= 0 && reason_.empty() && done < used_) {
        ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += done;
    used_ = 0;
    if (replacing_ && written_ - writeback_ >= FileWriter::kWritebackStep)
        startWriteback();
    if (grown)
        startWriter();
}

void OutputFile::startWriteback()
{
    if (fd_ >= 0)
        handToDisk(fd_, writeback_, written_);
    writeback_ = written_;
}

void OutputFile::writeSlow(const char* data, std::size_t size)
{
    while (size > 0) {
        if (used_ == capacity_)
            flush();
        std::size_t n = std::min(size, capacity_ - used_);
        std::memcpy(buffer_ + used_, data, n);
        used_ += n;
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
    if (fd_ < 0)
        return reason_.empty();
    stopWriter();
    writerTried_ = true; // the rest is written here
    flush();
    if (!replacing_) {
        if (::close(fd_) != 0)
            fail(errno);
        fd_ = -1;
    } else if (reason_.empty()) {
        startWriteback();
    }
    return reason_.empty();
}

bool OutputFile::settle()
{
    if (fd_ < 0 || !replacing_)
        return reason_.empty();
    // A replacement reaches the disk before it takes the target's place.
    if (reason_.empty() && ::fsync(fd_) != 0)
        fail(errno);
    if (!unnamed_) {
        if (::close(fd_) != 0)
            fail(errno);
        fd_ = -1;
    }
    return reason_.empty();
}

bool OutputFile::commit()
{
    if (!reason_.empty())
        return false;
    if (unnamed_) {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            temporary_ = temporaryName(target_, attempt);
            if (::linkat(AT_FDCWD, descriptorPath(fd_).c_str(), AT_FDCWD, temporary_.c_str(),
                         AT_SYMLINK_FOLLOW) == 0)
                break;
            if (errno != EEXIST || attempt + 1 == kNameAttempts) {
                fail(errno);
                temporary_.clear();
                break;
            }
        }
        if (::close(fd_) != 0)
            fail(errno);
        fd_ = -1;
        unnamed_ = false;
    }
    if (!temporary_.empty()) {
        if (reason_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
            fail(errno);
        if (!reason_.empty())
            ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    replacing_ = false;
    return reason_.empty();
}

void OutputFile::discard()
{
    writer_.reset();
    writerTried_ = false;
    buffer_ = own_;
    capacity_ = sizeof own_;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    used_ = 0;
    written_ = writeback_ = 0;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
    unnamed_ = false;
    replacing_ = false;
}

} // namespace trevisk
