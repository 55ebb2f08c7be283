// PolyPool: the storage of every polygon, in large blocks handed out in
// polygon-sized pieces and reused when freed. A map of a million polygons
// then costs no heap header per polygon. Builds with the address sanitizer
// use the ordinary heap, so its checks still see every polygon.
#pragma once

#include <cstddef>

namespace trevisk {

void* allocatePolyStorage(std::size_t size);
void releasePolyStorage(void* storage) noexcept;

} // namespace trevisk
