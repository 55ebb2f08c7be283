// The little-endian field readers: byte order, values with the top bit set
// (no sign spreading into the unsigned readers, the signed reader negative),
// unaligned positions and the float reader's bit pattern.
#include "core/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(LittleEndian, ReadsFieldsLowByteFirstAtAnyPosition)
{
    // One spare byte first, so every field sits at an odd address.
    const std::uint8_t bytes[] = {0x55, 0x34, 0x12, 0xFF, 0x80, 0x00, 0x00, 0x80, 0xBF};
    EXPECT_EQ(0x1234u, readLe16(bytes + 1));
    EXPECT_EQ(0x80FFu, readLe16(bytes + 3));
    EXPECT_EQ(0x80FF1234u, readLe32(bytes + 1));
    EXPECT_EQ(0xBF800000u, readLe32(bytes + 5));
    EXPECT_EQ(-2130767308, readLeInt32(bytes + 1));
    EXPECT_EQ(-1.0f, readLeFloat(bytes + 5));

    const std::uint8_t minusOne[] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0xFFFFFFFFu, readLe32(minusOne));
    EXPECT_EQ(-1, readLeInt32(minusOne));
    EXPECT_EQ(0xFFFFu, readLe16(minusOne));
}

} // namespace
