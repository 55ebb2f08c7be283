// A sound whose buffer is positioned in 3D: position (world units, engine
// axes, unchanged), minimum and maximum distance. The 3D settings are
// deferred until the sound system commits them; beyond its maximum distance
// the sound is silent. Without its 3D interface it still plays unpositioned.
#pragma once

#include "audio/Sound.h"

#include <cstdint>
#include <memory>

namespace platform {
class SoundBuffer3D;
}

class Sound3D : public Sound {
public:
    Sound3D();
    ~Sound3D();

    bool setPosition(float x, float y, float z);
    bool setMinDistance(float d);
    bool setMaxDistance(float d);

    // Wrappers nothing in the game calls.
    bool getPosition(float& x, float& y, float& z);
    bool getVelocity(float& x, float& y, float& z);
    bool setVelocity(float x, float y, float z);
    bool getMinDistance(float& out);
    bool getMaxDistance(float& out);
    bool getMode(uint32_t& out); // 0 normal, 1 head-relative, 2 disabled
    bool setMode(uint32_t mode);
    bool getConeOrientation(float& x, float& y, float& z);
    bool setConeOrientation(float x, float y, float z);
    bool getConeInsideAngle(float& out); // degrees
    bool getConeOutsideAngle(float& out);
    bool setConeAngles(float inside, float outside);
    bool getConeOutsideVolume(float& out); // abs(volume + 10000) / 10000
    bool setConeOutsideVolume(float v);    // volume = int(v x 10000) - 10000

    // The buffer's 3D interface; null when none was obtained.
    std::shared_ptr<platform::SoundBuffer3D> buffer3D;
};
