// WAD3 archive mapping: each archive the map names is mapped read-only into
// memory and stays mapped until the parse ends. CWADException is the one
// exception of the converter: the error a WAD3 archive that cannot be opened,
// mapped or read raises (a missing, unmappable or malformed archive).
#pragma once

#include "FileId.h"

#include <cstdint>
#include <string>

namespace trevisk {

// CWADException: the error a WAD3 archive that cannot be opened, mapped or
// read raises, with the system's error code or the converter's message and
// the archive's path. Thrown by value and caught by the parse.
class CWADException {
public:
    // The system's last error, taken at once; no message.
    CWADException();
    // A system error code; no message.
    explicit CWADException(std::uint32_t code);
    // A message; code 0.
    explicit CWADException(const char* text);

    std::uint32_t errorCode = 0;
    const char* message = nullptr;
    // The archive as the map names it, when known.
    std::string path;

    // The message, or the system's text for the error code.
    std::string describe() const;
    // The archive's path and describe(), for the user.
    std::string report() const;
};

// Maps the archive at `path` read-only. In the path a backslash separates
// folders, and each component that does not exist as written is looked up
// ignoring letter case. Any out-pointer may be null; `file` receives which
// file was mapped. Throws CWADException.
void mapWadFile(const std::string& path, const std::uint8_t** base, std::uint32_t* size,
                FileId* file = nullptr);

// Releases a view made by mapWadFile (a null base is ignored).
void unmapWad(const std::uint8_t* base, std::uint32_t size);

// Unmaps the view at base and throws CWADException with the message.
[[noreturn]] void unmapAndThrow(const char* message, const std::uint8_t* base, std::uint32_t size);

// The path as it exists on disk: backslashes become folder separators and
// components missing as written are matched ignoring case. Returns the
// converted path unchanged when no match is found.
std::string resolveWadPath(const std::string& path);

} // namespace trevisk
