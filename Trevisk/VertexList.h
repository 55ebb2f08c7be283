// VertexList: a polygon's corners, held in the polygon itself up to four
// (the corners of nearly every face of a real map), on the heap beyond.
// Used like a vector: growing, indexing, iteration and copies.
#pragma once

#include "geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace trevisk {

// Up to kInline corners live in inline_. Past that, data_ points to a heap array that release()
// frees.
class VertexList {
public:
    static constexpr std::size_t kInline = 4;

    VertexList() = default;
    ~VertexList() { release(); }
    VertexList(const VertexList& other) { assign(other); }
    VertexList& operator=(const VertexList& other)
    {
        if (this != &other) {
            // Setting size_ to 0 first means grow() copies no old corners. A heap buffer that is
            // already large enough is kept.
            size_ = 0;
            assign(other);
        }
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    MapVertex* begin() { return data_; }
    MapVertex* end() { return data_ + size_; }
    const MapVertex* begin() const { return data_; }
    const MapVertex* end() const { return data_ + size_; }
    MapVertex& operator[](std::size_t i) { return data_[i]; }
    const MapVertex& operator[](std::size_t i) const { return data_[i]; }
    MapVertex& back() { return data_[size_ - 1]; }

    void push_back(const MapVertex& vertex)
    {
        // Capacity doubles from 4, going to 8 and then 16. Each step copies the corners to the new
        // array.
        if (size_ == capacity_)
            grow(capacity_ * 2);
        data_[size_++] = vertex;
    }
    void reserve(std::size_t n)
    {
        if (n > capacity_)
            grow(n);
    }
    // Capacity and any heap buffer are kept for reuse.
    void clear() { size_ = 0; }

private:
    void grow(std::size_t capacity)
    {
        MapVertex* bigger = new MapVertex[capacity];
        std::copy(data_, data_ + size_, bigger);
        // release() resets data_ to inline_, so it must run after the copy and before data_ takes
        // the new array.
        release();
        data_ = bigger;
        capacity_ = static_cast<unsigned>(capacity);
    }
    void release()
    {
        // The inline array is part of the object; only heap storage is freed.
        if (data_ != inline_)
            delete[] data_;
        data_ = inline_;
        capacity_ = kInline;
    }
    void assign(const VertexList& other)
    {
        reserve(other.size_);
        std::copy(other.data_, other.data_ + other.size_, data_);
        size_ = other.size_;
    }

    MapVertex* data_ = inline_;
    unsigned size_ = 0;
    unsigned capacity_ = kInline;
    MapVertex inline_[kInline];
};

} // namespace trevisk
