// The lines of the game's sources, for the layout checks: every .cpp and .h
// below a root, each line with its file (relative to the root) and number.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace layout {

struct SourceLine {
    std::string file;
    int line = 0;
    std::string text;
};

inline std::vector<SourceLine> sourceLines(const std::filesystem::path& root)
{
    std::vector<SourceLine> lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text))
            lines.push_back({file, ++number, text});
    }
    return lines;
}

} // namespace layout
