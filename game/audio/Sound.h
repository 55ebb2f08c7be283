// One sound loaded whole from a WAV file into one static buffer of the sound
// device. A sound plays at most once at a time: playing it while it plays only
// renews its looping choice, and playing it after `stop` resumes where it
// stopped. Every operation reports failure by its result only.
#pragma once

#include "audio/WaveFormat.h"

#include <cstdint>
#include <memory>

namespace platform {
class SoundBuffer;
struct SoundNotifyPosition;
} // namespace platform

class Sound {
public:
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Fills the existing buffer with the samples of the WAV file at `path`
    // (kept, at most 259 characters, for refilling a lost buffer).
    bool load(const char* path);
    // Restores and refills a buffer the device reports lost; false without a
    // buffer, when the status can't be read or the restore or refill fails.
    bool restoreIfLost();
    // Plays from the current position, looping or once; false without a buffer.
    bool play(bool loop);
    // Stops; the play position stays where it stopped.
    bool stop();
    bool isPlaying();

    // Wrappers nothing in the game calls.
    int32_t getDataSize() const;
    bool getFormat(WaveFormat& out) const;
    bool getVolume(float& out); // abs(volume + 10000) / 10000
    bool setVolume(float v);    // volume = int(v x 10000) - 10000
    bool getPan(float& out);    // pan / 10000
    bool setPan(float p);       // pan = int(p x 10000)
    bool getFrequency(uint32_t& out);
    bool setFrequency(uint32_t hz);
    bool setNotificationPositions(int count, const platform::SoundNotifyPosition* positions);

    // The buffer the sound system created (null when the sound has none), the
    // file last loaded, the bytes copied (-1 until loaded) and the file's format.
    std::shared_ptr<platform::SoundBuffer> buffer;
    char path[260];
    int32_t dataSize;
    WaveFormat format;
};
