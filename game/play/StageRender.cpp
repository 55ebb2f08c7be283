// Stage::render: one frame in three bands. The top band shows the clock, or
// in the option menu the values of the options within reach; the middle
// band the 3D view (level, particles, player, decals, enemies, gems, the
// force field, the corpse, weapon wheel, crosshair, the cut-scene director
// and the pickups); the bottom band the caption or the HUD's bottom line.
#include "play/Stage.h"

#include "actors/Player.h"
#include "core/Camera.h"
#include "core/Frustum.h"
#include "core/Settings.h"
#include "cutscene/CutsceneDirector.h"
#include "effects/ParticleSystem.h"
#include "items/PowerupManager.h"
#include "play/ControllerState.h"
#include "play/StageGraphics.h"
#include "play/StageRender.h"

namespace {

constexpr float kOptionTextReach = 300.0f;
constexpr float kEnemyReach = 3000.0f;
constexpr float kForceFieldReach = 2000.0f;
constexpr int kForceFieldKind = 13;
constexpr int kCrosshairFieldOfView = 60;

void emitForceField(ParticleSystem* particles, float x, float y, float z)
{
    if (particles)
        particles->emit(x, y, z, 1, kForceFieldKind, false);
}

} // namespace

const char* optionTextFormat(int type, float*& value)
{
    Settings& s = g_settings;
    switch (type) {
    case 9:
    case 10:
        value = &s.difficultyLevel;
        return "Difficulty Level %.1f";
    case 11:
    case 12:
        value = &s.goreLevel;
        return "Gore Level %.1f";
    case 13:
    case 14:
        value = &s.musicLevel;
        return "Music Level %.1f";
    case 15:
    case 16:
        value = &s.sfxLevel;
        return "SFX Level %.1f";
    default:
        value = nullptr;
        return nullptr;
    }
}

int Stage::render(ParticleSystem* particles, Player* player)
{
    const Settings& s = g_settings;
    const int w = s.screenWidth;
    const int h = s.screenHeight;
    const float aspect = static_cast<float>(w) / (3 * h / 4.0f);
    const float nearPlane = static_cast<float>(s.nearPlane);
    const float farPlane = static_cast<float>(s.farPlane);

    // Top band.
    stagegl::beginBand(7 * h / 8, w, h / 8);
    stagegl::push2DBand(w, h / 8);
    if (!s.cutSceneRunning && !s.inMenu)
        hud.drawClock();
    if (s.inMenu) {
        for (int i = 0; i < world.menuOptionCount; ++i) {
            const MenuOption& option = world.menuOptions[i];
            if ((option.position - player->position).length() >= kOptionTextReach)
                continue;
            float* value = nullptr;
            if (const char* format = optionTextFormat(option.type, value)) {
                stagegl::colour3ub(23, 255, 40);
                hud.print(w / 8, h / 14, w / 400, h / 300, 0, format, *value);
            }
        }
    }
    stagegl::pop2DBand();

    // Middle band: the 3D view.
    stagegl::clearColourBlack();
    stagegl::beginBand(h / 8, w, 3 * h / 4);
    stagegl::projectionIdentity();
    g_frustum.setPerspective(g_fieldOfView, aspect, nearPlane, farPlane);
    stagegl::modelViewIdentity();

    if (s.drawWorld)
        world.render(particles);
    if (s.drawParticles && particles) {
        stagegl::pushModelView();
        stagegl::modelViewIdentity();
        g_camera.look();
        particles->render();
        stagegl::popModelView();
    }

    // The point enemies are measured from: the eye in first-person view and
    // during a cut-scene (when the body is not drawn), the body otherwise.
    Vector3 reference = g_camera.getPosition();
    if (s.firstPersonMode) {
        playerModel.drawViewGun(*player);
    } else if (!s.cutSceneRunning) {
        playerModel.drawAvatar(*player, player->weapon);
        reference = player->position;
    }
    decals.render();

    for (int i = g_enemyCount - 1; i >= 0; --i) {
        Enemy& enemy = g_enemies[i];
        if ((enemy.position - reference).length() >= kEnemyReach)
            continue;
        if (Model* model = enemyModel(enemy.type))
            model->drawEnemy(enemy);
    }
    for (int i = 0; i < world.gemCount; ++i) {
        if (Model* model = gemModel(world.gems[i].colour))
            model->drawAt(world.gems[i].position, nullptr, 4.0f);
    }

    // The force field, while the puzzle is unsolved and the player near it
    // (only once a level has placed one).
    if (world.forceFieldSet && !s.crystalPuzzleSolved && particles &&
        (player->position - world.forceField.position).length() < kForceFieldReach) {
        const Vector3& f = world.forceField.position;
        for (int k = 0; k <= 10; ++k) {
            emitForceField(particles, f.x - 20.0f * k, f.y + 60.0f, f.z);
            emitForceField(particles, f.x + 20.0f * k, f.y + 60.0f, f.z);
        }
    }
    if (world.corpseCount > 0)
        corpseModel.drawCorpse(Model::kCorpseFrame, world.corpses[0].position);
    hud.drawWeaponWheel(player, &gunSetModel);
    if (s.firstPersonMode) {
        g_frustum.setPerspective(static_cast<float>(kCrosshairFieldOfView), aspect, nearPlane,
                                 farPlane);
        hud.drawCrosshair();
        g_frustum.setPerspective(g_fieldOfView, aspect, nearPlane, farPlane);
    }
    int result = g_cutsceneDirector.update();
    g_powerups.render();

    // Bottom band.
    stagegl::clearColourBlack();
    stagegl::beginBand(0, w, h / 8);
    stagegl::push2DBand(w, h / 8);
    hud.radarCentre = s.firstPersonMode ? g_camera.getPosition() : player->position;
    if (s.cutSceneRunning)
        hud.drawCaption(g_cutsceneDirector.caption);
    else if (!s.inMenu)
        hud.drawBottomLine();
    stagegl::pop2DBand();
    stagegl::endFrame();
    return result;
}
