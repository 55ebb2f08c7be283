// Wad3Writer: WAD3 archive building. Pictures are reduced to a 256-colour
// palette (exact when they hold at most 256 colours, median cut otherwise),
// then each mip level is a box-filtered copy mapped to the nearest entry.
#include "Wad3Writer.h"
#include "LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <unordered_map>

namespace content {
namespace {

using Rgb = std::array<int, 3>;

// Writes a fixed 16-byte name field, zero-padded; a name of 16 or more characters fills the field
// with no NUL.
void putName16(std::vector<std::uint8_t>& out, const std::string& name)
{
    for (std::size_t i = 0; i < 16; ++i)
        out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
}

// Packs a colour as 0xRRGGBB, the key used both for counting colours and for caching nearest
// palette entries.
std::uint32_t pack(const Rgb& c)
{
    return static_cast<std::uint32_t>(c[0] << 16 | c[1] << 8 | c[2]);
}

// Holds one distinct colour and the number of pixels that have it; the count weights both the
// median split and the palette averages.
struct Colour {
    Rgb rgb;
    std::uint64_t count;
};

// Median cut: splits the box with the widest channel at its weighted median
// until there are `limit` boxes or no box can be split.
std::vector<Rgb> medianCut(std::vector<Colour> colours, std::size_t limit)
{
    // A box is the range [begin, end) of the colours vector. Splitting sorts only that range in
    // place, so boxes never overlap and together cover every colour.
    struct Box {
        std::size_t begin, end;
    };
    // Returns the largest channel range in the box and sets axis to that channel; on a tie the
    // lower channel is kept.
    auto widest = [&](const Box& b, int& axis) {
        int best = -1;
        for (int a = 0; a < 3; ++a) {
            int lo = 255, hi = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, colours[i].rgb[a]);
                hi = std::max(hi, colours[i].rgb[a]);
            }
            if (hi - lo > best) {
                best = hi - lo;
                axis = a;
            }
        }
        return best;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    while (boxes.size() < limit) {
        int bestRange = 0, bestAxis = 0;
        std::size_t bestBox = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A box holding one colour cannot be split. A box is chosen only when its range is
            // above 0, so once only single-colour boxes remain, bestBox stays equal to
            // boxes.size() and the loop stops.
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int axis = 0;
            int range = widest(boxes[i], axis);
            if (range > bestRange) {
                bestRange = range;
                bestAxis = axis;
                bestBox = i;
            }
        }
        if (bestBox == boxes.size())
            break;
        Box b = boxes[bestBox];
        std::sort(
            colours.begin() + b.begin, colours.begin() + b.end,
            [&](const Colour& x, const Colour& y) { return x.rgb[bestAxis] < y.rgb[bestAxis]; });
        std::uint64_t total = 0;
        for (std::size_t i = b.begin; i < b.end; ++i)
            total += colours[i].count;
        std::uint64_t run = 0;
        std::size_t cut = b.begin + 1;
        // Cuts at the first point where the running count reaches half the total, but never past
        // end - 1, so each half keeps at least one colour. With counts 1, 1, 6 the total is 8 and
        // the running count never reaches 4 before the last colour, so cut = 2 and the heavy
        // colour stands alone.
        for (std::size_t i = b.begin; i < b.end - 1; ++i) {
            run += colours[i].count;
            cut = i + 1;
            if (run * 2 >= total)
                break;
        }
        boxes[bestBox] = {b.begin, cut};
        boxes.push_back({cut, b.end});
    }
    std::vector<Rgb> palette;
    // Each palette entry is the count-weighted mean of its box, rounded to nearest; n is at least
    // 1 because every box holds a colour with a count of 1 or more.
    for (const Box& b : boxes) {
        std::uint64_t sum[3] = {0, 0, 0}, n = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            for (int a = 0; a < 3; ++a)
                sum[a] += colours[i].rgb[a] * colours[i].count;
            n += colours[i].count;
        }
        Rgb c{};
        for (int a = 0; a < 3; ++a)
            c[a] = static_cast<int>((sum[a] + n / 2) / n);
        palette.push_back(c);
    }
    return palette;
}

std::vector<Rgb> makePalette(const std::vector<std::uint8_t>& rgb)
{
    std::map<std::uint32_t, std::uint64_t> counts;
    // Counts whole RGB triples only; a trailing 1 or 2 bytes are ignored.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        ++counts[pack({rgb[i], rgb[i + 1], rgb[i + 2]})];
    std::vector<Colour> colours;
    for (const auto& [key, n] : counts)
        colours.push_back({{int(key >> 16 & 255), int(key >> 8 & 255), int(key & 255)}, n});
    // Up to 256 distinct colours become the palette exactly, in ascending packed order (by red,
    // then green, then blue); more colours go through median cut.
    if (colours.size() <= 256) {
        std::vector<Rgb> palette;
        for (const Colour& c : colours)
            palette.push_back(c.rgb);
        return palette;
    }
    return medianCut(std::move(colours), 256);
}

} // namespace

std::vector<std::uint8_t> Wad3Writer::makeMiptex(const std::string& name, std::uint32_t width,
                                                 std::uint32_t height,
                                                 const std::vector<std::uint8_t>& rgb)
{
    std::vector<Rgb> palette = makePalette(rgb);
    // An empty picture still gets one black entry, so indexOf always has an entry to choose.
    if (palette.empty())
        palette.push_back({0, 0, 0});
    std::unordered_map<std::uint32_t, std::uint8_t> nearest;
    // Picks the nearest palette entry by squared RGB distance, with ties going to the lowest
    // index. Results are cached by packed colour because many texels share a colour.
    auto indexOf = [&](const Rgb& c) {
        std::uint32_t key = pack(c);
        auto it = nearest.find(key);
        if (it != nearest.end())
            return it->second;
        int best = 0;
        long bestDist = -1;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            long d = 0;
            for (int a = 0; a < 3; ++a)
                d += long(c[a] - palette[i][a]) * (c[a] - palette[i][a]);
            if (bestDist < 0 || d < bestDist) {
                bestDist = d;
                best = static_cast<int>(i);
            }
        }
        nearest.emplace(key, static_cast<std::uint8_t>(best));
        return static_cast<std::uint8_t>(best);
    };

    std::vector<std::uint8_t> out;
    putName16(out, name);
    putLe32(out, width);
    putLe32(out, height);
    // Reserves the four level offsets and patches each one as its level starts. Name, size and
    // offsets take 40 bytes, so level 0 starts at byte 40.
    std::size_t offsetsAt = out.size();
    for (int i = 0; i < 4; ++i)
        putLe32(out, 0);

    for (int level = 0; level < 4; ++level) {
        // A 16 x 16 picture gets levels of 256, 64, 16 and 4 bytes at offsets 40, 296, 360 and
        // 376.
        setLe32(out, offsetsAt + 4 * level, static_cast<std::uint32_t>(out.size()));
        std::uint32_t step = 1u << level;
        std::uint32_t w = width >> level, h = height >> level;
        // Keeps every level at least 1 texel wide and high as long as the picture has that
        // dimension.
        if (width && !w)
            w = 1;
        if (height && !h)
            h = 1;
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                long sum[3] = {0, 0, 0}, n = 0;
                // Texel (x, y) of a level averages the source block [x * step, (x + 1) * step) on
                // each axis, clipped to the picture, and rounds to nearest.
                for (std::uint32_t sy = y * step; sy < std::min(height, (y + 1) * step); ++sy)
                    for (std::uint32_t sx = x * step; sx < std::min(width, (x + 1) * step); ++sx) {
                        std::size_t p = (std::size_t(sy) * width + sx) * 3;
                        for (int a = 0; a < 3; ++a)
                            sum[a] += rgb[p + a];
                        ++n;
                    }
                Rgb c{};
                for (int a = 0; a < 3; ++a)
                    c[a] = n ? int((sum[a] + n / 2) / n) : 0;
                out.push_back(indexOf(c));
            }
        }
    }
    // Palette: a 16-bit colour count, 256 RGB triples, padding to 4 bytes.
    out.push_back(0);
    // The bytes 0 and 1 are the count 256 in little-endian order, and entries past the palette's
    // size are written black. In the 16 x 16 example the palette starts at 380 and the lump is
    // padded from 1150 to 1152 bytes.
    out.push_back(1);
    for (std::size_t i = 0; i < 256; ++i)
        for (int a = 0; a < 3; ++a)
            out.push_back(i < palette.size() ? static_cast<std::uint8_t>(palette[i][a]) : 0);
    while (out.size() % 4)
        out.push_back(0);
    return out;
}

bool Wad3Writer::addTexture(const std::string& name, std::uint32_t width, std::uint32_t height,
                            const std::vector<std::uint8_t>& rgb)
{
    // Multiplies in std::size_t; data of the wrong size adds no lump.
    if (rgb.size() != std::size_t(width) * height * 3)
        return false;
    // Both the directory name and the name inside the miptex are cut to 16 characters.
    lumps_.push_back(
        {name.substr(0, 16), kMiptexType, makeMiptex(name.substr(0, 16), width, height, rgb)});
    return true;
}

bool Wad3Writer::addSolidTexture(const std::string& name, std::uint32_t width, std::uint32_t height,
                                 std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Builds exactly width * height * 3 bytes, the same product that addTexture checks, so its
    // size check holds.
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    return addTexture(name, width, height, rgb);
}

void Wad3Writer::addRawLump(const std::string& name, std::uint8_t type,
                            const std::vector<std::uint8_t>& data)
{
    lumps_.push_back({name.substr(0, 16), type, data});
}

std::vector<std::uint8_t> Wad3Writer::build() const
{
    std::vector<std::uint8_t> out = {'W', 'A', 'D', '3'};
    putLe32(out, static_cast<std::uint32_t>(lumps_.size()));
    putLe32(out, 0); // directory offset, set below
    std::vector<std::uint32_t> positions;
    for (const Lump& lump : lumps_) {
        positions.push_back(static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), lump.data.begin(), lump.data.end());
        // Starts each lump on a 4-byte boundary.
        while (out.size() % 4)
            out.push_back(0);
    }
    // Once the end of the lumps is known, their end is patched into the header word at byte 8 as
    // the directory offset. Two lumps of 1152 and 5 bytes sit at 12 and 1164, so the directory
    // starts at 1172.
    setLe32(out, 8, static_cast<std::uint32_t>(out.size()));
    // Each directory entry takes 32 bytes: offset, two sizes, type, compression, two pad bytes and
    // a 16-byte name.
    for (std::size_t i = 0; i < lumps_.size(); ++i) {
        const Lump& lump = lumps_[i];
        putLe32(out, positions[i]);
        // Both sizes give the unpadded data length; the alignment bytes are not counted.
        putLe32(out, static_cast<std::uint32_t>(lump.data.size())); // stored size
        putLe32(out, static_cast<std::uint32_t>(lump.data.size())); // full size
        out.push_back(lump.type);
        out.push_back(0); // no compression
        out.push_back(0);
        out.push_back(0);
        putName16(out, lump.name);
    }
    return out;
}

bool Wad3Writer::write(const std::string& path) const
{
    std::vector<std::uint8_t> bytes = build();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // A file that cannot be opened gives false before anything is written; a failed write gives
    // false below.
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace content
