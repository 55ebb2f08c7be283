// Line reading over a file read a piece at a time.
#include "world/LineReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The file's size in bytes, leaving it where it stood; -1 when it cannot be
// told (a pipe, say).
long long sizeOf(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        std::clearerr(file);
        return -1;
    }
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) {
        std::clearerr(file);
        return -1;
    }
    return end - here;
}

} // namespace

bool LineReader::readFrom(std::FILE* f)
{
    file = f;
    piece.resize(kPieceSize);
    pieceStart = pieceEnd = 0;
    line.clear();
    size = sizeOf(f);
    consumed = 0;
    lines = 0;
    fill();
    return !std::ferror(f);
}

size_t LineReader::remaining() const
{
    if (size < 0)
        return SIZE_MAX;
    const auto whole = static_cast<unsigned long long>(size);
    return whole > consumed ? static_cast<size_t>(whole - consumed) : 0;
}

bool LineReader::fill()
{
    pieceStart = 0;
    pieceEnd = file ? std::fread(piece.data(), 1, piece.size(), file) : 0;
    return pieceEnd > 0;
}

bool LineReader::nextLine(std::string_view& out)
{
    if (pieceStart == pieceEnd && !fill())
        return false;
    ++lines;
    line.clear();
    // The line's characters before its LF, and the last of them (across pieces).
    size_t length = 0;
    char last = '\0';
    bool endsWithLf = false;
    do {
        const char* start = piece.data() + pieceStart;
        const size_t left = pieceEnd - pieceStart;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', left));
        const size_t part = lf ? static_cast<size_t>(lf - start) : left;
        // One character more than is kept: a CR there may end the line.
        if (line.size() <= kKeptLength)
            line.append(start, std::min(part, kKeptLength + 1 - line.size()));
        if (part > 0)
            last = start[part - 1];
        length += part;
        const size_t taken = part + (lf ? 1 : 0);
        pieceStart += taken;
        consumed += taken;
        if (lf) {
            endsWithLf = true;
            break;
        }
    } while (fill());
    const size_t text = endsWithLf && length > 0 && last == '\r' ? length - 1 : length;
    line.resize(std::min({line.size(), text, kKeptLength}));
    out = line;
    return true;
}

bool LineReader::nextItemLine(std::string_view& out)
{
    while (nextLine(out)) {
        if (!out.empty() && out[0] != '/')
            return true;
    }
    return false;
}
