// SkinPainter: paints the skins of the demo meshes onto the atlas layout of
// MeshBuilder (64 x 64 cells, six face rectangles per cell) and turns a
// picture into the palette form of a PCX skin.
#pragma once

#include <string>
#include <vector>

#include "Picture.h"

namespace content {

// Colours of a character skin's cells: 0 torso, 1 head, 2 arms, 3 legs, 4 extra.
struct CharacterStyle {
    Rgb cells[5];
    Rgb accent; // chest plate, belt, stripes
    Rgb eyes;
};

Picture paintCharacterSkin(const CharacterStyle& style, int size, bool bloodied,
                           std::uint32_t seed);

// Gun skins: cells 0 body, 1 grip, 2 muzzle, 3 fittings.
Picture paintGunSkin(Rgb body, Rgb grip, Rgb muzzle, Rgb fittings);

// Single-cell skins of gems and pickups; `mark` 0 none, 1 a cross, 2 stripes,
// 3 a glowing core.
Picture paintItemSkin(Rgb base, Rgb markColour, int mark);

// Palette indices (rows top to bottom) and a 256-colour palette for a picture:
// exact when it has at most 256 colours, otherwise the most used colours.
void toPalette(const Picture& picture, std::vector<std::uint8_t>& indices,
               std::vector<std::uint8_t>& palette);

// The skin as a PCX file.
bool writePcxSkin(const std::string& path, const Picture& picture);

} // namespace content
