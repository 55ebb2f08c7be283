// Lifetime: for the whole run: the HUD's flash and wheel counters (the Hud object is the stage's).
// The head-up display: the screen size it lays itself out for, the
// rectangles of the bottom band's pictures, its ten pictures, the bitmap
// font's display lists, the play-time clock, the point the radar measures
// from, the level's enemy array, the shown health with its flash and the
// weapon wheel's state. A member of the game's stage, alive for the whole run.
//
// Its operations live in files of their own: layout and pictures
// (HudSetup.cpp), the fixed elements (HudElements.cpp), the weapon wheel
// (WeaponWheel.cpp), the font and text (HudFont.cpp) and captions
// (Caption.cpp). Everything draws in band coordinates: x to the right, y
// down from the band's top edge, one band the window's width by an eighth of
// its height.
#pragma once

#include "core/Timer.h"
#include "core/Vector3.h"
#include "images/Texture.h"

class Enemy;
class Model;
class Player;
class WeaponSystem;

constexpr int kAmmoIcons = 5;
constexpr int kFontGlyphs = 256;

// The HUD's process-wide values: the health icon's flash (255 after a change
// of health, fading by 40 a frame) and the wheel's step speed in degrees per
// frame and its frames since the last wheel movement.
extern int healthFlash;
extern int wheelTurnSpeed;
extern int wheelIdleFrames;

class Hud {
public:
    // The initial values; the clock starts here, so it counts from program start.
    Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Keeps the weapon system, loads the ten pictures, builds the font and
    // puts the wheel on slot 1.
    void init(WeaponSystem* weaponSystem);
    void setScreenSize(float w, float h);
    void layoutRadar();
    void layoutHealthIcon();

    // Top band: the play time as HH:MM:SS.
    void drawClock();
    // Middle band, eye space: the crosshair at the view's centre.
    void drawCrosshair();
    // Bottom band: health icon, radar, ammunition icon, weapon number.
    void drawBottomLine();
    void drawHealthIcon();
    void drawRadar();
    void drawAmmoIcon();
    // The distance of the nearest living enemy from radarCentre, searched
    // from enemy 0 (alive or not); 0 when the level has no enemies.
    float nearestEnemyDistance() const;

    // Turns the wheel, draws it while shown and sets the player's weapon from
    // its slot; runs every frame.
    void drawWeaponWheel(Player* player, Model* gunSet);
    // Makes the wheel slot holding `weaponId` the selected one.
    void selectWeapon(int weaponId);
    // The dial turns to the selected slot.
    void updateWeaponDialAngle();

    // The 256 glyph lists of the font picture.
    void buildFont();
    // printf-style text at (x, y) in band coordinates, with the letter scale
    // and the font set (0 or 1; above 1 counts as 1). Cut at 1023 characters.
    void print(int x, int y, float scaleX, float scaleY, int set, const char* format, ...) const
        __attribute__((format(printf, 7, 8)));
    // The same for a text taken as it stands (a '%' in it is shown).
    void drawText(int x, int y, float scaleX, float scaleY, int set, const char* text) const;
    // The running cut-scene shot's caption in one to three centred rows.
    void drawCaption(const char* caption);

    float turnDirection = 100.0f;
    float turnProgress = 100.0f;
    WeaponSystem* weapons = nullptr;
    unsigned fontBase = 0;
    int radarRect[4] = {0, 0, 10, 10}; // x, y, width, height
    int ammoRect[4] = {0, 0, 0, 0};
    int healthRect[4] = {0, 0, 0, 0};
    int lastHealth = 100;
    float width = 0.0f;
    float height = 0.0f;
    float wheelAngle = 0.0f;
    Timer clock;
    Texture radarTexture;
    Texture radarScreenTexture;
    Texture healthTexture;
    Texture crosshairTexture;
    Texture fontTexture;
    Texture ammoTextures[kAmmoIcons];
    // The point the radar measures from; the renderer sets it every frame.
    Vector3 radarCentre;
    // The level's enemy array (set by the asset loading and every level change).
    Enemy* enemies = nullptr;
    int shownHealth = 100;
    int wheelSlot = 1;
    // The mouse wheel's movement in the last input poll (the player controller
    // writes it every frame).
    int wheelRequest = 0;
    bool wheelVisible = false;

private:
    void loadPicture(Texture& texture, const char* path);
};
