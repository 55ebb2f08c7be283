// World::load: the stages of a level load in order, and the reading of the
// level file itself (header, textures, entities with their properties and
// polygons).
#include "world/World.h"

#include "render/Render.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <unordered_map>

#include "core/DebugLog.h"
#include "core/ProgressWindow.h"
#include "images/LevelTexture.h"
#include "platform/FileSystem.h"
#include "world/LevelFailure.h"
#include "world/LevelText.h"
#include "world/LineReader.h"

using namespace leveltext;

namespace {

// Upper bounds of the counts a level file announces. Every counted item
// takes at least one line of its own, so a count is also bounded by what is
// left of the file.
constexpr int kMaxWads = 4096;
constexpr int kMaxTextures = 65536;
constexpr int kMaxEntities = 1000000;
constexpr int kMaxProperties = 100000;
constexpr int kMaxPolygons = 10000000;
constexpr int kMaxVertices = 100000;

// Ends the program on a file that ends before its grammar does.
[[noreturn]] void endOnEarlyEnd(const LineReader& file)
{
    endOnBrokenLevelFile(file.fileName().c_str(),
                         "the file ends too soon, after line " + std::to_string(file.lineNumber()));
}

// Ends the program on a line that breaks the grammar: the log names the
// fault and the line first.
[[noreturn]] void endOnBadLine(const LineReader& file, std::string_view fault,
                               std::string_view line)
{
    g_debugLog << "ERROR>> " << fault << line << std::endl;
    endOnBrokenLevelFile(file.fileName().c_str(), fault, line);
}

// Reads up to count reals of the line, as scanReals does; a real beyond the
// float range, or written as nan or inf, breaks the file (it would make the
// octree's root box, a position or a collision not a number). With `exact`
// the line must hold count reals and blanks, nothing else: a stray character
// or a missing or extra number would have the numbers read into the wrong
// places or left at 0.
void scanFiniteReals(const LineReader& file, std::string_view line, float* out, int count,
                     const char* what, bool exact = false)
{
    size_t stop = 0;
    const int read = scanReals(line, out, count, &stop);
    bool bad = exact && (read < count || !isAllBlank(line.substr(stop)));
    for (int k = 0; k < read; ++k)
        bad = bad || !std::isfinite(out[k]);
    if (bad)
        endOnBadLine(file, std::string("Bad ") + what + " in level file: ", line);
}

std::string_view nextItem(LineReader& file)
{
    std::string_view line;
    if (!World::readLine(line, file))
        endOnEarlyEnd(file);
    return line;
}

// A count: the integer of a keyword line (keyword true) or of a line of its own.
int readCount(LineReader& file, bool keyword, int cap, const char* what)
{
    std::string_view line = nextItem(file);
    int count = 0;
    bool read = leadingInt(keyword ? afterFirstWord(line) : line, count);
    if (!read || count < 0 || count > cap || static_cast<size_t>(count) > file.remaining() / 2 + 1)
        endOnBadLine(file, std::string("Bad ") + what + " count in level file: ", line);
    return count;
}

void storeName(char* buffer, std::string_view word, const char* what)
{
    if (copyCut(buffer, kNameSize, word))
        g_debugLog << "WARNING>> " << what << " longer than 19 characters cut to " << buffer
                   << std::endl;
}

} // namespace

bool World::readLine(std::string_view& line, LineReader& file)
{
    return file.nextItemLine(line);
}

int World::load(const char* path)
{
    // 1. Start.
    g_debugLog << "Initializing Dravek System" << std::endl;
    g_progressWindow.create("Initializing Dravek System");
    ProgressWindow::setTask("Loading World Data");
    g_debugLog << "Opening " << path << std::endl;

    loadFault.clear();
    // The previous level's data go; the values a level may leave unset
    // (levelEnd, forceField) and the first level's sound nodes stay.
    releaseLevel();

    // 2. Open.
    // The file is read as its lines are taken, so a file that is refused
    // is read no further than the line that refuses it.
    std::string why;
    platform::FileHandle handle(platform::openFile(path, "r", &why));
    if (!handle) {
        g_debugLog << "ERROR:  >> FILE NOT FOUND " << path << std::endl;
        // A path that is there but cannot be read as a file is said to be what it is.
        if (!why.empty()) {
            g_debugLog << "ERROR>> Level file " << path << " is refused: " << why << std::endl;
            loadFault = why;
        }
        return kLoadFileNotFound;
    }
    g_debugLog << path << " successfully opened." << std::endl;
    LineReader file;
    file.setName(path);
    if (!file.readFrom(handle.get())) {
        g_debugLog << "ERROR:  >> FILE NOT FOUND " << path << std::endl;
        return kLoadFileNotFound;
    }

    // 3. Header and textures; 4. entities.
    int status = readHeaderAndTextures(file);
    if (status != kLoadOk)
        return status;
    readEntities(file);
    handle.reset();

    readAiPath();       // 5
    handOverEntities(); // 6
    int pulsingLights = 0;
    takeCensus(pulsingLights);   // 7
    drawPuzzle();                // 8
    placeEnemiesStartsAndGems(); // 9
    loadSoundNodes();            // 10

    // 11. Lights.
    g_debugLog << "Found " << lightCount << " lights" << std::endl;
    g_debugLog << pulsingLights << " of them are pulsing lights" << std::endl;
    lights = new Light[lightCount];

    // 12. Triangles. A polygon of fewer than three vertices gives none.
    ProgressWindow::setTask("Create Indexed Triangles");
    int skipped = 0;
    for (int i = 0; i < entityCount; ++i) {
        for (int j = 0; j < entities[i].polygonCount; ++j)
            skipped += entities[i].polygons[j].vertexCount < 3 ? 1 : 0;
    }
    if (skipped > 0)
        g_debugLog << "WARNING>> Polygons of fewer than three vertices skipped: " << skipped
                   << std::endl;
    for (int i = 0; i < entityCount; ++i) {
        if (entities[i].polygonCount > 0)
            makeTriangles(entities[i]);
    }
    clearPulseFlags();        // 13
    placeOptionsAndCorpses(); // 14
    bakeLights();             // 15
    buildPolygonList();       // 16
    buildOctree();            // 17
    createCollisionPackets(); // 18

    // 19. Done.
    g_progressWindow.close();
    return kLoadOk;
}

int World::readHeaderAndTextures(LineReader& file)
{
    std::string_view line;
    int version = 0;
    if (!readLine(line, file) || firstWord(line) != "DRAVEK" ||
        !leadingInt(afterFirstWord(line), version) || version != 1)
        return kLoadWrongVersion;

    storeName(levelName, firstWord(afterFirstWord(nextItem(file))), "Level name");

    wadCount = readCount(file, true, kMaxWads, "WAD");
    wadNames = new char[wadCount][kNameSize];
    for (int i = 0; i < wadCount; ++i)
        storeName(wadNames[i], firstWord(afterFirstWord(nextItem(file))), "WAD name");

    int count = readCount(file, true, kMaxTextures, "texture");
    textures = new TextureRef[count];
    textureCount = count;
    // Every TEXTURE line keeps its entry, but a bitmap is read and uploaded
    // once per level: an entry naming it again shares the first entry's
    // texture. A level naming one 128 x 128 bitmap 65,536 times took 7.4 s
    // and a peak of 5.8 GB to load; it now loads in 0.1 s and 120 MB.
    std::unordered_map<std::string, unsigned> uploaded;
    for (int i = 0; i < count; ++i) {
        TextureRef& texture = textures[i];
        storeName(texture.name, firstWord(afterFirstWord(nextItem(file))), "Texture name");
        std::string bitmap = std::string("gfx/") + texture.name + ".bmp";
        if (auto known = uploaded.find(bitmap); known != uploaded.end()) {
            texture.glTexture = known->second;
            continue;
        }
        render::genTextures(1, &texture.glTexture);
        render::bindTexture(GL_TEXTURE_2D, texture.glTexture);
        if (!textureLoader(bitmap.c_str(), GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT)) {
            g_debugLog << bitmap << " not found" << std::endl;
            // A bitmap that is there was refused: say why.
            const std::string why = levelTextureRefusal(bitmap.c_str());
            if (why.empty()) {
                loadFault = "texture " + bitmap + " is missing";
            } else {
                g_debugLog << "ERROR>> Level texture " << bitmap << " is refused: " << why
                           << std::endl;
                loadFault = "texture " + bitmap + " is refused: " + why;
            }
            return kLoadMissingTexture;
        }
        uploaded.emplace(std::move(bitmap), texture.glTexture);
    }
    g_debugLog << textureCount << " Textures Loaded" << std::endl;
    return kLoadOk;
}

void World::readEntities(LineReader& file)
{
    int count = readCount(file, true, kMaxEntities, "entity");
    entities = new Entity[count];
    entityCount = count;
    for (int i = 0; i < count; ++i)
        readEntity(file, entities[i]);
}

void World::readEntity(LineReader& file, Entity& entity)
{
    storeName(entity.className, firstWord(nextItem(file)), "Entity class name");

    int properties = readCount(file, false, kMaxProperties, "property");
    entity.properties = new EntityProperty[properties];
    entity.propertyCount = properties;
    for (int k = 0; k < properties; ++k) {
        EntityProperty& property = entity.properties[k];
        std::string_view key = firstWord(nextItem(file));
        if (copyCut(property.key, kPropertySize, key))
            g_debugLog << "WARNING>> Property key longer than 49 characters cut to " << property.key
                       << std::endl;
        storeValue(property.value, kPropertySize, nextItem(file));
        if (std::string_view(property.key) == "origin") {
            std::string_view value(property.value);
            if (!value.empty() && value.back() == '\n')
                value.remove_suffix(1);
            float a[3] = {0.0f, 0.0f, 0.0f};
            scanFiniteReals(file, value, a, 3, "origin");
            entity.origin = Vector3(a[0], a[2], a[1]);
        }
    }

    int polygons = readCount(file, false, kMaxPolygons, "polygon");
    entity.polygons = new Polygon[polygons];
    entity.polygonCount = polygons;
    for (int j = 0; j < polygons; ++j) {
        ProgressWindow::setProgress((j + 1) * 100 / polygons);
        readPolygon(file, entity.polygons[j]);
    }
    if (polygons > 0)
        g_debugLog << polygons << " Polygons loaded from Entity " << entity.className << std::endl;
}

void World::readPolygon(LineReader& file, Polygon& polygon)
{
    std::string_view line = nextItem(file);
    if (!leadingInt(line, polygon.textureIndex))
        polygon.textureIndex = -1;
    if (polygon.textureIndex < 0 || polygon.textureIndex >= textureCount)
        g_debugLog << "WARNING>> Texture id " << line
                   << " is outside the texture list; drawn without a texture" << std::endl;

    scanFiniteReals(file, nextItem(file), polygon.plane, 4, "polygon plane");

    int count = readCount(file, false, kMaxVertices, "vertex");
    polygon.vertexCount = count;
    polygon.indexCount = count >= 2 ? (count - 2) * 3 : 0;
    polygon.vertices = new Vertex[count];
    for (int v = 0; v < count; ++v) {
        std::string_view vertexLine;
        if (!readLine(vertexLine, file))
            endOnEarlyEnd(file);
        if (isAllBlank(vertexLine))
            endOnBrokenLevelFile(file.fileName().c_str(), "vertex line " +
                                                              std::to_string(file.lineNumber()) +
                                                              " holds only blanks");
        float values[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        scanFiniteReals(file, vertexLine, values, 5, "vertex", true);
        polygon.vertices[v] =
            Vertex{values[0], values[1], values[2], values[3], values[4], 0.0f, 0.0f, 0.0f, 0, 0};
    }
}
