// TextureEntry: the texture cache and the WAD3 directory search.
#include "TextureEntry.h"

#include "Wad.h"

#include <cstring>
#include <strings.h>

namespace trevisk {
namespace {

std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

constexpr std::uint8_t kMiptexType = 0x43;
constexpr std::uint32_t kHeaderSize = 12;
constexpr std::uint32_t kDirEntrySize = 32;
constexpr std::uint32_t kLumpHeaderSize = 24;

} // namespace

TextureEntry::TextureEntry()
{
    std::memset(name, 0, sizeof name);
}

TextureEntry::~TextureEntry()
{
    // Delete the followers one by one so long lists need no deep recursion.
    TextureEntry* follower = next;
    while (follower) {
        TextureEntry* after = follower->next;
        follower->next = nullptr;
        delete follower;
        follower = after;
    }
}

int TextureEntry::count() const
{
    int n = 0;
    for (const TextureEntry* e = this; e; e = e->next)
        ++n;
    return n;
}

TextureEntry* TextureEntry::findOrLoad(const char* wanted, const std::uint8_t* base,
                                       std::uint32_t size, int& status)
{
    status = 2;
    TextureEntry* last = this;
    for (TextureEntry* e = this; e; e = e->next) {
        if (::strcasecmp(e->name, wanted) == 0) {
            status = 0;
            return e;
        }
        last = e;
    }

    if (size < kHeaderSize)
        unmapAndThrow("WAD3 file is malformed.", base, size);
    if (std::memcmp(base, "WAD3", 4) != 0)
        unmapAndThrow("Invalid WAD3 header id.", base, size);
    std::uint64_t entries = readU32(base + 4);
    std::uint64_t dirOffset = readU32(base + 8);
    if (entries * kDirEntrySize + dirOffset > size)
        unmapAndThrow("WAD3 file is malformed.", base, size);

    // A lump name holds at most 16 characters (without a NUL when it holds
    // 16), so a longer wanted name can match no lump.
    std::size_t wantedLength = std::strlen(wanted);
    if (wantedLength > static_cast<std::size_t>(kMaxName))
        return nullptr;

    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = base + dirOffset + i * kDirEntrySize;
        const char* lumpName = reinterpret_cast<const char*>(entry + 16);
        if (entry[12] != kMiptexType || ::strncasecmp(lumpName, wanted, kMaxName) != 0)
            continue;
        std::uint32_t filePos = readU32(entry);
        if (filePos >= size || std::uint64_t(filePos) + kLumpHeaderSize > size)
            unmapAndThrow("Invalid lump entry; filepos is malformed.", base, size);
        std::uint32_t width = readU32(base + filePos + 16), height = readU32(base + filePos + 20);
        // Sizes of 2^31 texels or more cannot be real and would turn
        // negative as the signed sizes the coordinates are computed with.
        if (width >= 0x80000000u || height >= 0x80000000u)
            unmapAndThrow("Invalid lump entry; texture size is malformed.", base, size);
        auto* found = new TextureEntry;
        std::memcpy(found->name, wanted, wantedLength);
        found->width = width;
        found->height = height;
        last->next = found;
        status = 1;
        return found;
    }
    return nullptr;
}

} // namespace trevisk
