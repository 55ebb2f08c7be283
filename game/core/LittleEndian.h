// Little-endian field readers for the binary files the game loads (pictures,
// meshes, sounds): unsigned 16- and 32-bit, signed 32-bit and 32-bit float
// values read byte by byte, so neither alignment nor the host's byte order
// matters. Callers check that the bytes are there.
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint16_t readLe16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t readLe32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t readLeInt32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(readLe32(p));
}

inline float readLeFloat(const std::uint8_t* p)
{
    const std::uint32_t bits = readLe32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
