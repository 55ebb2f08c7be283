// PolyPool: the storage of every polygon, in large blocks handed out in
// polygon-sized pieces and reused when freed. A map of a million polygons
// then costs no heap header per polygon. Each thread keeps a small cache of
// free pieces, so the reading thread and the thread joining brushes rarely
// meet at the shared pool. Builds with the address sanitizer use the ordinary heap, so its
// checks still see every polygon.
#pragma once

#include <cstddef>

namespace trevisk {

void* allocatePolyStorage(std::size_t size);
void releasePolyStorage(void* storage) noexcept;

// Work on polygons on another thread: that thread enters once, for good,
// and returns its cached pieces and its count of pieces in use to the
// shared pool whenever it runs out of work; the converting thread enters
// before it hands such work over and leaves once the other thread has
// returned its cache (when no piece is in use any more, the blocks are
// then unmapped). Entering nests.
void enterPolyJob() noexcept;
void returnPolyCache() noexcept;
void leavePolyJob() noexcept;

} // namespace trevisk
