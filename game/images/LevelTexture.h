// Level textures: 24-bit BMP files turned into mipmapped OpenGL textures in
// the currently bound 2D texture.
#pragma once

// swapRedBlue, the colour exchange the loader applies.
#include "images/BmpDecoder.h"

#include <string>

// Loads the file into the bound 2D texture; false when it is not a readable 24-bit BMP.
bool loadTextureBmp(const char* path, int minFilter, int wrap);
// Reads the pixel bytes (bottom row first, blue-green-red) of a 24-bit BMP;
// a new[] buffer the caller frees with delete[], or nullptr. When a file
// that is there is refused and `why` is given, it says what failed first.
unsigned char* readBmp24(const char* path, int* width, int* height, std::string* why = nullptr);
// Why the level texture loader refuses the file at path; empty when the file
// is not there or reads as a level texture.
std::string levelTextureRefusal(const char* path);
