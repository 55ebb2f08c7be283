// Prefetch: asks the processor for a cache line ahead of its use, for the
// walks along polygon lists and free lists that lie all over memory. It
// makes 20,000 and 200,000 brushes convert 4 to 5 % faster at best.
#pragma once

#include <cstddef>

namespace trevisk {

inline void fetchLine(const void* address)
{
#if defined(__x86_64__) || defined(__i386__)
    // The compiler drops its own prefetch where the same memory is read a
    // little later; this one stays.
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

// Asks for every cache line of the object, when there is one.
template <typename T>
void fetchAhead(const T* object)
{
    if (!object)
        return;
    const char* bytes = reinterpret_cast<const char*>(object);
    for (std::size_t at = 0; at < sizeof(T); at += 64)
        fetchLine(bytes + at);
    fetchLine(bytes + sizeof(T) - 1);
}

} // namespace trevisk
