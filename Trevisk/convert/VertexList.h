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

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    MapVertex* begin() { return data(); }
    MapVertex* end() { return data() + size_; }
    const MapVertex* begin() const { return data(); }
    const MapVertex* end() const { return data() + size_; }
    MapVertex& operator[](std::size_t i) { return data()[i]; }
    const MapVertex& operator[](std::size_t i) const { return data()[i]; }
    MapVertex& back() { return data()[size_ - 1]; }

    void push_back(const MapVertex& vertex)
    {
        if (size_ >= kInline && (size_ & (size_ - 1)) == 0) { // full
            grow(std::size_t(size_) * 2);
            heap()[size_++] = vertex; // the list is on the heap from now on
            return;
        }
        data()[size_++] = vertex;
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
        std::memcpy(&p, inline_.corners, sizeof p);
        return p;
    }
    MapVertex* data() { return size_ > kInline ? heap() : inline_.corners; }
    const MapVertex* data() const { return size_ > kInline ? heap() : inline_.corners; }

    void grow(std::size_t capacity)
    {
        MapVertex* bigger = new MapVertex[capacity];
        std::copy(data(), data() + size_, bigger);
        if (size_ > kInline)
            delete[] heap();
        std::memcpy(static_cast<void*>(inline_.corners), &bigger, sizeof bigger);
    }
    void release()
    {
        if (size_ > kInline)
            delete[] heap();
        size_ = 0;
    }
    void assign(const VertexList& other)
    {
        if (other.size_ > kInline) {
            std::size_t capacity = kInline;
            while (capacity < other.size_)
                capacity *= 2;
            MapVertex* copy = new MapVertex[capacity];
            std::copy(other.begin(), other.end(), copy);
            std::memcpy(static_cast<void*>(inline_.corners), &copy, sizeof copy);
        } else {
            std::copy(other.begin(), other.end(), inline_.corners);
        }
        size_ = other.size_;
    }

    // Left uninitialised: only the first size_ corners are ever read, and
    // a polygon is made far more often than its unused corners are used.
    union Inline {
        Inline() {}
        MapVertex corners[kInline];
    };
    Inline inline_;
    std::uint32_t size_ = 0;
};

} // namespace trevisk
