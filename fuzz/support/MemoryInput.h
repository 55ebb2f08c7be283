// An input's bytes as a file that the code under test opens by name: a
// memory file, named by its /proc path and rewritten for each input, so no
// input touches the disk and none is left behind, however the process ends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

class MemoryInput {
public:
    // Makes the memory file; aborts when it cannot.
    explicit MemoryInput(const char* name);
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    // The file holds these bytes alone; false when they cannot be written.
    bool hold(const std::uint8_t* data, std::size_t size);
    const char* path() const { return name; }

private:
    int fd;
    char name[32]; // "/proc/self/fd/<fd>"
};

} // namespace fuzzsupport
