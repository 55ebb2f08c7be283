// The head-up display's state: the screen size it lays itself out for, the
// point the radar measures from and the level's enemy array, the weapon
// system it shows. A member of the game's stage.
//
// The layout, the pictures, the font and every HUD element (clock, bottom
// line with health icon, radar and ammunition, crosshair, weapon wheel, text
// and captions) will be built here with the HUD; until then the operations
// draw nothing.
#pragma once

#include "core/Vector3.h"

class Enemy;
class Model;
class Player;
class WeaponSystem;

class Hud {
public:
    Hud() : radarCentre(0.0f, 0.0f, 0.0f) {}

    // Keeps the weapon system and loads the HUD's pictures.
    void init(WeaponSystem* weaponSystem) { (void)weaponSystem; }
    void setScreenSize(float w, float h)
    {
        (void)w;
        (void)h;
    }
    void layoutRadar() {}
    void layoutHealthIcon() {}

    void drawClock() {}
    void drawCrosshair() {}
    void drawBottomLine() {}
    // Draws the wheel and sets the player's weapon from its slot.
    void drawWeaponWheel(Player* player, Model* gunSet)
    {
        (void)player;
        (void)gunSet;
    }
    // printf-style text at (x, y) in band coordinates, with the letter scale
    // and the font set.
    void print(int x, int y, int scaleX, int scaleY, int set, const char* format, ...) const
    {
        (void)x;
        (void)y;
        (void)scaleX;
        (void)scaleY;
        (void)set;
        (void)format;
    }
    void drawCaption(const char* caption) { (void)caption; }
    // Makes the wheel slot holding `weaponId` the selected one.
    void selectWeapon(int weaponId) { (void)weaponId; }
    // The dial turns to the selected slot.
    void updateWeaponDialAngle() {}

    WeaponSystem* weapons = nullptr;
    // The point the radar measures from; the renderer sets it every frame.
    Vector3 radarCentre;
    // The level's enemy array (set by the asset loading and every level change).
    Enemy* enemies = nullptr;
    // The mouse wheel's movement in the last input poll (the player controller
    // writes it every frame).
    int wheelRequest = 0;
};
