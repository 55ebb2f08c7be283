// Pages: makes fresh memory's pages present with one call ahead of its use,
// for the polygon pool's blocks and the file writers' buffers. A page fault
// costs about twice as much per page as this on a virtual machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

namespace trevisk {

inline constexpr std::uintptr_t kPageSize = 4096;

// The start of the page that holds `at`, and of the first page at or after it.
inline char* pageBelow(char* at)
{
    return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(at) & ~(kPageSize - 1));
}
inline char* pageAbove(char* at)
{
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(at);
    return reinterpret_cast<char*>((a + kPageSize - 1) & ~(kPageSize - 1));
}

// The pages wholly inside [at, at + size). Only a hint: where the system
// does not take it, the pages fault in as they are touched.
inline void makePresent(char* at, std::size_t size)
{
    char* from = pageAbove(at);
    char* to = pageBelow(at + size);
    if (to > from)
        ::madvise(from, static_cast<std::size_t>(to - from), MADV_POPULATE_WRITE);
}

} // namespace trevisk
