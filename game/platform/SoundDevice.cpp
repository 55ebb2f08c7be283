// Format and buffer checks shared by the sound backends: what the device
// accepts (PCM of 1 or 2 channels with 8 or 16 bits, mono for 3D buffers,
// the limits the game's sounds were made for).
#include "platform/SoundDevice.h"

namespace platform {

bool isAcceptableFormat(const SoundFormat& format)
{
    if (format.formatTag != 1)
        return false;
    if (format.channels != 1 && format.channels != 2)
        return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return false;
    if (format.blockAlign != format.channels * format.bitsPerSample / 8)
        return false;
    return format.samplesPerSecond >= kSoundFrequencyMin &&
           format.samplesPerSecond <= kSoundFrequencyMax;
}

bool isAcceptableBuffer(const SoundBufferDescription& description)
{
    if (!isAcceptableFormat(description.format))
        return false;
    if (description.bytes < kSoundBufferMinBytes || description.bytes > kSoundBufferMaxBytes)
        return false;
    if ((description.flags & kSoundCtrl3D) && description.format.channels != 1)
        return false;
    return true;
}

} // namespace platform
