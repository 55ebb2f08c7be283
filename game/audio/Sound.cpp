// Sounds: one static device buffer each, filled whole from a WAV file, with
// the device's play semantics (one instance at a time, resume after stop) and
// the refill of a buffer the device reports lost.
#include "audio/Sound.h"

#include "audio/WaveFile.h"
#include "platform/SoundDevice.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// v x 10000 as a whole number; false when it is not a number or too large
// to be one of the device's values.
bool toHundredths(float v, int32_t& out)
{
    const double d = static_cast<double>(v) * 10000.0;
    if (!(d > -1e9 && d < 1e9))
        return false;
    out = static_cast<int32_t>(d);
    return true;
}

} // namespace

Sound::Sound() : path{}, dataSize(-1) {}

Sound::~Sound() = default;

bool Sound::load(const char* newPath)
{
    if (!buffer || !newPath)
        return false;
    if (newPath != path) {
        std::strncpy(path, newPath, sizeof path - 1);
        path[sizeof path - 1] = '\0';
    }

    WaveFile file;
    if (!file.open(path))
        return false;
    file.getFormat(format);

    uint32_t lockedBytes = 0;
    void* memory = buffer->lock(lockedBytes);
    if (!memory)
        return false;
    // The buffer was made with the file's data size; should the file have
    // changed since (a refill after a loss), copy only what fits and leave
    // the rest silent.
    uint32_t bytes = file.dataSize();
    if (bytes > lockedBytes)
        bytes = lockedBytes;
    dataSize = static_cast<int32_t>(bytes);
    const bool read = file.read(memory, bytes);
    if (read && bytes < lockedBytes)
        std::memset(static_cast<uint8_t*>(memory) + bytes, format.bitsPerSample == 8 ? 0x80 : 0,
                    lockedBytes - bytes);
    if (!read) {
        buffer->unlock(0);
        return false;
    }
    return buffer->unlock(lockedBytes);
}

bool Sound::restoreIfLost()
{
    if (!buffer)
        return false;
    uint32_t status = 0;
    if (!buffer->getStatus(status))
        return false;
    if (status & platform::kSoundStatusLost) {
        if (!buffer->restore())
            return false;
        return load(path);
    }
    return true;
}

bool Sound::play(bool loop)
{
    if (!buffer || !restoreIfLost())
        return false;
    buffer->play(loop);
    return true;
}

bool Sound::stop()
{
    return buffer && buffer->stop();
}

bool Sound::isPlaying()
{
    uint32_t status = 0;
    return buffer && buffer->getStatus(status) && (status & platform::kSoundStatusPlaying);
}

int32_t Sound::getDataSize() const
{
    return dataSize;
}

bool Sound::getFormat(WaveFormat& out) const
{
    if (!buffer)
        return false;
    out = format;
    return true;
}

bool Sound::getVolume(float& out)
{
    int32_t volume = 0;
    if (!buffer || !buffer->getVolume(volume))
        return false;
    out = std::abs(volume + 10000) / 10000.0f;
    return true;
}

bool Sound::setVolume(float v)
{
    int32_t hundredths = 0;
    return buffer && toHundredths(v, hundredths) && buffer->setVolume(hundredths - 10000);
}

bool Sound::getPan(float& out)
{
    int32_t pan = 0;
    if (!buffer || !buffer->getPan(pan))
        return false;
    out = pan / 10000.0f;
    return true;
}

bool Sound::setPan(float p)
{
    int32_t hundredths = 0;
    return buffer && toHundredths(p, hundredths) && buffer->setPan(hundredths);
}

bool Sound::getFrequency(uint32_t& out)
{
    return buffer && buffer->getFrequency(out);
}

bool Sound::setFrequency(uint32_t hz)
{
    return buffer && buffer->setFrequency(hz);
}

bool Sound::setNotificationPositions(int count, const platform::SoundNotifyPosition* positions)
{
    if (!buffer)
        return false;
    if (isPlaying())
        stop();
    return buffer->setNotificationPositions(count, positions);
}
