// Limits the picture decoders share: a picture above them is refused before
// any pixel memory is taken, so a damaged header cannot ask for gigabytes.
#pragma once

#include <cstddef>

// Largest side a BMP or PCX picture may have.
constexpr int kMaxPictureSide = 16384;

// Most pixels one PCX picture may have: 4096 x 4096, 64 MiB at the 4 bytes of
// RGBA a pixel costs once decoded; loading one that large as a skin raises a
// process's peak by about 225 MiB (decoding, scaling and the upload). That is
// 16 times the side of the game's 256 x 256 skins, room for any skin or HUD
// picture. A BMP or TGA stores every pixel, so the size of its file bounds
// what it costs; a PCX's runs let a few megabytes describe gigabytes (a
// 16384 x 16384 skin took the game's peak from 143 MiB to 3.7 GiB).
constexpr int kMaxPictureSquare = 4096;
constexpr std::size_t kMaxPicturePixels =
    static_cast<std::size_t>(kMaxPictureSquare) * kMaxPictureSquare;
