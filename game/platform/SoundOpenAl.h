// The OpenAL Soft backend of the sound device (internal to the platform
// layer). One OpenAL context per device; each sound buffer is one OpenAL
// buffer played by its own source. World positions pass unchanged (the
// game's axes are OpenAL's); the listener's front, which the sound system
// hands turned half about the vertical, is turned back so that the listener
// faces the camera's view; plain sounds play unpositioned
// (listener-relative at the listener); 3D sounds use the inverse clamped
// distance model with the gain set to 0 beyond their maximum distance.
#pragma once

#include "platform/SoundDevice.h"
#include "platform/SoundScene.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <vector>

namespace platform {

class AlSoundBuffer;

// The OpenAL device and context, shared by everything made from them: the
// device stays open while any of them lives, until `close` ends it for good
// (every source and buffer still made from it is released first, and
// whatever still holds one of them afterwards finds its calls failing).
class AlCore {
public:
    static std::shared_ptr<AlCore> open();
    ~AlCore();
    AlCore(const AlCore&) = delete;
    AlCore& operator=(const AlCore&) = delete;

    // Releases every buffer's source and samples, then the context and the
    // device; later calls do nothing. Safe to call twice.
    void close();
    bool isOpen() const { return context != nullptr; }
    // The live buffers, released by `close`.
    void add(AlSoundBuffer* buffer);
    void remove(AlSoundBuffer* buffer);

    // Makes this core's context current (several may exist in one process).
    void makeCurrent() const;
    bool resetFrequency(uint32_t hz);
    bool pauseDevice();
    bool resumeDevice();
    void deferUpdates() const;
    void processUpdates() const;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    uint32_t frequency = 0;
    std::shared_ptr<SoundScene> scene = std::make_shared<SoundScene>();

private:
    AlCore() = default;
    std::vector<AlSoundBuffer*> openBuffers;
};

class AlSoundBuffer : public SoundBuffer, public std::enable_shared_from_this<AlSoundBuffer> {
public:
    static std::shared_ptr<AlSoundBuffer> create(std::shared_ptr<AlCore> core,
                                                 const SoundBufferDescription& description);
    ~AlSoundBuffer() override;

    void* lock(uint32_t& bytes) override;
    bool unlock(uint32_t bytesWritten) override;
    bool play(bool loop) override;
    bool stop() override;
    bool getStatus(uint32_t& status) override;
    bool restore() override;
    bool setVolume(int32_t volume) override;
    bool getVolume(int32_t& out) override;
    bool setPan(int32_t pan) override;
    bool getPan(int32_t& out) override;
    bool setFrequency(uint32_t hz) override;
    bool getFrequency(uint32_t& out) override;
    bool setNotificationPositions(int count, const SoundNotifyPosition* positions) override;
    std::shared_ptr<SoundBuffer3D> query3D() override;

    // Passes the committed 3D state to the source.
    void apply3D();
    // Deletes the source and the samples (the device is closing); every
    // later call fails.
    void releaseAl();

private:
    class Entry;
    AlSoundBuffer(std::shared_ptr<AlCore> core, const SoundBufferDescription& description);
    void applyGain();

    std::shared_ptr<AlCore> alCore;
    SoundBufferDescription bufferDescription;
    ALuint alBuffer = 0;
    ALuint alSource = 0;
    bool attached = false;
    bool isLocked = false;
    bool muted = false;
    std::vector<uint8_t> staging;
    int32_t currentVolume = 0;
    uint32_t currentFrequency = 0;
    std::unique_ptr<Entry> entry3D;
};

class AlSoundDevice : public SoundDevice {
public:
    explicit AlSoundDevice(std::shared_ptr<AlCore> core) : alCore(std::move(core)) {}

    bool setCooperativeLevel(const void* window) override;
    std::shared_ptr<PrimarySoundBuffer> createPrimaryBuffer() override;
    std::shared_ptr<SoundBuffer> createBuffer(const SoundBufferDescription& description) override;
    void close() override;

private:
    std::shared_ptr<AlCore> alCore;
};

} // namespace platform
