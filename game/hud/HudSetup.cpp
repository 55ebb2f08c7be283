// The HUD's set-up: its initial values and process-wide values, the layout
// of the bottom band's pictures for the window size, and init, which loads
// the ten pictures, builds the font and puts the wheel on its first slot.
#include "hud/Hud.h"

#include "hud/HudDraw.h"
#include "images/PictureUpload.h"
#include "render/Render.h"

int healthFlash = 0;
int wheelTurnSpeed = 1;
int wheelIdleFrames = 0;

Hud::Hud() : radarCentre(0.0f, 0.0f, 0.0f) {}

void Hud::setScreenSize(float w, float h)
{
    width = w;
    height = h;
}

void Hud::layoutRadar()
{
    // The size first: x and y follow from it.
    radarRect[2] = hud::wholeNumber(width / 10.0f);
    radarRect[3] = hud::wholeNumber(height / 8.0f);
    radarRect[0] = hud::wholeNumber(width / 2.0f - static_cast<float>(radarRect[2] / 2));
    radarRect[1] = radarRect[3] / 6;
}

void Hud::layoutHealthIcon()
{
    healthRect[0] = hud::wholeNumber(width / (width - 100.0f));
    healthRect[1] = hud::wholeNumber(height / (height - 100.0f));
    healthRect[2] = hud::wholeNumber(width / 10.0f);
    healthRect[3] = hud::wholeNumber(height / 8.0f);
}

void Hud::loadPicture(Texture& texture, const char* path)
{
    texture.load(path);
    uploadTexture(texture);
    // A picture that did not load still gets a name of its own, which then
    // draws as an empty texture.
    if (texture.glName == 0)
        render::genTextures(1, &texture.glName);
}

void Hud::init(WeaponSystem* weaponSystem)
{
    weapons = weaponSystem;
    loadPicture(radarTexture, "gfx/radar/radar.bmp");
    loadPicture(radarScreenTexture, "gfx/radar/radar(screen).bmp");
    loadPicture(healthTexture, "gfx/Hud/health.bmp");
    loadPicture(crosshairTexture, "gfx/Hud/crosshair.bmp");
    loadPicture(fontTexture, "gfx/Hud/Zone4.bmp");
    const char* ammo[kAmmoIcons] = {"gfx/Hud/9mmAmmo.bmp", "gfx/Hud/MachineGunAmmo.bmp",
                                    "gfx/Hud/ASRAmmo.bmp", "gfx/Hud/EnergyCube.bmp",
                                    "gfx/Hud/FlameSleeveAmmo.bmp"};
    for (int i = 0; i < kAmmoIcons; ++i)
        loadPicture(ammoTextures[i], ammo[i]);
    buildFont();
    wheelAngle = 0.0f;
    wheelSlot = 1;
    turnProgress = 0.0f;
    updateWeaponDialAngle();
}
