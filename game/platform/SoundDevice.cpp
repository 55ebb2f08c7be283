// Format and buffer checks shared by the sound backends: what the device
// accepts (PCM of 1 or 2 channels with 8 or 16 bits, mono for 3D buffers,
// the limits the game's sounds were made for), and why it refuses the rest.
#include "platform/SoundDevice.h"

namespace platform {

// The checks run in a fixed order and report only the first failure. For PCM with 2 channels of 16
// bits, blockAlign must be 4; a value of 2 gives "block align 2 does not match 2 channels of 16
// bits".
std::string formatRefusal(const SoundFormat& format)
{
    const std::string channels = std::to_string(format.channels);
    const std::string bits = std::to_string(format.bitsPerSample);
    if (format.formatTag != 1)
        return "format tag " + std::to_string(format.formatTag) + " (only PCM, tag 1, is played)";
    if (format.channels != 1 && format.channels != 2)
        return channels + " channels (1 or 2 are played)";
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return bits + " bits per sample (8 or 16 are played)";
    // The division is integer division, so 1 channel of 8 bits needs a blockAlign of 1.
    if (format.blockAlign != format.channels * format.bitsPerSample / 8)
        return "block align " + std::to_string(format.blockAlign) + " does not match " + channels +
               " channels of " + bits + " bits";
    // Both limits are inclusive, so 100 Hz and 200000 Hz pass, and 44100 Hz passes as well.
    if (format.samplesPerSecond < kSoundFrequencyMin ||
        format.samplesPerSecond > kSoundFrequencyMax)
        return "a sample rate of " + std::to_string(format.samplesPerSecond) + " Hz (" +
               std::to_string(kSoundFrequencyMin) + " to " + std::to_string(kSoundFrequencyMax) +
               " are played)";
    return {};
}

std::string bufferRefusal(const SoundBufferDescription& description)
{
    // The format is checked first, so a bad format is reported before the size or the 3D rule.
    std::string why = formatRefusal(description.format);
    if (!why.empty())
        return why;
    // Both limits are inclusive: 4 bytes passes, and 3 bytes is refused.
    if (description.bytes < kSoundBufferMinBytes || description.bytes > kSoundBufferMaxBytes)
        return "sample data of " + std::to_string(description.bytes) + " bytes (" +
               std::to_string(kSoundBufferMinBytes) + " to " +
               std::to_string(kSoundBufferMaxBytes) + " are played)";
    // With the 3D flag set, only mono passes, so stereo is refused.
    if ((description.flags & kSoundCtrl3D) && description.format.channels != 1)
        return std::to_string(description.format.channels) +
               " channels for a 3D sound (3D sounds are mono)";
    return {};
}

// The answer is yes exactly when the refusal text is empty, so the test and the reason always
// agree.
bool isAcceptableFormat(const SoundFormat& format)
{
    return formatRefusal(format).empty();
}

bool isAcceptableBuffer(const SoundBufferDescription& description)
{
    return bufferRefusal(description).empty();
}

} // namespace platform
