// The memory file that holds each input (MemoryInput.h).
#include "MemoryInput.h"

#include "Fail.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace fuzzsupport {

// The /proc path names the descriptor, so the code under test can open the memory file by name.
MemoryInput::MemoryInput(const char* what) : fd(memfd_create(what, MFD_CLOEXEC))
{
    if (fd < 0)
        fail("cannot make a memory file");
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
}

bool MemoryInput::hold(const std::uint8_t* data, std::size_t size)
{
    // Truncating first keeps the tail of a longer earlier input out of this one.
    if (ftruncate(fd, 0) != 0)
        return false;
    for (std::size_t at = 0; at < size;) {
        // A write interrupted by a signal is retried; a write of zero bytes counts as failure
        // rather than looping.
        ssize_t n = pwrite(fd, data + at, size - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace fuzzsupport
