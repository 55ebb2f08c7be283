// Game::frame: one pass of the game in its fixed order (idle quip, death
// check, level exit, boss countdown, listener and voices, input, controller,
// particles, rendering, projectiles, first-person hand-over, option
// triggers, enemy AI, the frame wait, a requested level change), and the
// level-exit test and option effects it uses.
#include "play/GameFrame.h"
#include "play/Game.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundSystem.h"
#include "core/Camera.h"
#include "core/FrameWait.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "play/EnemyVoices.h"
#include "play/GameSounds.h"
#include "play/RunObjects.h"
#include "world/LevelCounter.h"

GameFrameState g_frameState;
int g_idleFrames = 0;

namespace {

// The wait after the end boss dies, in milliseconds of the system tick
// (compared by difference, so the 64-bit tick never loses precision or wraps).
constexpr uint64_t kBossCountdownMs = 5000;
// Frames without moving before an idle quip.
constexpr int kIdleQuipFrames = 400;
// Beyond this the enemies are neither updated nor drawn.
constexpr float kEnemyReach = 3000.0f;
constexpr int kPortalLevel = 5;

// Truncated toward zero, without overflowing for any float.
bool movedLessThanOneUnit(float d)
{
    return std::fabs(d) < 1.0f;
}

} // namespace

void applyOptionEffect(int type)
{
    Settings& s = g_settings;
    switch (type) {
    case 9:
        s.difficultyLevel = std::max(s.difficultyLevel - 0.5f, 0.0f);
        break;
    case 10:
        s.difficultyLevel = std::min(s.difficultyLevel + 0.5f, 10.0f);
        break;
    case 11:
        s.goreLevel = std::min(s.goreLevel + 0.5f, 10.0f);
        break;
    case 12:
        s.goreLevel = std::max(s.goreLevel - 0.5f, 0.0f);
        break;
    case 13:
        s.musicLevel += 0.1f;
        break;
    case 14:
        s.musicLevel -= 0.1f;
        break;
    case 15:
        s.sfxLevel += 0.1f;
        break;
    case 16:
        s.sfxLevel -= 0.1f;
        break;
    default:
        break;
    }
}

void Game::checkLevelExit()
{
    // No level has said where it ends yet: nothing to reach.
    if (!stage.world.levelEndSet)
        return;
    // The distance truncated to a whole number is below 150 exactly when the
    // distance itself is.
    if ((player.position - stage.world.levelEnd).length() < 150.0f)
        g_settings.levelChangeRequested = true;
}

void Game::frame()
{
    GameFrameState& st = g_frameState;
    if (!st.started) {
        st.started = true;
        st.lastPlayerPosition = player.position;
        st.firstFrameSeconds = g_frameTimer.elapsedSeconds();
    }

    // 1. Idle rule.
    Vector3 moved = st.lastPlayerPosition - player.position;
    if (movedLessThanOneUnit(moved.x) && movedLessThanOneUnit(moved.y) &&
        movedLessThanOneUnit(moved.z))
        ++g_idleFrames;
    else
        g_idleFrames = 0;
    if (g_idleFrames > kIdleQuipFrames && g_levelCounter <= kPortalLevel) {
        playIdleQuip();
        g_idleFrames = 0;
    }
    st.lastPlayerPosition = player.position;

    // 2. Death check; 3. level exit.
    if (player.health <= 0.0f && !player.dead)
        killPlayer();
    checkLevelExit();

    // 4. Boss countdown: each kill gets a countdown of its own.
    if (g_settings.bossKilled) {
        uint64_t now = platform::tickMs();
        if (!st.countdownRunning) {
            st.countdownRunning = true;
            st.countdownStart = now;
        }
        if (now - st.countdownStart > kBossCountdownMs) {
            g_settings.levelChangeRequested = true;
            g_settings.bossKilled = false;
            st.countdownRunning = false;
        }
    } else {
        st.countdownRunning = false;
    }

    // 5. Particle clock; 6. frame start.
    float seconds = static_cast<float>(g_frameTimer.elapsedSeconds() - st.firstFrameSeconds);
    uint64_t frameStart = platform::tickMs();

    // 7. to 9. Listener, voices, commit.
    Vector3 eye = g_camera.getPosition();
    Vector3 view = g_camera.getView();
    g_soundSystem.setListenerPosition(eye.x, eye.y, eye.z);
    g_soundSystem.setListenerOrientation(view.x, view.y, view.z, 0.0f, 1.0f, 0.0f);
    if (g_levelCounter != kPortalLevel) {
        for (int i = std::min(g_enemyCount, g_enemyVoiceCount) - 1; i >= 0; --i)
            g_enemyVoices[i].setPosition(g_enemies[i].position.x, g_enemies[i].position.y,
                                         g_enemies[i].position.z);
    }
    g_soundSystem.commit();

    // 10. to 12. Input, controller, particles.
    input.poll();
    handleInput();
    if (particles)
        particles->update(seconds);

    // 13. Rendering. Once Escape has released the OpenGL context a last
    // frame may still run: it draws and swaps nothing.
    if (platform::hasCurrentContext()) {
        if (stage.render(particles, &player) == -1)
            resetChaseCamera();
    }

    // 14. Projectiles.
    weapons.updateProjectiles();

    // 15. First-person hand-over.
    if (g_settings.firstPersonMode) {
        player.position = g_camera.getPosition();
        player.facing = g_camera.getView();
    }

    // 16. Option triggers.
    const World& world = stage.world;
    for (int i = 0; i < world.menuOptionCount; ++i) {
        const MenuOption& option = world.menuOptions[i];
        if ((option.position - player.position).length() < option.radius)
            applyOptionEffect(option.type);
    }

    // 17. Enemy AI.
    for (int i = 0; i < g_enemyCount; ++i) {
        if ((g_enemies[i].position - player.position).length() < kEnemyReach)
            g_enemies[i].update(&player, &stage.world, i);
    }

    // 18. The frame wait; 19. a requested level change.
    waitForFrameEnd(frameStart);
    if (g_settings.levelChangeRequested)
        changeLevel();
}
