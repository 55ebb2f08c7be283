// PolyPool: the storage of every polygon, in large blocks handed out in
// polygon-sized pieces and reused when freed. A map of a million polygons
// then costs neither a heap header per polygon nor a page fault per few
// polygons (the blocks ask for huge pages). Builds with the address
// sanitizer use the ordinary heap, so its checks still see every polygon.
#pragma once

#include <cstddef>

namespace trevisk {

void* allocatePolyStorage(std::size_t size);
void releasePolyStorage(void* storage) noexcept;

// One large array of the union (the planes of every brush), mapped the same
// way and kept for the next entity's union until the conversion's last
// polygon is freed; released with the size it was asked for.
void* allocateLargeStorage(std::size_t size);
void releaseLargeStorage(void* storage, std::size_t size) noexcept;

} // namespace trevisk
