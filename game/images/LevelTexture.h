// Level textures: 24-bit BMP files turned into mipmapped OpenGL textures in
// the currently bound 2D texture.
#pragma once

// Loads the file into the bound 2D texture; false when it is not a readable 24-bit BMP.
bool loadTextureBmp(const char* path, int minFilter, int wrap);
// Reads the pixel bytes (bottom row first, blue-green-red) of a 24-bit BMP;
// a new[] buffer the caller frees with delete[], or nullptr.
unsigned char* readBmp24(const char* path, int* width, int* height);
// Exchanges the first and third byte of every 3-byte pixel.
void swapRedBlue(unsigned char* pixels, int width, int height);
