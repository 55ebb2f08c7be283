// The upload that every owner of a Texture (particles, decals, HUD) uses:
// one texture name, repeat wrapping, linear magnification, linear-mipmap-
// nearest minification, level 0 and then the whole mipmap chain built from
// the pixels. The upload takes the size and layout the pixels really have
// (PCX at its power-of-two size, TGA as RGB, RGBA or grey), so it never reads
// past them. The owner keeps the pixels afterwards.
#pragma once

class Texture;

// Does nothing for a texture without pixels.
void uploadTexture(Texture& texture);
