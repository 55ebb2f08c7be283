// The game's folders are layered: each may include only itself and the
// folders below it, the folders game/CMakeLists.txt links it with (the table
// is read from its kv_folder lines, so it is written once). This test reads
// every #include "..." under game/ and names each file and line that points
// up (or sideways) the table.
#include "GameSources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders and the folders each links directly, as the kv_folder(NAME
// DEPS...) lines of game/CMakeLists.txt give them (imported targets such as
// PkgConfig::SDL2 are not game folders and are left out).
std::map<std::string, std::set<std::string>> linkedFolders(const fs::path& cmakeLists)
{
    std::map<std::string, std::set<std::string>> direct;
    std::ifstream in(cmakeLists);
    std::string text;
    const std::string call = "kv_folder(";
    while (std::getline(in, text)) {
        if (text.compare(0, call.size(), call) != 0)
            continue;
        std::istringstream words(text.substr(call.size(), text.find(')') - call.size()));
        std::string folder, dep;
        words >> folder;
        std::set<std::string>& deps = direct[folder];
        while (words >> dep) {
            if (dep.find("::") == std::string::npos)
                deps.insert(dep);
        }
    }
    return direct;
}

// What each folder may include besides itself: every folder it links,
// directly or through the folders it links.
const std::map<std::string, std::set<std::string>>& allowedIncludes()
{
    static const std::map<std::string, std::set<std::string>> table = [] {
        const auto direct = linkedFolders(fs::path(KELVARON_GAME_SOURCES) / "CMakeLists.txt");
        std::map<std::string, std::set<std::string>> t;
        for (const auto& [folder, deps] : direct) {
            std::set<std::string>& all = t[folder];
            std::vector<std::string> open(deps.begin(), deps.end());
            while (!open.empty()) {
                const std::string next = open.back();
                open.pop_back();
                if (!all.insert(next).second)
                    continue;
                auto row = direct.find(next);
                if (row != direct.end())
                    open.insert(open.end(), row->second.begin(), row->second.end());
            }
        }
        return t;
    }();
    return table;
}

struct Include {
    std::string file;
    int line = 0;
    std::string target;
};

// Every quoted include of the sources below `root`, with its file and line.
std::vector<Include> quotedIncludes(const fs::path& root)
{
    std::vector<Include> found;
    for (const layout::SourceLine& l : layout::sourceLines(root)) {
        std::istringstream words(l.text);
        std::string hash, quoted;
        words >> hash;
        if (hash == "#include") {
            words >> quoted;
        } else if (hash == "#") {
            std::string directive;
            words >> directive >> quoted;
            if (directive != "include")
                continue;
        } else {
            continue;
        }
        if (quoted.size() < 2 || quoted.front() != '"')
            continue;
        found.push_back({l.file, l.line, quoted.substr(1, quoted.find('"', 1) - 1)});
    }
    return found;
}

// The folder an include path or a source path starts with.
std::string topFolder(const std::string& path)
{
    auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The breaches of the table among `includes`, one line each.
std::vector<std::string> upwardIncludes(const std::vector<Include>& includes)
{
    std::vector<std::string> breaches;
    const auto& table = allowedIncludes();
    for (const auto& inc : includes) {
        std::string from = topFolder(inc.file);
        std::string to = topFolder(inc.target);
        if (to.empty() || to == from)
            continue; // a file beside the includer, or a system-style path
        auto row = table.find(from);
        if (row == table.end()) {
            breaches.push_back(inc.file + ": folder '" + from + "' is not in the layer table");
            continue;
        }
        if (table.find(to) == table.end())
            continue; // not a game folder (a generated or third-party header)
        if (!row->second.count(to)) {
            breaches.push_back(inc.file + ":" + std::to_string(inc.line) + ": " + from +
                               " may not include \"" + inc.target + "\"");
        }
    }
    return breaches;
}

TEST(IncludeLayering, NoGameSourceIncludesAFolderAboveIt)
{
    auto includes = quotedIncludes(KELVARON_GAME_SOURCES);
    ASSERT_GT(includes.size(), 100u) << "the game's sources were not found";
    auto breaches = upwardIncludes(includes);
    std::string report;
    for (const auto& b : breaches)
        report += b + "\n";
    EXPECT_TRUE(breaches.empty()) << report;
}

TEST(IncludeLayering, TheTableIsReadFromTheLibraryLines)
{
    const auto& table = allowedIncludes();
    ASSERT_EQ(table.size(), 14u) << "game/CMakeLists.txt's kv_folder lines were not all read";
    EXPECT_TRUE(table.at("platform").empty());
    EXPECT_EQ(table.at("core"), (std::set<std::string>{"render", "platform"}));
    EXPECT_EQ(table.at("actors"),
              (std::set<std::string>{"models", "audio", "images", "core", "render", "platform"}));
    EXPECT_EQ(table.at("app").size(), 13u);
    EXPECT_FALSE(table.at("hud").count("cutscene"));
    EXPECT_FALSE(table.at("cutscene").count("hud"));
}

TEST(IncludeLayering, TheCheckNamesFileAndLineOfAnUpwardInclude)
{
    std::vector<Include> sample = {
        {"world/World.cpp", 12, "play/Game.h"},     // up
        {"audio/Sound.cpp", 3, "images/Texture.h"}, // sideways
        {"play/Game.cpp", 5, "world/World.h"},      // down
        {"core/Camera.cpp", 2, "core/Camera.h"},    // same folder
        {"models/Model.cpp", 7, "ModelHelpers.h"},  // beside the file
        {"platform/doubles/InputScripted.cpp", 4, "platform/InputBackend.h"},
    };
    auto breaches = upwardIncludes(sample);
    ASSERT_EQ(breaches.size(), 2u);
    EXPECT_EQ(breaches[0], "world/World.cpp:12: world may not include \"play/Game.h\"");
    EXPECT_EQ(breaches[1], "audio/Sound.cpp:3: audio may not include \"images/Texture.h\"");
}

} // namespace
