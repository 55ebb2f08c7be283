// The camera script's frame: scene triggers, the idle frame that finishes a
// scene, and the playing shot (camera placed and aimed, optional glide, the
// script entities drawn, caption, the shot's sound once, the listener).
#include "cutscene/CutsceneDirector.h"

#include "audio/Sound3D.h"
#include "audio/SoundSystem.h"
#include "core/Camera.h"
#include "core/CameraTarget.h"
#include "core/DebugLog.h"
#include "core/Settings.h"
#include "models/Model.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// The glide has gone past its target by more than this: it has arrived.
constexpr float kGlideOvershoot = 8000.0f;

bool isFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// v divided by its length; false (v unchanged) for a zero or non-finite length.
bool normalised(Vector3& v)
{
    const float length = v.length();
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    v = v * (1.0f / length);
    return true;
}

// Degrees from 0 to 180 between +x and the direction from `from` to `to`
// (the sign of z is not used); 0 when the two points coincide.
float yawTowards(const Vector3& from, const Vector3& to)
{
    Vector3 aim = to - from;
    if (!normalised(aim))
        return 0.0f;
    return static_cast<float>(std::acos(std::clamp(aim.x, -1.0f, 1.0f)) * 180.0f / 3.141592f);
}

// Puts the camera at `eye` aimed at `target`. Looking at its own position
// keeps the previous view and up; a vertical view keeps the previous up.
void placeCamera(const Vector3& eye, const Vector3& target)
{
    if (!isFinite(eye))
        return;
    g_camera.setPosition(eye.x, eye.y, eye.z);
    Vector3 view = target - eye;
    if (!normalised(view))
        return;
    g_camera.setView(view.x, view.y, view.z);
    Vector3 side = Vector3(0.0f, 1.0f, 0.0f).cross(view);
    if (!normalised(side))
        return;
    Vector3 up = view.cross(side);
    if (normalised(up))
        g_camera.setUp(up.x, up.y, up.z);
}

} // namespace

int CutsceneDirector::update()
{
    int result = 0;
    releaseEndedSounds();

    // 1. Triggers. A trigger naming a scene that cannot play never fires.
    // The trigger that fires is marked as well as its scene's own, so that
    // each trigger starts its scene at most once. A scene's first shot counts
    // its time from the frame the scene starts in, not from the level load.
    if (g_cameraTarget) {
        const Vector3 player = g_cameraTarget->position;
        for (int i = 0; i < triggerCount; ++i) {
            SceneTrigger& t = triggers[i];
            if (!isPlayableScene(t.sceneNumber))
                continue;
            if (player.distanceTo(t.position) < t.radius && !t.triggered) {
                const bool alreadyPlaying =
                    g_settings.cutSceneRunning && g_settings.currentScene == t.sceneNumber;
                g_settings.currentScene = t.sceneNumber;
                g_settings.cutSceneRunning = true;
                triggers[g_settings.currentScene - 1].triggered = true;
                t.triggered = true;
                if (!alreadyPlaying)
                    shotTimer.reset();
            }
        }
    }

    // 2. Idle test.
    const int scene = g_settings.currentScene;
    const bool playable = isPlayableScene(scene);
    const bool idle = !scriptPresent || !g_settings.cutSceneRunning || !playable ||
                      triggers[scene - 1].finished ||
                      shotIndex >= sceneStart[scene] - sceneStart[scene - 1];
    if (idle) {
        if (scriptPresent) {
            shotTimer.reset();
            g_settings.cutSceneRunning = false;
            shotIndex = 0;
            if (playable) {
                SceneTrigger& t = triggers[scene - 1];
                if (t.triggered)
                    t.finished = true;
                if (t.levelLoad == 1 && t.finished)
                    g_settings.levelChangeRequested = true;
            }
        }
        return 0;
    }

    // 3. A shot plays.
    CameraShot& s = shots[sceneStart[scene - 1] + shotIndex];
    g_settings.firstPersonMode = false;

    // 4. Look-at point.
    const Vector3 lookPoint = findLabelPosition(s.lookAt);
    const bool lookFound = !lookPoint.isZero();
    if (!lookFound) {
        g_settings.cutSceneRunning = false;
        g_debugLog << "**ERROR** invalid look at label for " << s.label << std::flush;
    }

    // 5. Glide check (repeated every frame of the shot).
    bool glideRuns = false;
    Vector3 glideTarget(0.0f, 0.0f, 0.0f);
    if (!isNoneText(s.interpTo)) {
        glideTarget = findLabelPosition(s.interpTo);
        if (glideTarget.isZero())
            g_debugLog << "**ERROR** invalid interplation label" << std::endl;
        if (s.rate == 0.0f)
            g_debugLog << "**ERROR** invalid interplation rate" << std::endl;
        glideRuns = !glideTarget.isZero() && s.rate != 0.0f;
    }

    // 6. Look-at progress: advances the looked-at record's own glide; the
    // camera keeps aiming at the look-at point itself.
    const Vector3 lookTarget = findInterpTarget(s.lookAt);
    if (!lookTarget.isZero()) {
        const float r = rateOf(s.lookAt);
        float t = progressOf(s.lookAt);
        if (r != 0.0f || t != 0.0f) {
            const Vector3 f = interpolate(lookPoint, lookTarget, r, &t);
            if (f.distanceTo(lookTarget) > r)
                setProgressOf(s.lookAt, t);
        }
    }

    // 7. Glide. One that interpolate refuses (a start at the origin) is no
    // glide: the timer ends the shot. A point that is not a number has arrived.
    bool shotEnds = false;
    Vector3 gliding(0.0f, 0.0f, 0.0f);
    if (glideRuns) {
        gliding = interpolate(s.position, glideTarget, s.rate, &s.progress);
        if (gliding.isZero()) {
            glideRuns = false;
        } else {
            const float d = gliding.distanceTo(glideTarget);
            if (d <= 2.0f * s.rate || !(d <= kGlideOvershoot))
                shotEnds = true;
        }
    }

    // 8. Script entities, drawn from the camera as the frame began.
    for (int i = 0; i < scriptEntityCount; ++i) {
        ScriptEntity& e = scriptEntities[i];
        const float yaw = yawTowards(e.position, findLabelPosition(e.lookAt));
        if (e.model)
            e.model->drawAnimatedAt(e.position, yaw, 1.0f, e.startFrame, e.endFrame, e.frame,
                                    e.nextFrame, e.frameBlend, e.rate);
    }

    // 9. Camera placement, seen from the next frame on.
    if (lookFound)
        placeCamera(glideRuns ? gliding : s.position, lookPoint);

    // 10. Shot time.
    if (!glideRuns && shotTimer.elapsedSeconds() > s.timer) {
        if (s.number < shots[shotCount - 1].number) {
            shotEnds = true;
        } else {
            g_settings.cutSceneRunning = false;
            result = -1;
        }
    }

    // 11. Caption.
    caption = s.caption;
    if (soundSystem)
        soundSystem->commit();

    // 12. The shot's sound, once per level load.
    if (s.soundLoaded && !s.soundPlayed) {
        g_debugLog << "WE SHOULD BE PLAYING" << std::endl;
        s.sound->play(false);
        s.soundPlayed = true;
    }

    // 13. End of shot.
    if (shotEnds) {
        s.progress = 0.0f;
        shotIndex += 1;
        shotTimer.reset();
    }

    // 14. Listener at the camera.
    if (soundSystem) {
        const Vector3 eye = g_camera.getPosition();
        const Vector3 view = g_camera.getView();
        const Vector3 up = g_camera.getUp();
        soundSystem->setListenerPosition(eye.x, eye.y, eye.z);
        soundSystem->setListenerOrientation(view.x, view.y, view.z, up.x, up.y, up.z);
        soundSystem->commit();
    }
    return result;
}
