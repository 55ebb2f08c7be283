// Line reading over a file held whole in memory.
#include "world/LineReader.h"

#include <cstring>

bool LineReader::readFrom(std::FILE* file)
{
    text.clear();
    pos = 0;
    lines = 0;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    return !std::ferror(file);
}

void LineReader::assign(std::string_view t)
{
    text.assign(t.data(), t.size());
    pos = 0;
    lines = 0;
}

bool LineReader::nextLine(std::string_view& line)
{
    if (pos >= text.size())
        return false;
    ++lines;
    const char* start = text.data() + pos;
    size_t left = text.size() - pos;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', left));
    size_t length;
    if (lf) {
        length = static_cast<size_t>(lf - start);
        pos += length + 1;
        if (length > 0 && start[length - 1] == '\r')
            --length;
    } else {
        length = left;
        pos = text.size();
    }
    line = std::string_view(start, length);
    return true;
}

bool LineReader::nextItemLine(std::string_view& line)
{
    while (nextLine(line)) {
        if (!line.empty() && line[0] != '/')
            return true;
    }
    return false;
}
