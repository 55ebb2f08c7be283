// Limits the picture decoders share: a picture above them is refused before
// any pixel memory is taken, so a damaged header cannot ask for gigabytes.
#pragma once

#include <cstddef>

// Largest side a BMP or PCX picture may have.
constexpr int kMaxPictureSide = 16384;

// Most pixels one PCX picture may have: 4096 x 4096, 64 MiB at the 4 bytes of
// RGBA a pixel costs once decoded (about 150 MiB at the peak of decoding and
// scaling it). That is 256 times the area of the game's 256 x 256 skins, far
// beyond what a skin or HUD picture needs. A BMP or TGA
// stores every pixel, so the size of its file bounds what it costs; a PCX's
// runs let a few megabytes describe gigabytes, hence the bound.
constexpr int kMaxPictureSquare = 4096;
constexpr std::size_t kMaxPicturePixels =
    static_cast<std::size_t>(kMaxPictureSquare) * kMaxPictureSquare;
