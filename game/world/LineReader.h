// The line model of the level and AI path files: the whole file held in
// memory and handed out line by line (LF or CR LF line ends; the CR before
// an LF is not part of the line). Lines of any length are read whole.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

class LineReader {
public:
    LineReader() = default;
    // Reads the rest of an open file; false when it cannot be read.
    bool readFrom(std::FILE* file);
    // Takes the text itself (tests and the fuzzer).
    void assign(std::string_view text);

    // The next line without its line end; false at the end of the file.
    bool nextLine(std::string_view& line);
    // The next item line: empty lines and lines beginning with '/' are passed over.
    bool nextItemLine(std::string_view& line);
    // The file's name, for the messages about it (set by whoever opened it).
    void setName(std::string fileName) { name = std::move(fileName); }
    const std::string& fileName() const { return name; }
    // Bytes not yet handed out.
    size_t remaining() const { return text.size() - pos; }
    // The number of the line handed out last, counted from 1 (0 before any).
    int lineNumber() const { return lines; }

private:
    std::string text;
    std::string name;
    size_t pos = 0;
    int lines = 0;
};
