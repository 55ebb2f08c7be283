// VertexList: a polygon's corners, held in the polygon itself up to four
// (the corners of nearly every face of a real map), on the heap beyond.
// Used like a vector: growing, indexing, iteration and copies.
#pragma once

#include "Geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace trevisk {

class VertexList {
public:
    static constexpr std::size_t kInline = 4;

    VertexList() = default;
    ~VertexList() { release(); }
    VertexList(const VertexList& other) { assign(other); }
    VertexList& operator=(const VertexList& other)
    {
        if (this != &other) {
            release();
            assign(other);
        }
        return *this;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    MapVertex* begin() { return data(); }
    MapVertex* end() { return data() + count; }
    const MapVertex* begin() const { return data(); }
    const MapVertex* end() const { return data() + count; }
    MapVertex& operator[](std::size_t i) { return data()[i]; }
    const MapVertex& operator[](std::size_t i) const { return data()[i]; }
    MapVertex& back() { return data()[count - 1]; }

    void push_back(const MapVertex& vertex)
    {
        if (count >= kInline && (count & (count - 1)) == 0) { // full
            grow(std::size_t(count) * 2);
            heap()[count++] = vertex; // the list is on the heap from now on
            return;
        }
        data()[count++] = vertex;
    }
    void clear() { release(); }

private:
    // The capacity follows from the size: kInline in the list itself, the
    // next power of two on the heap beyond, whose address is then kept in
    // the bytes of the inline corners. The list holds no pointer or
    // capacity of its own, keeping the polygon record small.
    MapVertex* heap() const
    {
        MapVertex* p;
        std::memcpy(&p, own.corners, sizeof p);
        return p;
    }
    MapVertex* data() { return count > kInline ? heap() : own.corners; }
    const MapVertex* data() const { return count > kInline ? heap() : own.corners; }

    void grow(std::size_t capacity)
    {
        MapVertex* bigger = new MapVertex[capacity];
        std::copy(data(), data() + count, bigger);
        if (count > kInline)
            delete[] heap();
        std::memcpy(static_cast<void*>(own.corners), &bigger, sizeof bigger);
    }
    void release()
    {
        if (count > kInline)
            delete[] heap();
        count = 0;
    }
    void assign(const VertexList& other)
    {
        if (other.count > kInline) {
            std::size_t capacity = kInline;
            while (capacity < other.count)
                capacity *= 2;
            MapVertex* copy = new MapVertex[capacity];
            std::copy(other.begin(), other.end(), copy);
            std::memcpy(static_cast<void*>(own.corners), &copy, sizeof copy);
        } else {
            std::copy(other.begin(), other.end(), own.corners);
        }
        count = other.count;
    }

    // Left uninitialised: only the first count corners are ever read, and
    // a polygon is made far more often than its unused corners are used.
    union Inline {
        Inline() {}
        MapVertex corners[kInline];
    };
    Inline own;
    std::uint32_t count = 0;
};

} // namespace trevisk
