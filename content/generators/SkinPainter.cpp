// SkinPainter: character, gun and item skins, and their palette form.
#include "SkinPainter.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "MeshBuilder.h"
#include "PcxWriter.h"

namespace content {

namespace {

// fromTop and toTop are fractions of the face's height, measured from its top. faceRect returns
// inclusive corners but fillRect excludes its right and bottom edges, hence the +1. For cell 0,
// face 0, rows run 1..31 with h = 30, so fromTop 0.85 starts at row 26 and toTop 1 ends before row
// 32.
void fillFace(Picture& p, int cell, int face, Rgb c, double fromTop = 0, double toTop = 1)
{
    int x0, y0, x1, y1;
    MeshBuilder::faceRect(cell, face, p.width(), x0, y0, x1, y1);
    const int h = y1 - y0;
    p.fillRect(x0, y0 + static_cast<int>(h * fromTop), x1 + 1, y0 + static_cast<int>(h * toTop) + 1,
               c);
}

// Covers the whole 64 x 64 cell, including the gaps between face rectangles, so those gaps do not
// show the darker background.
void fillCell(Picture& p, int cell, Rgb c)
{
    const int perRow = p.width() / kCellPixels;
    const int x = (cell % perRow) * kCellPixels, y = (cell / perRow) * kCellPixels;
    p.fillRect(x, y, x + kCellPixels, y + kCellPixels, c);
}

} // namespace

Picture paintCharacterSkin(const CharacterStyle& s, int size, bool bloodied, std::uint32_t seed)
{
    // Cells per row is size / 64, so a 128 skin puts cell 4 in the second row.
    Picture p(size, size, shade(s.cells[0], 0.5));
    for (int cell = 0; cell < 5; ++cell)
        fillCell(p, cell, s.cells[cell]);
    // Torso: chest plate on the front, a belt all round.
    int x0, y0, x1, y1;
    MeshBuilder::faceRect(0, 0, size, x0, y0, x1, y1);
    p.fillRect(x0 + 4, y0 + 5, x1 - 3, y0 + 16, s.accent);
    for (int face = 0; face < 4; ++face)
        fillFace(p, 0, face, shade(s.accent, 0.6), 0.85, 1.0);
    // Head: eyes on the front, darker crown.
    MeshBuilder::faceRect(1, 0, size, x0, y0, x1, y1);
    p.fillRect(x0 + 3, y0 + 9, x0 + 8, y0 + 14, s.eyes);
    p.fillRect(x1 - 7, y0 + 9, x1 - 2, y0 + 14, s.eyes);
    fillFace(p, 1, 4, shade(s.cells[1], 0.7));
    // Arms: gloves; legs: boots.
    for (int face = 0; face < 4; ++face) {
        fillFace(p, 2, face, shade(s.cells[2], 0.55), 0.8, 1.0);
        fillFace(p, 3, face, shade(s.cells[3], 0.5), 0.7, 1.0);
        fillFace(p, 4, face, s.accent, 0.0, 0.15);
    }
    // The speckle runs before the blood, so the blood spots keep one flat colour.
    p.speckle(0.18, 16, seed);
    if (bloodied)
        for (int i = 0; i < 40; ++i) {
            // Separate seeds give independent x, y and radius values; the radius ranges from 2 to
            // 7 pixels.
            const double x = tileNoise(i * 3.1, 0.7, 64, seed + 1) * size;
            const double y = tileNoise(i * 1.9, 2.3, 64, seed + 2) * size;
            p.fillCircle(x, y, 2 + 5 * tileNoise(i, 5.5, 64, seed + 3), {120, 10, 10});
        }
    return p;
}

Picture paintGunSkin(Rgb body, Rgb grip, Rgb muzzle, Rgb fittings)
{
    // At 128 pixels there are two cells per row, so cells 0 to 3 fill the whole atlas.
    Picture p(128, 128, shade(body, 0.5));
    fillCell(p, 0, body);
    fillCell(p, 1, grip);
    fillCell(p, 2, muzzle);
    fillCell(p, 3, fittings);
    for (int face = 0; face < 4; ++face)
        fillFace(p, 0, face, shade(body, 1.3), 0.1, 0.25);
    p.speckle(0.12, 8, 5);
    return p;
}

Picture paintItemSkin(Rgb base, Rgb markColour, int mark)
{
    Picture p(64, 64, base);
    // The mark goes on all six faces of cell 0. Mark 1 is a cross of two bars, mark 2 is bars
    // every 7 rows, mark 3 is a two-tone square, and any other value gives a highlight strip along
    // the face's top.
    for (int face = 0; face < 6; ++face) {
        int x0, y0, x1, y1;
        MeshBuilder::faceRect(0, face, 64, x0, y0, x1, y1);
        const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        if (mark == 1) {
            p.fillRect(cx - 2, y0 + 6, cx + 3, y1 - 5, markColour);
            p.fillRect(x0 + 3, cy - 2, x1 - 2, cy + 3, markColour);
        } else if (mark == 2) {
            for (int y = y0 + 4; y < y1 - 2; y += 7)
                p.fillRect(x0 + 2, y, x1 - 1, y + 3, markColour);
        } else if (mark == 3) {
            p.fillRect(x0 + 4, y0 + 6, x1 - 3, y1 - 5, shade(markColour, 0.8));
            p.fillRect(x0 + 7, y0 + 11, x1 - 6, y1 - 10, markColour);
        } else {
            p.fillRect(x0, y0, x1 + 1, y0 + 4, shade(base, 1.4)); // a facet's highlight
        }
    }
    p.speckle(0.08, 8, 9);
    return p;
}

void toPalette(const Picture& picture, std::vector<std::uint8_t>& indices,
               std::vector<std::uint8_t>& palette)
{
    const std::vector<std::uint8_t>& rgb = picture.rgb();
    const std::size_t n = rgb.size() / 3;
    // shift 0 gives the exact colour as a 24-bit key; shift 3 keeps 5 bits a channel.
    auto key = [&](std::size_t i, int shift) {
        return ((rgb[i * 3] >> shift) << 16) | ((rgb[i * 3 + 1] >> shift) << 8) |
               (rgb[i * 3 + 2] >> shift);
    };
    std::map<int, int> exact;
    // Counting stops once a 257th distinct colour appears, since that already forces the reduced
    // palette.
    for (std::size_t i = 0; i < n && exact.size() <= 256; ++i)
        exact[key(i, 0)] += 1;
    std::vector<std::array<int, 3>> colours;
    if (exact.size() <= 256) {
        // At most 256 colours: each becomes a palette entry exactly, in ascending key order.
        for (const auto& [k, count] : exact)
            colours.push_back({(k >> 16) & 255, (k >> 8) & 255, k & 255});
    } else {
        // The most used colours of the picture reduced to 5 bits a channel.
        std::unordered_map<int, int> counts;
        for (std::size_t i = 0; i < n; ++i)
            counts[key(i, 3)] += 1;
        std::vector<std::pair<int, int>> ranked(counts.begin(), counts.end());
        // Most used first, ties broken by key, so the palette does not depend on the
        // unordered_map's iteration order.
        std::sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        for (std::size_t i = 0; i < ranked.size() && i < 256; ++i) {
            const int k = ranked[i].first;
            colours.push_back(
                {(((k >> 16) & 31) << 3) | 4, (((k >> 8) & 31) << 3) | 4, ((k & 31) << 3) | 4});
        }
    }
    // Entries past the used colours stay black.
    palette.assign(768, 0);
    for (std::size_t c = 0; c < colours.size(); ++c)
        for (int j = 0; j < 3; ++j)
            palette[c * 3 + j] = static_cast<std::uint8_t>(colours[c][j]);
    // Caches the nearest palette index per exact colour, so each distinct colour is searched only
    // once.
    std::unordered_map<int, std::uint8_t> nearest;
    indices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int k = key(i, 0);
        auto found = nearest.find(k);
        if (found == nearest.end()) {
            int best = 0;
            long bestDistance = -1;
            for (std::size_t c = 0; c < colours.size(); ++c) {
                const long dr = colours[c][0] - rgb[i * 3], dg = colours[c][1] - rgb[i * 3 + 1],
                           db = colours[c][2] - rgb[i * 3 + 2];
                const long d = dr * dr + dg * dg + db * db;
                // The strict comparison keeps the lowest index when two palette colours are
                // equally near.
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(c);
                }
            }
            found = nearest.emplace(k, static_cast<std::uint8_t>(best)).first;
        }
        indices[i] = found->second;
    }
}

bool writePcxSkin(const std::string& path, const Picture& picture)
{
    std::vector<std::uint8_t> indices, palette;
    toPalette(picture, indices, palette);
    // Returns writePcx's result, so failure to write shows only as false.
    return writePcx(path, picture.width(), picture.height(), indices, palette);
}

} // namespace content
