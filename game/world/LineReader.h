// The line model of the level and AI path files: an open file read a piece
// at a time and handed out line by line (LF or CR LF line ends; the CR before
// an LF is not part of the line). Every line is read to its end, however
// long, so a long line never disturbs the lines after it; what is kept of it
// is bounded, so neither a long line nor a large file is held in memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LineReader {
public:
    // A line keeps at most this many characters; the rest of a longer line
    // is read and passed over. Far more than any item of the files needs.
    static constexpr size_t kKeptLength = size_t{1} << 20;
    // The file is read in pieces of this size.
    static constexpr size_t kPieceSize = size_t{1} << 16;

    LineReader() = default;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Reads lines of the open file from where it stands; the file stays the
    // caller's and open while lines are read. False when it cannot be read.
    bool readFrom(std::FILE* file);

    // The next line without its line end, valid until the next call; false
    // at the end of the file.
    bool nextLine(std::string_view& line);
    // The next item line: empty lines and lines beginning with '/' are passed over.
    bool nextItemLine(std::string_view& line);
    // The file's name, for the messages about it (set by whoever opened it).
    void setName(std::string fileName) { name = std::move(fileName); }
    const std::string& fileName() const { return name; }
    // Bytes of the file not yet handed out (as many as there can be when the
    // file's size cannot be told).
    size_t remaining() const;
    // The number of the line handed out last, counted from 1 (0 before any).
    int lineNumber() const { return lines; }

private:
    // Reads the next piece; false at the end of the file.
    bool fill();

    std::FILE* file = nullptr;
    std::vector<char> piece;
    size_t pieceStart = 0;
    size_t pieceEnd = 0;
    std::string line;
    std::string name;
    // The file's size and the bytes read off it as lines; size is -1 when unknown.
    long long size = -1;
    size_t consumed = 0;
    int lines = 0;
};
