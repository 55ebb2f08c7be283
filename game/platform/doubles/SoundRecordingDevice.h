// The sound device's test double: it keeps every setting and call so logic
// tests can check what reached the device, plays buffers on a simulated clock
// (`advance`), can be told to fail any step and can mark a buffer lost so the
// restore-and-refill path runs. It follows the same rules as the real device:
// accepted formats, deferred 3D settings, the distance model, play semantics.
// Each buffer call is kept with the file of its buffer, so tests can check the
// order of loads and plays by file.
#pragma once

#include "platform/SoundDevice.h"
#include "platform/SoundScene.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Steps the double can be told to fail.
struct SoundFailures {
    bool cooperativeLevel = false;
    bool primaryBuffer = false;
    bool primaryFormat = false;
    bool listener = false;
    bool createBuffer = false;
    bool query3D = false;
    bool lock = false;
    bool unlock = false;
    bool status = false;
    bool restore = false;
    bool commit = false;
};

class RecordedSoundBuffer;

// What the double has seen, shared by the device and all it made.
struct SoundRecording {
    std::shared_ptr<SoundScene> scene = std::make_shared<SoundScene>();
    SoundFailures fail;
    std::vector<std::string> calls;     // operation names in call order
    std::vector<std::string> callFiles; // beside each call: its buffer's file ("" for others)
    const void* window = nullptr;
    bool hasPrimaryFormat = false;
    SoundFormat primaryFormat;
    int32_t primaryVolume = 0;
    int32_t primaryPan = 0;
    bool primaryPlaying = false;
    int commits = 0;
    std::vector<std::weak_ptr<RecordedSoundBuffer>> buffers; // in creation order

    // Keeps a call with the file of the buffer it concerns.
    void record(const char* operation, const std::string& file = std::string());
    // The files of the calls named `operation`, in call order ("play once",
    // "play loop", "stop", "createBuffer", "createBuffer 3D", "lock", ...).
    std::vector<std::string> filesOf(const std::string& operation) const;
    // The calls on buffers of `file`, in call order.
    std::vector<std::string> callsOn(const std::string& file) const;
};

class RecordedSoundBuffer : public SoundBuffer,
                            public std::enable_shared_from_this<RecordedSoundBuffer> {
public:
    RecordedSoundBuffer(std::shared_ptr<SoundRecording> recording,
                        const SoundBufferDescription& description);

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

    // Simulated playback: moves a playing buffer on by `bytes`; a buffer that
    // reaches its end loops or stops with its position back at the start.
    void advance(uint32_t bytes);
    // The buffer is lost: it stops and its samples are gone until restored.
    void markLost();
    // What the listener hears of it: 0 when silent, else the volume's gain
    // times, for a 3D buffer, the committed distance gain.
    float audibleGain() const;
    // The committed 3D state (null for a plain buffer).
    const Buffer3DState* applied3D() const;
    const Buffer3DState* pending3D() const;

    SoundBufferDescription description; // description.file: the buffer's file
    std::vector<uint8_t> memory;
    bool locked = false;
    bool playing = false;
    bool looping = false;
    bool lost = false;
    uint32_t position = 0; // play position in bytes
    int starts = 0;        // plays that started a silent buffer
    int fills = 0;         // successful unlocks
    int restores = 0;
    uint32_t lastUnlockBytes = 0;
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t frequency = 0;
    std::vector<SoundNotifyPosition> notifications;

private:
    std::shared_ptr<SoundRecording> recordingOut;
    std::shared_ptr<Scene3DEntry> entry3D;
};

class SoundRecordingDevice : public SoundDevice {
public:
    SoundRecordingDevice();

    bool setCooperativeLevel(const void* window) override;
    std::shared_ptr<PrimarySoundBuffer> createPrimaryBuffer() override;
    std::shared_ptr<SoundBuffer> createBuffer(const SoundBufferDescription& description) override;
    // Kept as the call "close"; the buffers go on as they were.
    void close() override;

    // The recorded buffer behind a buffer this device made (null otherwise).
    static RecordedSoundBuffer* recorded(const std::shared_ptr<SoundBuffer>& buffer);
    // Buffers still alive, in creation order.
    std::vector<std::shared_ptr<RecordedSoundBuffer>> liveBuffers() const;
    // Moves every playing buffer on by `bytes`.
    void advanceAll(uint32_t bytes);

    std::shared_ptr<SoundRecording> recording = std::make_shared<SoundRecording>();
};

} // namespace platform
