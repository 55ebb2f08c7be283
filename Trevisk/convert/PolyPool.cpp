// PolyPool: a free list over blocks mapped from the system, shared by the
// threads under a lock, with a free list of its own in each thread that
// takes and gives pieces in bundles.
#include "PolyPool.h"

#include <cstdint>
#include <mutex>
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
void enterPolyJob() noexcept {}
void returnPolyCache() noexcept {}
void leavePolyJob() noexcept {}

#else

namespace {

constexpr std::size_t kBlock = 16u << 20;
// Pieces a thread takes from the shared pool at once, and the most it
// keeps before giving them all back.
constexpr std::size_t kBundle = 128;
constexpr std::size_t kMostCached = 4 * kBundle;

struct FreePiece {
    FreePiece* next;
};

// A chain of free pieces with its last piece and length.
struct Chain {
    FreePiece* head = nullptr;
    FreePiece* tail = nullptr;
    std::size_t length = 0;

    void push(FreePiece* piece)
    {
        piece->next = head;
        if (!head)
            tail = piece;
        head = piece;
        ++length;
    }
    FreePiece* pop()
    {
        FreePiece* piece = head;
        head = piece->next;
        if (!head)
            tail = nullptr;
        --length;
        return piece;
    }
    // Moves the whole of `other` to the front of this chain.
    void take(Chain& other)
    {
        if (!other.head)
            return;
        other.tail->next = head;
        if (!head)
            tail = other.tail;
        head = other.head;
        length += other.length;
        other = Chain();
    }
    // Cuts the first `count` pieces (at most the length) off as a chain.
    Chain cut(std::size_t count)
    {
        Chain front;
        if (count >= length) {
            front = *this;
            *this = Chain();
            return front;
        }
        front.head = head;
        FreePiece* last = head;
        for (std::size_t i = 1; i < count; ++i)
            last = last->next;
        head = last->next;
        last->next = nullptr;
        front.tail = last;
        front.length = count;
        length -= count;
        return front;
    }
};

// Pieces all have the size of the first request (the polygon's size).
// `live` counts the pieces the other threads took less those they gave,
// added in when such a thread runs out of work; the converting thread
// keeps its own count. When no piece is in use any more, every block is unmapped, so a
// program that converts again (the dialog) holds no memory in between.
// One conversion runs at a time.
struct Shared {
    std::mutex lock;
    std::size_t pieceSize = 0;
    long long live = 0;
    Chain free;
    char* cursor = nullptr;
    char* end = nullptr;
    std::vector<void*> blocks;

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

    // Moves up to a bundle of pieces into `into`; false when there are none
    // and the system gives no more memory.
    bool refill(Chain& into)
    {
        Chain bundle = free.cut(kBundle);
        while (bundle.length < kBundle) {
            if (cursor + pieceSize > end && !newBlock())
                break;
            bundle.push(reinterpret_cast<FreePiece*>(cursor));
            cursor += pieceSize;
        }
        into.take(bundle);
        return into.head != nullptr;
    }

    void unmapAll()
    {
        for (void* block : blocks)
            ::munmap(block, kBlock);
        blocks.clear();
        free = Chain();
        cursor = end = nullptr;
        live = 0;
    }
};

Shared& shared()
{
    static Shared* instance = new Shared; // lives as long as the process, like its blocks
    return *instance;
}

// A thread's own free pieces, and the pieces it took less those it gave
// (below zero when it frees pieces another thread took).
struct Cache {
    Chain free;
    long long taken = 0;
    // Above zero on a thread that works for the converting one, and on
    // the converting thread while such work may run: the pool's count is
    // not whole, so the blocks stay.
    int inJob = 0;
};

thread_local Cache cache;

// The other threads change `live` only while the converting thread waits
// for them, so otherwise it reads the count alone.
void unmapWhenIdle(Shared& s)
{
    if (cache.inJob > 0 || s.live + cache.taken != 0)
        return;
    std::lock_guard<std::mutex> guard(s.lock);
    s.unmapAll();
    cache.free = Chain();
    cache.taken = 0;
}

} // namespace

void* allocatePolyStorage(std::size_t size)
{
    Shared& s = shared();
    if (!cache.free.head || size > s.pieceSize) {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.pieceSize == 0)
            s.pieceSize = (size + 15) & ~std::size_t(15);
        if (size > s.pieceSize || !s.refill(cache.free))
            throw std::bad_alloc(); // only polygons come here
    }
    ++cache.taken;
    return cache.free.pop();
}

void releasePolyStorage(void* storage) noexcept
{
    if (!storage)
        return;
    cache.free.push(static_cast<FreePiece*>(storage));
    --cache.taken;
    Shared& s = shared();
    if (cache.free.length > kMostCached) {
        std::lock_guard<std::mutex> guard(s.lock);
        s.free.take(cache.free);
    }
    unmapWhenIdle(s);
}

void enterPolyJob() noexcept
{
    ++cache.inJob;
}

void returnPolyCache() noexcept
{
    Shared& s = shared();
    std::lock_guard<std::mutex> guard(s.lock);
    s.free.take(cache.free);
    s.live += cache.taken;
    cache.taken = 0;
}

void leavePolyJob() noexcept
{
    --cache.inJob;
    unmapWhenIdle(shared());
}

#endif

} // namespace trevisk
