// The picture decoders, one per format: 24-bit BMP, 8-bit PCX and TGA types
// 2 and 3. The level texture, picture and skin loaders read their files and
// decode them with these; the fuzz targets call them directly.
#pragma once

#include "images/BmpDecoder.h"
#include "images/PcxDecoder.h"
#include "images/TgaDecoder.h"
