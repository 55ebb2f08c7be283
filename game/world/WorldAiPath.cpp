// Stage 5 of a level load: the AI path file of the level counter, read into
// the 200 nodes of g_aiNodes (a line that is not a finite point is skipped).
#include "world/World.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "core/DebugLog.h"
#include "platform/FileSystem.h"
#include "world/LevelCounter.h"
#include "world/LevelText.h"
#include "world/LineReader.h"

namespace {

const char* aiPathFile(int levelCounter)
{
    switch (levelCounter) {
    case 4:
        return "levels/Level2.ai";
    case 5:
        return "levels/Level4.ai";
    default:
        return "levels/Level1.ai";
    }
}

} // namespace

void World::readAiPath()
{
    g_aiNodes = ownAiNodes = new AiNode[kMaxAiNodes];
    g_aiNodeCount = 0;

    g_debugLog << "Opening AI File for level " << g_levelCounter << std::endl;
    const char* path = aiPathFile(g_levelCounter);
    platform::FileHandle handle(platform::openFile(path, "r"));
    if (!handle) {
        g_debugLog << "ERROR>> AI path file " << path
                   << " not found: the level has no AI path nodes" << std::endl;
        return;
    }
    LineReader file;
    if (!file.readFrom(handle.get())) {
        g_debugLog << "ERROR>> AI path file " << path
                   << " can't be read: the level has no AI path nodes" << std::endl;
        return;
    }

    int n = 0;
    std::string_view line;
    bool more = readLine(line, file);
    while (more && line[0] != 'E') {
        if (n == kMaxAiNodes) {
            g_debugLog << "ERROR>> AI path file " << path << " holds more than " << kMaxAiNodes
                       << " nodes; the rest are ignored" << std::endl;
            break;
        }
        float p[3] = {0.0f, 0.0f, 0.0f};
        leveltext::scanReals(line, p, 3);
        // A point written as nan or inf, or beyond the float range, would
        // send the enemies walking towards it nowhere: skipped.
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            g_debugLog << "ERROR>> AI path file " << path << " line " << file.lineNumber()
                       << " is not a finite point and is skipped: " << line << std::endl;
            more = readLine(line, file);
            continue;
        }
        g_aiNodes[n].position = Vector3(p[0], p[1], p[2]);
        g_aiNodes[n].used = true;
        ++n;
        more = readLine(line, file);
    }
    if (!more)
        g_debugLog << "WARNING>> AI path file " << path << " has no end line" << std::endl;
    g_aiNodeCount = n;
}
