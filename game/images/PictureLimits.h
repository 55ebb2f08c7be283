// Limits the picture decoders share: a side above this is refused before any
// pixel memory is taken, so a damaged header cannot ask for gigabytes.
#pragma once

// Largest side a BMP or PCX picture may have.
constexpr int kMaxPictureSide = 16384;
