// The hooks through which the lower folders reach the game (g_worldHooks of
// world/WorldHooks.h, g_effectsHooks of effects/EffectsHooks.h, g_weaponHooks
// of items/WeaponHooks.h) are written by one file only, play/GameHooks.cpp. This test reads every source under game/ and
// names each line elsewhere that assigns a hook or one of its members (the
// definitions of the hook objects themselves are not writes).
#include "GameSources.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

const char* const kInstaller = "play/GameHooks.cpp";

using layout::SourceLine;

// "file:line: text" for each write of a hook outside the installer.
std::vector<std::string> hookWritesOutsideTheInstaller(const std::vector<SourceLine>& lines)
{
    static const std::regex write(
        R"((^|[^\w.>])g_(worldHooks|weaponHooks|effectsHooks)\s*(\.\s*\w+\s*)?=[^=])");
    static const std::regex definition(R"(^\s*\w+\s+g_(worldHooks|weaponHooks|effectsHooks)\b)");
    std::vector<std::string> found;
    for (const SourceLine& l : lines) {
        if (l.file == kInstaller)
            continue;
        const std::string code = l.text.substr(0, l.text.find("//"));
        if (std::regex_search(code, write) && !std::regex_search(code, definition))
            found.push_back(l.file + ":" + std::to_string(l.line) + ": " + l.text);
    }
    return found;
}

TEST(HookInstaller, OnlyTheInstallerWritesAHook)
{
    const auto lines = layout::sourceLines(KELVARON_GAME_SOURCES);
    ASSERT_GT(lines.size(), 1000u) << "the game's sources were not found";
    std::string report;
    for (const auto& w : hookWritesOutsideTheInstaller(lines))
        report += w + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

TEST(HookInstaller, TheCheckNamesEveryKindOfWriteAndNothingElse)
{
    const std::vector<SourceLine> sample = {
        {"play/MoveRules.cpp", 3, "    g_worldHooks.moveRules = &s_rules;"},
        {"play/GameInit.cpp", 9, "g_effectsHooks.killQuip = &s_quip;"},
        {"world/World.cpp", 4, "    g_worldHooks = WorldHooks{};"},
        {"items/Shot.cpp", 2, "  if (g_weaponHooks.explosion == nullptr)"},       // a read
        {"world/WorldHooks.cpp", 1, "WorldHooks g_worldHooks;"},                  // the object
        {"items/WeaponHooks.cpp", 1, "WeaponHooks g_weaponHooks = {};"},          // its definition
        {"effects/Flame.cpp", 5, "    // g_effectsHooks.killQuip = nothing"},     // a comment
        {"play/GameHooks.cpp", 7, "    g_weaponHooks.explosion = &g_explosion;"}, // the installer
    };
    const auto found = hookWritesOutsideTheInstaller(sample);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], "play/MoveRules.cpp:3:     g_worldHooks.moveRules = &s_rules;");
    EXPECT_EQ(found[1], "play/GameInit.cpp:9: g_effectsHooks.killQuip = &s_quip;");
    EXPECT_EQ(found[2], "world/World.cpp:4:     g_worldHooks = WorldHooks{};");
}

} // namespace
