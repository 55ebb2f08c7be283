// PolyPool: free pieces over blocks mapped from the system, shared by the
// threads under a lock in bundles, each thread taking and giving a bundle
// at a time and keeping a few of its own.
#include "PolyPool.h"

#include "Pages.h"
#include "Prefetch.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

// TREVISK_POOL_ALWAYS keeps the pool in a sanitizer build: its own test.
#if defined(TREVISK_POOL_ALWAYS)
#elif defined(__SANITIZE_ADDRESS__)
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
// Pieces a thread takes from the shared pool, and gives back, at once, and
// the full bundles it keeps before giving them back.
constexpr std::size_t kBundle = 128;
constexpr int kBundlesKept = 4;

struct FreePiece {
    FreePiece* next;
};

// A chain of free pieces and its length, handed between threads whole.
struct Bundle {
    FreePiece* head = nullptr;
    std::size_t length = 0;

    void push(FreePiece* piece)
    {
        piece->next = head;
        head = piece;
        ++length;
    }
    // The piece after it is fetched ahead: pieces freed on another thread
    // are in that processor's cache.
    FreePiece* pop()
    {
        FreePiece* piece = head;
        head = piece->next;
        if (head)
            fetchLine(head);
        --length;
        return piece;
    }
};

// Pieces never used yet, side by side, handed out from the front: the
// first write to a piece is its polygon's, not a link's.
struct FreshRun {
    char* next = nullptr;
    std::size_t count = 0;

    void* take(std::size_t pieceSize)
    {
        void* piece = next;
        next += pieceSize;
        --count;
        return piece;
    }
};

// Pieces all have the size of the first request (the polygon's size).
// `live` counts the pieces the other threads took less those they gave,
// added in when such a thread runs out of work; the converting thread
// keeps its own count. When no piece is in use any more, every block is
// unmapped, so a program that converts again (the dialog) holds no memory
// in between. One conversion runs at a time.
struct Shared {
    std::mutex lock;
    std::size_t pieceSize = 0;
    long long live = 0;
    std::vector<Bundle> bundles; // given back by the threads
    char* cursor = nullptr;
    char* end = nullptr;
    char* present = nullptr; // the pages of the block below it were made present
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
        cursor = present = static_cast<char*>(mapped);
        end = cursor + kBlock;
        return true;
    }

    // A bundle given back, else a run of pieces not used yet with the pages
    // it reaches into that no run before it did ([pagesFrom, pagesTo), to
    // be made present outside the lock); false when there are none and the
    // system gives no more memory.
    bool refill(Bundle& into, FreshRun& fresh, char*& pagesFrom, char*& pagesTo)
    {
        if (!bundles.empty()) {
            into = bundles.back();
            bundles.pop_back();
            return true;
        }
        if (cursor + pieceSize > end && !newBlock())
            return false;
        fresh.next = cursor;
        fresh.count = std::min<std::size_t>(kBundle, (end - cursor) / pieceSize);
        cursor += fresh.count * pieceSize;
        pagesFrom = present;
        pagesTo = present = std::min(end, pageAbove(cursor));
        return true;
    }

    // Keeps bundles given back; one that cannot be kept (no memory for the
    // list) is left to the next unmapping.
    void giveBack(const Bundle& bundle) noexcept
    {
        if (!bundle.head)
            return;
        try {
            bundles.push_back(bundle);
        } catch (...) {
        }
    }

    void unmapAll()
    {
        for (void* block : blocks)
            ::munmap(block, kBlock);
        blocks.clear();
        bundles.clear();
        cursor = end = present = nullptr;
        live = 0;
    }
};

Shared& shared()
{
    static Shared* instance = new Shared; // lives as long as the process, like its blocks
    return *instance;
}

// A thread's own free pieces: the bundle in use, a few full ones and a run
// of fresh ones, and the pieces it took less those it gave (below zero
// when it frees pieces another thread took).
struct Cache {
    Bundle current;
    Bundle full[kBundlesKept];
    int fullCount = 0;
    FreshRun fresh;
    long long taken = 0;
    // Above zero on a thread that works for the converting one, and on
    // the converting thread while such work may run: the pool's count is
    // not whole, so the blocks stay.
    int inJob = 0;

    void giveAllBack(Shared& s) noexcept
    {
        Bundle unused; // at most a bundle's worth
        while (fresh.count > 0)
            unused.push(static_cast<FreePiece*>(fresh.take(s.pieceSize)));
        s.giveBack(unused);
        s.giveBack(current);
        current = Bundle();
        for (int i = 0; i < fullCount; ++i)
            s.giveBack(full[i]);
        fullCount = 0;
    }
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
    cache.current = Bundle();
    cache.fullCount = 0;
    cache.fresh = FreshRun();
    cache.taken = 0;
}

} // namespace

void* allocatePolyStorage(std::size_t size)
{
    Shared& s = shared();
    if (size <= s.pieceSize) {
        if (!cache.current.head && cache.fullCount > 0)
            cache.current = cache.full[--cache.fullCount];
        if (cache.current.head) {
            ++cache.taken;
            return cache.current.pop();
        }
        if (cache.fresh.count > 0) {
            ++cache.taken;
            return cache.fresh.take(s.pieceSize);
        }
    }
    char* pagesFrom = nullptr;
    char* pagesTo = nullptr;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.pieceSize == 0)
            s.pieceSize = (size + 15) & ~std::size_t(15);
        if (size > s.pieceSize || !s.refill(cache.current, cache.fresh, pagesFrom, pagesTo))
            throw std::bad_alloc(); // only polygons come here
    }
    // The run's new pages, with one call rather than a fault each.
    if (pagesTo > pagesFrom)
        makePresent(pagesFrom, static_cast<std::size_t>(pagesTo - pagesFrom));
    ++cache.taken;
    return cache.current.head ? cache.current.pop() : cache.fresh.take(s.pieceSize);
}

void releasePolyStorage(void* storage) noexcept
{
    if (!storage)
        return;
    Shared& s = shared();
    if (cache.current.length == kBundle) {
        if (cache.fullCount == kBundlesKept) {
            std::lock_guard<std::mutex> guard(s.lock);
            for (int i = 0; i < cache.fullCount; ++i)
                s.giveBack(cache.full[i]);
            cache.fullCount = 0;
        }
        cache.full[cache.fullCount++] = cache.current;
        cache.current = Bundle();
    }
    cache.current.push(static_cast<FreePiece*>(storage));
    --cache.taken;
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
    cache.giveAllBack(s);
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
