// Reading the five-number settings file into the settings record.
#include "core/Settings.h"
#include "core/InitOrder.h"

#include "platform/FileSystem.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sets `value` when `word` is a whole decimal integer within range.
void readInteger(const std::string& word, int& value)
{
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return;
    }
    int parsed = 0;
    auto [end, error] = std::from_chars(first, last, parsed);
    if (error == std::errc() && end == last && first != last)
        value = parsed;
}

// Up to `most` bytes from the start of the file; false when it cannot be
// opened or read.
bool readFirstBytes(const char* path, std::size_t most, std::vector<unsigned char>& out)
{
    std::FILE* file = platform::openFile(path, "rb");
    if (!file)
        return false;
    out.resize(most);
    out.resize(std::fread(out.data(), 1, most, file));
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

Settings::Settings()
{
    readFile("kelvaron.ini");
}

void Settings::readFile(const char* path)
{
    // Resolution index, colour flag, smoothing flag, depth flag, full-screen flag.
    int values[5] = {2, 1, 1, 0, 1};
    std::vector<unsigned char> bytes;
    if (readFirstBytes(path, kFileBytesRead, bytes)) {
        // Numbers separated by white space, line breaks allowed; a word that
        // is not a whole decimal number keeps that value's default.
        // Editors on some systems begin the file with a UTF-8 byte-order
        // mark; it is not part of the first number.
        std::size_t start = 0;
        if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
            start = 3;
        std::istringstream in(
            std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end()));
        std::string word;
        for (int& v : values) {
            if (!(in >> word))
                break; // fewer than five: the rest keep their defaults
            readInteger(word, v);
        }
    }

    switch (values[0]) {
    case 0:
        screenWidth = 320;
        screenHeight = 240;
        break;
    case 1:
        screenWidth = 640;
        screenHeight = 480;
        break;
    case 3:
        screenWidth = 1024;
        screenHeight = 768;
        break;
    default:
        screenWidth = 800;
        screenHeight = 600;
        break;
    }
    colourBits = values[1] != 0 ? 32 : 16;
    smoothing = values[2] != 0;
    depthBits = values[3] != 0 ? 32 : 16;
    fullscreen = values[4] != 0;

    nearPlane = 1;
    farPlane = 10000;
    quitRequested = false;
    octreeRendering = true;
    drawParticles = true;
    drawWorld = true;
    flyMode = false;
    spareFlagA = false;
    collisionOn = true;
    spareFlagB = true;
    vertexLighting = true;
    firstPersonMode = false;
    texturing = true;
    levelChangeRequested = false;
    spareInteger = 0;
    fixedCameraMode = false;
    deathmatchMode = false;
    currentScene = 0;
    cutSceneRunning = false;
    crystalPuzzleSolved = false;
    inMenu = false;
    goreLevel = 1.0f;
    difficultyLevel = 1.0f;
    sfxLevel = 1.0f;
    musicLevel = 1.0f;
    bossKilled = false;
}

// Read from "kelvaron.ini" at its place in the construction order, before the
// game object exists.
Settings g_settings KV_INIT_ORDER(SETTINGS);
