// Lifetime: g_settings: for the whole run, read once at the start-up.
// The process-wide record of configuration and run-time switches. Its
// constructor reads "kelvaron.ini" from the current folder; every subsystem
// reads and writes the fields directly.
#pragma once

class Settings {
public:
    // How much of the settings file is read: its five numbers fit in a few
    // hundred bytes, and whatever stands beyond this is not read.
    static constexpr int kFileBytesRead = 4096;

    Settings();
    // Sets every field from the settings file at `path` (defaults when it
    // cannot be opened, and for each value that cannot be read).
    void readFile(const char* path);

    int screenWidth;
    int screenHeight;
    int colourBits;
    int depthBits;
    int nearPlane;
    int farPlane;
    bool smoothing;
    bool fullscreen;
    bool quitRequested;
    bool octreeRendering;
    bool drawParticles;
    bool drawWorld;
    bool flyMode;
    bool spareFlagA;
    bool collisionOn;
    bool spareFlagB;
    bool vertexLighting;
    bool firstPersonMode;
    bool texturing;
    bool levelChangeRequested;
    int spareInteger;
    bool fixedCameraMode;
    bool deathmatchMode;
    int currentScene;
    bool cutSceneRunning;
    bool crystalPuzzleSolved;
    bool inMenu;
    float goreLevel;
    float difficultyLevel;
    float sfxLevel;
    float musicLevel;
    bool bossKilled;
};

extern Settings g_settings;
