// The 3D state shared by both sound backends: the listener's and every 3D
// buffer's settings as set (pending) and as committed (applied). Setters write
// the pending values; `SoundScene::commit` makes them all applied together and
// tells each 3D buffer so the backend can pass them on. Also the distance
// model the device follows, for the backends and the tests alike.
#pragma once

#include "platform/SoundDevice.h"

#include <memory>
#include <vector>

namespace platform {

struct ListenerState {
    SoundVector position;
    SoundVector velocity;
    SoundVector front{0, 0, 1};
    SoundVector top{0, 1, 0};
    float rolloffFactor = 1.0f;
    float dopplerFactor = 1.0f;
    float distanceFactor = 1.0f;
};

struct Buffer3DState {
    SoundVector position;
    SoundVector velocity;
    float minDistance = 1.0f;
    float maxDistance = 1e9f;
    uint32_t mode = kSoundMode3DNormal;
    SoundVector coneOrientation{0, 0, 1};
    uint32_t coneInsideAngle = 360;
    uint32_t coneOutsideAngle = 360;
    int32_t coneOutsideVolume = 0;
};

class SoundScene;

// One 3D buffer's deferred state: the 3D interface of both backends. It is
// registered with its scene while it lives; setters change `pending` only.
class Scene3DEntry : public SoundBuffer3D {
public:
    explicit Scene3DEntry(std::shared_ptr<SoundScene> scene);
    ~Scene3DEntry() override;
    Scene3DEntry(const Scene3DEntry&) = delete;
    Scene3DEntry& operator=(const Scene3DEntry&) = delete;

    bool setPosition(const SoundVector& p) override;
    bool getPosition(SoundVector& out) override;
    bool setVelocity(const SoundVector& v) override;
    bool getVelocity(SoundVector& out) override;
    bool setMinDistance(float d) override;
    bool getMinDistance(float& out) override;
    bool setMaxDistance(float d) override;
    bool getMaxDistance(float& out) override;
    bool setMode(uint32_t mode) override;
    bool getMode(uint32_t& out) override;
    bool setConeOrientation(const SoundVector& v) override;
    bool getConeOrientation(SoundVector& out) override;
    bool setConeAngles(uint32_t inside, uint32_t outside) override;
    bool getConeAngles(uint32_t& inside, uint32_t& outside) override;
    bool setConeOutsideVolume(int32_t volume) override;
    bool getConeOutsideVolume(int32_t& out) override;

    // Called after `applied` has taken the pending values at a commit.
    virtual void onCommitted() {}

    Buffer3DState pending;
    Buffer3DState applied;

protected:
    std::shared_ptr<SoundScene> ownerScene;
};

class SoundScene {
public:
    ListenerState pendingListener;
    ListenerState appliedListener;

    void add(Scene3DEntry* entry);
    void remove(Scene3DEntry* entry);
    // Applies every pending setting of the listener and of the 3D buffers.
    void commit();
    const std::vector<Scene3DEntry*>& entries() const { return liveEntries; }

private:
    std::vector<Scene3DEntry*> liveEntries;
};

// The listener of both backends: setters change the scene's pending listener;
// `commit` applies the whole scene and then runs `onCommitted`.
class SceneListener : public SoundListener {
public:
    explicit SceneListener(std::shared_ptr<SoundScene> scene) : ownerScene(std::move(scene)) {}

    bool setPosition(const SoundVector& p) override;
    bool getPosition(SoundVector& out) override;
    bool setOrientation(const SoundVector& front, const SoundVector& top) override;
    bool getOrientation(SoundVector& front, SoundVector& top) override;
    bool setVelocity(const SoundVector& v) override;
    bool getVelocity(SoundVector& out) override;
    bool setRolloffFactor(float f) override;
    bool getRolloffFactor(float& out) override;
    bool setDopplerFactor(float f) override;
    bool getDopplerFactor(float& out) override;
    bool setDistanceFactor(float f) override;
    bool getDistanceFactor(float& out) override;
    bool commit() override;

protected:
    virtual bool onCommitted() { return true; }
    std::shared_ptr<SoundScene> ownerScene;
};

// Gain (0..1) of a 3D buffer for a listener by the distance model: 1 up to
// the minimum distance, min / (min + rolloff x (d - min)) beyond it and 0
// beyond the maximum distance. Head-relative buffers measure from the
// listener; disabled 3D processing gives 1.
float distanceGain(const ListenerState& listener, const Buffer3DState& buffer);

// Distance from the listener as the model measures it.
float listenerDistance(const ListenerState& listener, const Buffer3DState& buffer);

// Linear gain of a volume in hundredths of a decibel (0 = full, -10000 = silent).
float volumeToGain(int32_t volume);

// Value checks of the device's setters.
bool isValidVolume(int32_t volume);
bool isValidPan(int32_t pan);
// 0 (the buffer's own rate) or within the frequency limits.
bool isValidFrequency(uint32_t hz);

} // namespace platform
