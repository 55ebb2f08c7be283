// The polygon pool as the Release build has it: pieces that never overlap,
// across bundles and blocks, reused once freed, handed between the
// converting thread and one working for it, and every block given back to
// the system once no piece is in use.
#include "PolyPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace trevisk;

constexpr std::size_t kPiece = 208; // a polygon's size

// Pieces in use, each filled with a pattern of its own: a piece that
// overlaps another, or memory the pool gave back too early, shows as a
// pattern changed or a crash.
class LivePieces {
public:
    void take(int count)
    {
        for (int i = 0; i < count; ++i) {
            char* piece = static_cast<char*>(allocatePolyStorage(kPiece));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(piece) % 16, 0u);
            std::memset(piece, patternOf(serial_), kPiece);
            pieces_.push_back({piece, serial_++});
        }
    }
    // Frees every `step`-th piece from `from` on (each only once).
    void release(std::size_t from, std::size_t step)
    {
        std::vector<Piece> kept;
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            if (i >= from && (i - from) % step == 0)
                releasePolyStorage(pieces_[i].at);
            else
                kept.push_back(pieces_[i]);
        }
        pieces_ = std::move(kept);
    }
    void releaseAll() { release(0, 1); }
    // Moves the pieces to `other` (freed there, on its own thread).
    void handTo(LivePieces& other)
    {
        other.pieces_.insert(other.pieces_.end(), pieces_.begin(), pieces_.end());
        pieces_.clear();
    }
    std::size_t size() const { return pieces_.size(); }
    char* first() const { return pieces_.front().at; }

    // Every piece still holds its own pattern, and no two start closer
    // than a piece's size.
    void expectWhole() const
    {
        std::vector<char*> starts;
        for (const Piece& p : pieces_) {
            const char want = patternOf(p.serial);
            ASSERT_TRUE(std::all_of(p.at, p.at + kPiece, [&](char c) { return c == want; }))
                << "piece " << p.serial << " was written over";
            starts.push_back(p.at);
        }
        std::sort(starts.begin(), starts.end());
        for (std::size_t i = 1; i < starts.size(); ++i)
            ASSERT_GE(static_cast<std::size_t>(starts[i] - starts[i - 1]), kPiece);
    }

private:
    struct Piece {
        char* at;
        unsigned serial;
    };
    static char patternOf(unsigned serial) { return static_cast<char>(serial * 7 + 1); }

    std::vector<Piece> pieces_;
    unsigned serial_ = 0;
};

// Whether the page holding `at` is mapped in this process.
bool mapped(const void* at)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~(page - 1));
    return ::msync(start, page, MS_ASYNC) == 0 || errno != ENOMEM;
}

// More pieces than one block of the pool holds, freed in a scattered order
// and taken again: fresh pieces, pieces from the thread's own bundles and
// pieces given back to the shared pool, never two at once in one place.
TEST(PolyPool, PiecesNeverOverlapAcrossBundlesAndBlocksAndAreReusedOnceFreed)
{
    LivePieces pieces;
    pieces.take(100000); // a block holds about 80,000
    pieces.expectWhole();
    pieces.release(0, 3);
    pieces.release(5, 7);
    pieces.take(60000);
    pieces.expectWhole();
    char* earlier = pieces.first();
    pieces.releaseAll();
    EXPECT_FALSE(mapped(earlier)) << "the blocks stay mapped with no piece in use";
    // The pool starts again from nothing.
    pieces.take(1000);
    pieces.expectWhole();
    pieces.releaseAll();
}

// A thread joining brushes for the converting one takes and frees pieces of
// its own and frees pieces the converting thread took; the pool's count of
// pieces in use stays whole, so the blocks go only when the last is freed.
TEST(PolyPool, PiecesTakenAndFreedOnAWorkingThreadKeepTheCountWhole)
{
    LivePieces mine, handed;
    mine.take(30000);
    mine.handTo(handed); // freed by the working thread
    mine.take(5000);
    enterPolyJob();
    LivePieces theirs;
    std::thread worker([&] {
        enterPolyJob(); // for good, as the converter's working thread does
        for (int round = 0; round < 3; ++round) {
            theirs.take(20000);
            theirs.release(0, 2);
            theirs.expectWhole();
            returnPolyCache(); // out of work for now
        }
        handed.releaseAll();
        returnPolyCache();
    });
    for (int round = 0; round < 3; ++round) {
        mine.take(10000);
        mine.release(1, 2);
    }
    worker.join();
    mine.expectWhole();
    theirs.expectWhole();
    theirs.handTo(mine); // back on the converting thread
    mine.expectWhole();
    char* earlier = mine.first();
    leavePolyJob();
    EXPECT_TRUE(mapped(earlier)) << "pieces are still in use";
    mine.releaseAll();
    EXPECT_FALSE(mapped(earlier)) << "the blocks stay mapped with no piece in use";
}

TEST(PolyPool, ARequestLargerThanAPolygonIsRefused)
{
    void* piece = allocatePolyStorage(kPiece);
    EXPECT_THROW(allocatePolyStorage(kPiece + 16), std::bad_alloc);
    releasePolyStorage(piece);
}

} // namespace
