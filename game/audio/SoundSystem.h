// Lifetime: for the whole run: opened at the start-up, closed at the end of the run.
// The game's one sound device, `g_soundSystem`: it owns the device, the
// primary buffer with the output format (22050 Hz, 16-bit, stereo PCM) and
// the 3D listener, and creates the buffers of sounds from WAV files. The
// device is opened during static construction; `init` attaches it to the game
// window. Listener and 3D-sound settings are deferred until `commit`.
// Without a device every operation returns false and the game runs silent.
#pragma once

#include "audio/WaveFormat.h"

#include <memory>

namespace platform {
class SoundDevice;
class PrimarySoundBuffer;
class SoundListener;
} // namespace platform

class Sound;
class Sound3D;

class SoundSystem {
public:
    // Opens the default output device (none when it can't be opened).
    SoundSystem();
    // Takes the given device (null for none); used by tests with a double.
    explicit SoundSystem(std::shared_ptr<platform::SoundDevice> device);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Releases the primary buffer, the listener and the device; true. The
    // device stays open while sounds made from it live.
    bool release();
    // The game's end: closes the device for good, with every buffer still
    // made from it (sounds that still hold one are silent from then on),
    // then releases as `release` does; true.
    bool shutDown();
    // Attaches the device to the game window (an opaque platform window
    // handle) and sets up the primary buffer and the listener.
    bool init(const void* window);

    bool loadSound(const char* path, Sound& sound);
    bool load3DSound(const char* path, Sound3D& sound3D);

    // Makes every deferred listener and 3D-sound setting take effect at once.
    bool commit();
    bool setListenerPosition(float x, float y, float z);
    // The front's x and z reach the device negated; the top unchanged.
    bool setListenerOrientation(float fx, float fy, float fz, float tx, float ty, float tz);

    // Wrappers nothing in the game calls.
    bool setFormat(const WaveFormat& newFormat);
    bool getRolloffFactor(float& out);
    bool getDopplerFactor(float& out);
    bool getDistanceFactor(float& out);
    bool setRolloffFactor(float f);
    bool setDopplerFactor(float f);
    bool setDistanceFactor(float f);
    bool getListenerPosition(float& x, float& y, float& z);
    bool getListenerVelocity(float& x, float& y, float& z);
    bool getListenerOrientation(float& fx, float& fy, float& fz, float& tx, float& ty, float& tz);
    bool setListenerVelocity(float x, float y, float z);
    bool getPrimaryVolume(float& out);
    bool getPrimaryPan(float& out);
    bool setPrimaryVolume(float v);
    bool setPrimaryPan(float p);
    bool playPrimary();
    bool stopPrimary();
    bool getDevice(std::shared_ptr<platform::SoundDevice>& out);
    std::shared_ptr<platform::SoundDevice> getDevice();

    std::shared_ptr<platform::SoundDevice> device;
    std::shared_ptr<platform::PrimarySoundBuffer> primaryBuffer;
    std::shared_ptr<platform::SoundListener> listener;
    WaveFormat format;
};

extern SoundSystem g_soundSystem;
