// Deferred 3D settings and the distance model of the sound device.
#include "platform/SoundScene.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Rejects a NaN or infinite value in any component, so a setter given such a vector returns false
// and leaves the pending value as it was.
bool finite(const SoundVector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Zero is accepted; negative, NaN and infinite distances are not.
bool isValidDistance(float d)
{
    return std::isfinite(d) && d >= 0.0f;
}

// Rolloff and Doppler factors must lie in 0..10 inclusive; the distance factor has its own check
// in its setter.
bool isValidFactor(float f)
{
    return std::isfinite(f) && f >= 0.0f && f <= 10.0f;
}

} // namespace

// ---- 3D buffers -------------------------------------------------------------

Scene3DEntry::Scene3DEntry(std::shared_ptr<SoundScene> scene) : ownerScene(std::move(scene))
{
    // Registration is what lets `SoundScene::commit` reach this entry; the shared pointer keeps
    // the scene alive for as long as any entry holds it.
    ownerScene->add(this);
}

Scene3DEntry::~Scene3DEntry()
{
    // Unregistering here means a later commit never calls `onCommitted` on a destroyed entry.
    ownerScene->remove(this);
}

bool Scene3DEntry::setPosition(const SoundVector& p)
{
    if (!finite(p))
        return false;
    // Only `pending` changes; the source hears it after the next commit copies it to `applied`.
    pending.position = p;
    return true;
}

bool Scene3DEntry::getPosition(SoundVector& out)
{
    // Getters read `pending`, so a value reads back right after it is set, even before any commit.
    out = pending.position;
    return true;
}

bool Scene3DEntry::setVelocity(const SoundVector& v)
{
    if (!finite(v))
        return false;
    pending.velocity = v;
    return true;
}

bool Scene3DEntry::getVelocity(SoundVector& out)
{
    out = pending.velocity;
    return true;
}

bool Scene3DEntry::setMinDistance(float d)
{
    if (!isValidDistance(d))
        return false;
    pending.minDistance = d;
    return true;
}

bool Scene3DEntry::getMinDistance(float& out)
{
    out = pending.minDistance;
    return true;
}

bool Scene3DEntry::setMaxDistance(float d)
{
    if (!isValidDistance(d))
        return false;
    pending.maxDistance = d;
    return true;
}

bool Scene3DEntry::getMaxDistance(float& out)
{
    out = pending.maxDistance;
    return true;
}

bool Scene3DEntry::setMode(uint32_t mode)
{
    // Accepts every value from 0 up to `kSoundMode3DDisable`.
    if (mode > kSoundMode3DDisable)
        return false;
    pending.mode = mode;
    return true;
}

bool Scene3DEntry::getMode(uint32_t& out)
{
    out = pending.mode;
    return true;
}

bool Scene3DEntry::setConeOrientation(const SoundVector& v)
{
    if (!finite(v))
        return false;
    pending.coneOrientation = v;
    return true;
}

bool Scene3DEntry::getConeOrientation(SoundVector& out)
{
    out = pending.coneOrientation;
    return true;
}

bool Scene3DEntry::setConeAngles(uint32_t inside, uint32_t outside)
{
    // Each angle is checked on its own against 360 degrees; a failed check changes neither.
    if (inside > 360 || outside > 360)
        return false;
    pending.coneInsideAngle = inside;
    pending.coneOutsideAngle = outside;
    return true;
}

bool Scene3DEntry::getConeAngles(uint32_t& inside, uint32_t& outside)
{
    inside = pending.coneInsideAngle;
    outside = pending.coneOutsideAngle;
    return true;
}

bool Scene3DEntry::setConeOutsideVolume(int32_t volume)
{
    if (!isValidVolume(volume))
        return false;
    pending.coneOutsideVolume = volume;
    return true;
}

bool Scene3DEntry::getConeOutsideVolume(int32_t& out)
{
    out = pending.coneOutsideVolume;
    return true;
}

// ---- scene ------------------------------------------------------------------

void SoundScene::add(Scene3DEntry* entry)
{
    liveEntries.push_back(entry);
}

void SoundScene::remove(Scene3DEntry* entry)
{
    // Erase-remove drops every copy of the pointer, so a doubly added entry still goes entirely.
    liveEntries.erase(std::remove(liveEntries.begin(), liveEntries.end(), entry),
                      liveEntries.end());
}

void SoundScene::commit()
{
    // The listener is applied before any entry, because an entry's hook (`AlSoundBuffer::apply3D`)
    // reads `appliedListener` for the rolloff and the muting distance.
    appliedListener = pendingListener;
    for (Scene3DEntry* entry : liveEntries) {
        // Each entry's values are copied just before its own hook runs.
        entry->applied = entry->pending;
        entry->onCommitted();
    }
}

// ---- listener ---------------------------------------------------------------

bool SceneListener::setPosition(const SoundVector& p)
{
    if (!finite(p))
        return false;
    ownerScene->pendingListener.position = p;
    return true;
}

bool SceneListener::getPosition(SoundVector& out)
{
    out = ownerScene->pendingListener.position;
    return true;
}

bool SceneListener::setOrientation(const SoundVector& front, const SoundVector& top)
{
    if (!finite(front) || !finite(top))
        return false;
    ownerScene->pendingListener.front = front;
    ownerScene->pendingListener.top = top;
    return true;
}

bool SceneListener::getOrientation(SoundVector& front, SoundVector& top)
{
    front = ownerScene->pendingListener.front;
    top = ownerScene->pendingListener.top;
    return true;
}

bool SceneListener::setVelocity(const SoundVector& v)
{
    if (!finite(v))
        return false;
    ownerScene->pendingListener.velocity = v;
    return true;
}

bool SceneListener::getVelocity(SoundVector& out)
{
    out = ownerScene->pendingListener.velocity;
    return true;
}

bool SceneListener::setRolloffFactor(float f)
{
    if (!isValidFactor(f))
        return false;
    ownerScene->pendingListener.rolloffFactor = f;
    return true;
}

bool SceneListener::getRolloffFactor(float& out)
{
    out = ownerScene->pendingListener.rolloffFactor;
    return true;
}

bool SceneListener::setDopplerFactor(float f)
{
    if (!isValidFactor(f))
        return false;
    ownerScene->pendingListener.dopplerFactor = f;
    return true;
}

bool SceneListener::getDopplerFactor(float& out)
{
    out = ownerScene->pendingListener.dopplerFactor;
    return true;
}

bool SceneListener::setDistanceFactor(float f)
{
    // Must be strictly positive: the OpenAL listener divides the speed of sound by it.
    if (!std::isfinite(f) || f <= 0.0f)
        return false;
    ownerScene->pendingListener.distanceFactor = f;
    return true;
}

bool SceneListener::getDistanceFactor(float& out)
{
    out = ownerScene->pendingListener.distanceFactor;
    return true;
}

bool SceneListener::commit()
{
    // The scene is applied first so that the listener's hook passes on the committed values, not
    // the old ones.
    ownerScene->commit();
    return onCommitted();
}

// ---- model ------------------------------------------------------------------

float listenerDistance(const ListenerState& listener, const Buffer3DState& buffer)
{
    // Disabled 3D processing measures no distance; the sound plays at the listener.
    if (buffer.mode == kSoundMode3DDisable)
        return 0.0f;
    SoundVector d = buffer.position;
    // A head-relative position already counts from the listener. For a normal buffer at (13, 4, 0)
    // and a listener at (10, 0, 0), d is (3, 4, 0) and the distance is 5.
    if (buffer.mode != kSoundMode3DHeadRelative) {
        d.x -= listener.position.x;
        d.y -= listener.position.y;
        d.z -= listener.position.z;
    }
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float distanceGain(const ListenerState& listener, const Buffer3DState& buffer)
{
    if (buffer.mode == kSoundMode3DDisable)
        return 1.0f;
    const float distance = listenerDistance(listener, buffer);
    // The cut is strict: a buffer exactly at its maximum distance is still attenuated, not
    // silenced.
    if (distance > buffer.maxDistance)
        return 0.0f;
    if (distance <= buffer.minDistance)
        return 1.0f;
    // With min 1, rolloff 1 and distance 5 the gain is 1 / (1 + 4) = 0.2; a rolloff of 0 leaves
    // the denominator at min, so the gain stays 1.
    const float denominator =
        buffer.minDistance + listener.rolloffFactor * (distance - buffer.minDistance);
    // Min and rolloff are never negative and distance exceeds min here, so this is reached only
    // when both min and rolloff are 0.
    if (denominator <= 0.0f)
        return 1.0f;
    return std::clamp(buffer.minDistance / denominator, 0.0f, 1.0f);
}

float volumeToGain(int32_t volume)
{
    // At or below the minimum the gain is exactly 0. Otherwise it is 10^(volume / 2000): -2000
    // gives 0.1 and 0 gives 1.
    if (volume <= kSoundVolumeMin)
        return 0.0f;
    return std::pow(10.0f, static_cast<float>(volume) / 2000.0f);
}

bool isValidVolume(int32_t volume)
{
    return volume >= kSoundVolumeMin && volume <= kSoundVolumeMax;
}

bool isValidPan(int32_t pan)
{
    return pan >= kSoundPanLeft && pan <= kSoundPanRight;
}

bool isValidFrequency(uint32_t hz)
{
    // Zero passes because it selects the buffer's own rate; the OpenAL buffer turns it into a
    // pitch of 1.
    return hz == 0 || (hz >= kSoundFrequencyMin && hz <= kSoundFrequencyMax);
}

} // namespace platform
