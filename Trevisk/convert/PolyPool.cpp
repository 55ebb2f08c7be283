// PolyPool: a free list over blocks mapped from the system.
#include "PolyPool.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TREVISK_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREVISK_PLAIN_HEAP 1
#endif
#endif

namespace trevisk {

#ifdef TREVISK_PLAIN_HEAP

void* allocatePolyStorage(std::size_t size)
{
    return ::operator new(size);
}
void releasePolyStorage(void* storage) noexcept
{
    ::operator delete(storage);
}
#else

namespace {

constexpr std::size_t kBlock = 16u << 20;

struct FreePiece {
    FreePiece* next;
};

// Pieces all have the size of the first request (the polygon's size).
// When the last piece in use is given back, every block is unmapped, so a
// program that converts again (the dialog) holds no memory in between.
struct Pool {
    std::size_t pieceSize = 0;
    std::size_t live = 0;
    FreePiece* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
    std::vector<void*> blocks;

    void* take(std::size_t size)
    {
        if (pieceSize == 0)
            pieceSize = (size + 15) & ~std::size_t(15);
        if (size > pieceSize)
            throw std::bad_alloc(); // only polygons come here
        ++live;
        if (free) {
            FreePiece* piece = free;
            free = piece->next;
            return piece;
        }
        if (cursor + pieceSize > end && !newBlock()) {
            --live;
            throw std::bad_alloc();
        }
        void* piece = cursor;
        cursor += pieceSize;
        return piece;
    }

    bool newBlock()
    {
        blocks.reserve(blocks.size() + 1);
        // No huge-page hint: with one, the first touch of each 2 MB has the
        // system find (compacting memory if need be) and zero a huge page,
        // which cost a 200,000-brush map seconds of system time where
        // ordinary pages cost a fraction of one.
        void* mapped =
            ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return false;
        blocks.push_back(mapped);
        cursor = static_cast<char*>(mapped);
        end = cursor + kBlock;
        return true;
    }

    void give(void* storage)
    {
        auto* piece = static_cast<FreePiece*>(storage);
        piece->next = free;
        free = piece;
        if (--live > 0)
            return;
        for (void* block : blocks)
            ::munmap(block, kBlock);
        blocks.clear();
        free = nullptr;
        cursor = end = nullptr;
    }
};

Pool& pool()
{
    static Pool* instance = new Pool; // lives as long as the process, like its blocks
    return *instance;
}

} // namespace

void* allocatePolyStorage(std::size_t size)
{
    return pool().take(size);
}

void releasePolyStorage(void* storage) noexcept
{
    if (storage)
        pool().give(storage);
}

#endif

} // namespace trevisk
