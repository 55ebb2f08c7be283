// make_maps: writes the demo levels' editor maps (<name>.map) and the AI path
// files they define into two folders. The results are committed under
// content/maps and content/ai; the build converts the committed maps.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "DemoLevels.h"

namespace {

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_maps MAP_FOLDER AI_FOLDER\n");
        return 2;
    }
    try {
        for (const content::DemoLevel& level : content::buildDemoLevels()) {
            const std::string mapPath = std::string(argv[1]) + "/" + level.name + ".map";
            if (!writeText(mapPath, level.map.mapText())) {
                std::fprintf(stderr, "make_maps: cannot write %s\n", mapPath.c_str());
                return 1;
            }
            if (!level.aiFile.empty()) {
                const std::string aiPath = std::string(argv[2]) + "/" + level.aiFile;
                if (!writeText(aiPath, level.map.aiPathText(content::kWaypointHeight))) {
                    std::fprintf(stderr, "make_maps: cannot write %s\n", aiPath.c_str());
                    return 1;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_maps: %s\n", e.what());
        return 1;
    }
    return 0;
}
