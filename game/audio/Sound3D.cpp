// 3D sounds: a sound whose buffer also has the device's 3D interface. Every
// 3D setting is deferred until the sound system commits.
#include "audio/Sound3D.h"

#include "platform/SoundDevice.h"

#include <cmath>
#include <cstdlib>

Sound3D::Sound3D() = default;

// Resetting here drops the 3D interface while the Sound base still holds the buffer it was queried
// from.
Sound3D::~Sound3D()
{
    // The 3D interface goes before the buffer.
    buffer3D.reset();
}

// Every 3D setter returns false when no 3D interface was obtained, and otherwise the device's
// result. The value is deferred, so it is heard only after the next SoundSystem::commit.
bool Sound3D::setPosition(float x, float y, float z)
{
    return buffer3D && buffer3D->setPosition({x, y, z});
}

bool Sound3D::setMinDistance(float d)
{
    return buffer3D && buffer3D->setMinDistance(d);
}

bool Sound3D::setMaxDistance(float d)
{
    return buffer3D && buffer3D->setMaxDistance(d);
}

// On any failure x, y and z keep what they held; they are written only after the device read
// succeeds.
bool Sound3D::getPosition(float& x, float& y, float& z)
{
    platform::SoundVector v;
    if (!buffer3D || !buffer3D->getPosition(v))
        return false;
    x = v.x;
    y = v.y;
    z = v.z;
    return true;
}

bool Sound3D::getVelocity(float& x, float& y, float& z)
{
    platform::SoundVector v;
    if (!buffer3D || !buffer3D->getVelocity(v))
        return false;
    x = v.x;
    y = v.y;
    z = v.z;
    return true;
}

bool Sound3D::setVelocity(float x, float y, float z)
{
    return buffer3D && buffer3D->setVelocity({x, y, z});
}

bool Sound3D::getMinDistance(float& out)
{
    return buffer3D && buffer3D->getMinDistance(out);
}

bool Sound3D::getMaxDistance(float& out)
{
    return buffer3D && buffer3D->getMaxDistance(out);
}

bool Sound3D::getMode(uint32_t& out)
{
    return buffer3D && buffer3D->getMode(out);
}

bool Sound3D::setMode(uint32_t mode)
{
    return buffer3D && buffer3D->setMode(mode);
}

bool Sound3D::getConeOrientation(float& x, float& y, float& z)
{
    platform::SoundVector v;
    if (!buffer3D || !buffer3D->getConeOrientation(v))
        return false;
    x = v.x;
    y = v.y;
    z = v.z;
    return true;
}

bool Sound3D::setConeOrientation(float x, float y, float z)
{
    return buffer3D && buffer3D->setConeOrientation({x, y, z});
}

// The device reports both cone angles in one call; this getter keeps the inside one, and
// getConeOutsideAngle keeps the outside one.
bool Sound3D::getConeInsideAngle(float& out)
{
    uint32_t inside = 0, outside = 0;
    if (!buffer3D || !buffer3D->getConeAngles(inside, outside))
        return false;
    out = static_cast<float>(inside);
    return true;
}

bool Sound3D::getConeOutsideAngle(float& out)
{
    uint32_t inside = 0, outside = 0;
    if (!buffer3D || !buffer3D->getConeAngles(inside, outside))
        return false;
    out = static_cast<float>(outside);
    return true;
}

bool Sound3D::setConeAngles(float inside, float outside)
{
    // Whole degrees; anything outside 0..360 (or not a number) is refused.
    if (!(inside >= 0.0f && inside <= 360.0f && outside >= 0.0f && outside <= 360.0f))
        return false;
    // The casts truncate, so 90.7 becomes 90 degrees; the range test above keeps each cast within
    // uint32_t.
    return buffer3D &&
           buffer3D->setConeAngles(static_cast<uint32_t>(inside), static_cast<uint32_t>(outside));
}

bool Sound3D::getConeOutsideVolume(float& out)
{
    int32_t volume = 0;
    if (!buffer3D || !buffer3D->getConeOutsideVolume(volume))
        return false;
    // The device volume runs from -10000 up to 0: -10000 gives 0.0, -2500 gives 0.75 and 0 gives
    // 1.0.
    out = std::abs(volume + 10000) / 10000.0f;
    return true;
}

bool Sound3D::setConeOutsideVolume(float v)
{
    const double d = static_cast<double>(v) * 10000.0;
    // The value is checked in double before the int32_t cast, which has no defined result for NaN
    // or huge values; v = 0.75 gives 7500 and sends -2500.
    if (!(d > -1e9 && d < 1e9))
        return false;
    return buffer3D && buffer3D->setConeOutsideVolume(static_cast<int32_t>(d) - 10000);
}
