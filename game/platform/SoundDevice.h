// The platform layer's sound device: the operations the game's sound system
// needs, in the game's own units and axes (left-handed: +x right,
// +y up, +z ahead; volumes and pans in hundredths of a decibel). The OpenAL
// Soft backend converts to OpenAL's right-handed axes; the recording double
// (SoundRecordingDevice.h) keeps every call for tests.
//
// Listener and 3D-buffer settings are deferred: setters change shadow values
// and `SoundListener::commit` applies all of them together. 3D buffers use
// the distance model: full gain up to the minimum distance, minimum/distance
// beyond it, silence beyond the maximum distance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The output or buffer sample format (the fields of a wave format record).
struct SoundFormat {
    uint16_t formatTag = 1;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// Buffer capability flags, by the values the game's sound layer passes.
enum SoundBufferFlags : uint32_t {
    kSoundCtrl3D = 0x10,
    kSoundCtrlFrequency = 0x20,
    kSoundCtrlPan = 0x40,
    kSoundCtrlVolume = 0x80,
    kSoundCtrlPositionNotify = 0x100,
    kSoundStatic = 0x2,
    kSoundMute3DAtMaxDistance = 0x20000,
};

struct SoundBufferDescription {
    uint32_t flags = 0;
    uint32_t bytes = 0;
    SoundFormat format;
    // The file the buffer is filled from (for the recording double's log;
    // the real device does not use it).
    std::string file;
};

// Buffer status bits.
enum SoundStatusBits : uint32_t {
    kSoundStatusPlaying = 0x1,
    kSoundStatusLooping = 0x4,
    kSoundStatusLost = 0x2,
};

struct SoundNotifyPosition {
    uint32_t offset = 0;
    void* event = nullptr;
};

// 3D processing modes.
enum SoundMode3D : uint32_t {
    kSoundMode3DNormal = 0,
    kSoundMode3DHeadRelative = 1,
    kSoundMode3DDisable = 2,
};

// Limits the layer checks.
inline constexpr int32_t kSoundVolumeMin = -10000;
inline constexpr int32_t kSoundVolumeMax = 0;
inline constexpr int32_t kSoundPanLeft = -10000;
inline constexpr int32_t kSoundPanRight = 10000;
inline constexpr uint32_t kSoundBufferMinBytes = 4;
inline constexpr uint32_t kSoundBufferMaxBytes = 0x0FFFFFFF;
inline constexpr uint32_t kSoundFrequencyMin = 100;
inline constexpr uint32_t kSoundFrequencyMax = 200000;

struct SoundVector {
    float x = 0, y = 0, z = 0;
};

class SoundBuffer3D {
public:
    virtual ~SoundBuffer3D() = default;
    virtual bool setPosition(const SoundVector& p) = 0;
    virtual bool getPosition(SoundVector& out) = 0;
    virtual bool setVelocity(const SoundVector& v) = 0;
    virtual bool getVelocity(SoundVector& out) = 0;
    virtual bool setMinDistance(float d) = 0;
    virtual bool getMinDistance(float& out) = 0;
    virtual bool setMaxDistance(float d) = 0;
    virtual bool getMaxDistance(float& out) = 0;
    virtual bool setMode(uint32_t mode) = 0;
    virtual bool getMode(uint32_t& out) = 0;
    virtual bool setConeOrientation(const SoundVector& v) = 0;
    virtual bool getConeOrientation(SoundVector& out) = 0;
    virtual bool setConeAngles(uint32_t inside, uint32_t outside) = 0;
    virtual bool getConeAngles(uint32_t& inside, uint32_t& outside) = 0;
    virtual bool setConeOutsideVolume(int32_t volume) = 0;
    virtual bool getConeOutsideVolume(int32_t& out) = 0;
};

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // Locks the whole buffer for writing; null on failure.
    virtual void* lock(uint32_t& bytes) = 0;
    virtual bool unlock(uint32_t bytesWritten) = 0;
    // Plays from the current position; on a playing buffer only the looping
    // choice changes. A buffer that played to its end starts from the start.
    virtual bool play(bool loop) = 0;
    // Stops, keeping the play position.
    virtual bool stop() = 0;
    virtual bool getStatus(uint32_t& status) = 0;
    virtual bool restore() = 0;
    virtual bool setVolume(int32_t volume) = 0;
    virtual bool getVolume(int32_t& out) = 0;
    virtual bool setPan(int32_t pan) = 0;
    virtual bool getPan(int32_t& out) = 0;
    virtual bool setFrequency(uint32_t hz) = 0;
    virtual bool getFrequency(uint32_t& out) = 0;
    virtual bool setNotificationPositions(int count, const SoundNotifyPosition* positions) = 0;
    // The 3D interface of a buffer created with kSoundCtrl3D; null otherwise.
    virtual std::shared_ptr<SoundBuffer3D> query3D() = 0;
};

class SoundListener {
public:
    virtual ~SoundListener() = default;
    virtual bool setPosition(const SoundVector& p) = 0;
    virtual bool getPosition(SoundVector& out) = 0;
    virtual bool setOrientation(const SoundVector& front, const SoundVector& top) = 0;
    virtual bool getOrientation(SoundVector& front, SoundVector& top) = 0;
    virtual bool setVelocity(const SoundVector& v) = 0;
    virtual bool getVelocity(SoundVector& out) = 0;
    virtual bool setRolloffFactor(float f) = 0;
    virtual bool getRolloffFactor(float& out) = 0;
    virtual bool setDopplerFactor(float f) = 0;
    virtual bool getDopplerFactor(float& out) = 0;
    virtual bool setDistanceFactor(float f) = 0;
    virtual bool getDistanceFactor(float& out) = 0;
    // Applies every deferred listener and 3D-buffer setting together.
    virtual bool commit() = 0;
};

class PrimarySoundBuffer {
public:
    virtual ~PrimarySoundBuffer() = default;
    virtual bool setFormat(const SoundFormat& format) = 0;
    virtual bool setVolume(int32_t volume) = 0;
    virtual bool getVolume(int32_t& out) = 0;
    virtual bool setPan(int32_t pan) = 0;
    virtual bool getPan(int32_t& out) = 0;
    virtual bool play() = 0;
    virtual bool stop() = 0;
    virtual std::shared_ptr<SoundListener> queryListener() = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Attaches the device to a window (an opaque platform window handle).
    virtual bool setCooperativeLevel(const void* window) = 0;
    virtual std::shared_ptr<PrimarySoundBuffer> createPrimaryBuffer() = 0;
    // A static buffer of the given size and format; null when refused.
    virtual std::shared_ptr<SoundBuffer>
    createBuffer(const SoundBufferDescription& description) = 0;
    // Ends the device for good: every buffer still made from it is released
    // (its calls fail from then on), then the output itself closes. Until
    // then the device stays open while anything made from it lives.
    virtual void close() = 0;
};

// The default output device over OpenAL Soft; null when none can be opened.
std::shared_ptr<SoundDevice> openDefaultSoundDevice();

// Whether a buffer of this description is acceptable: PCM, 1 or 2 channels of
// 8 or 16 bits, a matching block align, a rate within the frequency limits, a
// size within the buffer limits, and mono for 3D buffers.
bool isAcceptableBuffer(const SoundBufferDescription& description);
// Whether a primary (output) format is acceptable.
bool isAcceptableFormat(const SoundFormat& format);
// Why a buffer of this description, or a format, is refused, in a few words
// ("3 channels (1 or 2 are played)"); empty when it is acceptable.
std::string bufferRefusal(const SoundBufferDescription& description);
std::string formatRefusal(const SoundFormat& format);

} // namespace platform
