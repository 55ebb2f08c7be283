// OutputFile: POSIX writes through one buffer, a checked close, and the
// write-beside-and-rename of a replaced file.
#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace trevisk {

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::fail(int error)
{
    // Only the first failure is kept, so failure() names the error that started the trouble, not
    // one it caused.
    if (reason_.empty())
        reason_ = std::strerror(error);
}

std::string OutputFile::failure() const
{
    return "Unable to write " + path_ + ": " + reason_;
}

bool OutputFile::open(const std::string& path)
{
    // discard() drops any earlier file, including an unfinished replacement, before this object is
    // reused.
    discard();
    path_ = path;
    reason_.clear();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        fail(errno);
    return fd_ >= 0;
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
        // A device or pipe is written in place; temporary_ stays empty, so close() renames
        // nothing.
        if (!S_ISREG(st.st_mode))
            return open(path);
        // The new file gets the permission bits of the file it replaces.
        mode = st.st_mode & 07777;
        // Renaming over a symbolic link would replace the link: replace the
        // file it names instead.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            target_ = resolved;
    }
    // O_EXCL never reuses an existing name: names such as "map.lvl.tmp1234-0" and then "-1" are
    // tried up to 100 times. Any error other than EEXIST stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = target_ + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        fail(errno);
        // Clearing the name keeps close() and discard() from unlinking a file this object did not
        // create.
        temporary_.clear();
        return false;
    }
    return true;
}

void OutputFile::flush()
{
    std::size_t done = 0;
    // Once a failure is recorded, nothing more is written. A write of zero bytes counts as EIO.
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
    // Buffered bytes are dropped even after a failure, so later writes never send them again.
    used_ = 0;
}

void OutputFile::writeSlow(const char* data, std::size_t size)
{
    while (size > 0) {
        if (used_ == kBufferSize)
            flush();
        std::size_t n = std::min(size, kBufferSize - used_);
        std::memcpy(buffer_ + used_, data, n);
        used_ += n;
        data += n;
        size -= n;
    }
}

bool OutputFile::close()
{
    // A second close() reports the outcome of the first.
    if (fd_ < 0)
        return reason_.empty();
    flush();
    if (::close(fd_) != 0)
        fail(errno);
    fd_ = -1;
    if (!temporary_.empty()) {
        // The target is replaced only when every write and the close succeeded. Otherwise the new
        // file is removed and the old target stays as it was.
        if (reason_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
            fail(errno);
        if (!reason_.empty())
            ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    return reason_.empty();
}

void OutputFile::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    used_ = 0;
    // The replacement is removed without a rename, and reason_ is kept.
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace trevisk
