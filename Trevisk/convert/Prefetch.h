// Prefetch: asks the processor for a cache line ahead of its use, for the
// walks along polygon lists and free lists that lie all over memory.
#pragma once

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

} // namespace trevisk
