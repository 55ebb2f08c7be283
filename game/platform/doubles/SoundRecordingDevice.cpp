// The recording sound device: every operation as the real device performs it,
// on memory and a simulated play clock, with each call kept for the tests.
#include "platform/doubles/SoundRecordingDevice.h"

#include <algorithm>

namespace platform {
namespace {

// Commits go to the shared scene; when fail.commit is set, the call is logged but neither counted
// nor applied.
class RecordedListener : public SceneListener {
public:
    explicit RecordedListener(std::shared_ptr<SoundRecording> recording)
        : SceneListener(recording->scene), recordingOut(std::move(recording))
    {}

    bool commit() override
    {
        recordingOut->record("commit");
        if (recordingOut->fail.commit)
            return false;
        ++recordingOut->commits;
        return SceneListener::commit();
    }

private:
    std::shared_ptr<SoundRecording> recordingOut;
};

class RecordedPrimary : public PrimarySoundBuffer {
public:
    // Holds the shared recording, so what the primary buffer sets stays readable through it.
    explicit RecordedPrimary(std::shared_ptr<SoundRecording> recording)
        : recordingOut(std::move(recording))
    {}

    bool setFormat(const SoundFormat& format) override
    {
        recordingOut->record("setFormat");
        // Logged before the checks; a rejected format leaves the previous primary format in place.
        if (recordingOut->fail.primaryFormat || !isAcceptableFormat(format))
            return false;
        recordingOut->hasPrimaryFormat = true;
        recordingOut->primaryFormat = format;
        return true;
    }
    bool setVolume(int32_t volume) override
    {
        // An out-of-range volume is refused and the stored one kept.
        if (!isValidVolume(volume))
            return false;
        recordingOut->primaryVolume = volume;
        return true;
    }
    bool getVolume(int32_t& out) override
    {
        out = recordingOut->primaryVolume;
        return true;
    }
    bool setPan(int32_t pan) override
    {
        if (!isValidPan(pan))
            return false;
        recordingOut->primaryPan = pan;
        return true;
    }
    bool getPan(int32_t& out) override
    {
        out = recordingOut->primaryPan;
        return true;
    }
    bool play() override
    {
        recordingOut->primaryPlaying = true;
        return true;
    }
    bool stop() override
    {
        recordingOut->primaryPlaying = false;
        return true;
    }
    std::shared_ptr<SoundListener> queryListener() override
    {
        // Each query makes a new listener on the same scene.
        recordingOut->record("queryListener");
        if (recordingOut->fail.listener)
            return nullptr;
        return std::make_shared<RecordedListener>(recordingOut);
    }

private:
    std::shared_ptr<SoundRecording> recordingOut;
};

} // namespace

// ---- the log ----------------------------------------------------------------

void SoundRecording::record(const char* operation, const std::string& file)
{
    // The two vectors are appended together, so entry i of each describes the same call.
    calls.push_back(operation);
    callFiles.push_back(file);
}

std::vector<std::string> SoundRecording::filesOf(const std::string& operation) const
{
    std::vector<std::string> out;
    // Bounded by both sizes, so a length mismatch cannot read past either vector.
    for (size_t i = 0; i < calls.size() && i < callFiles.size(); ++i)
        if (calls[i] == operation)
            out.push_back(callFiles[i]);
    return out;
}

std::vector<std::string> SoundRecording::callsOn(const std::string& file) const
{
    std::vector<std::string> out;
    for (size_t i = 0; i < calls.size() && i < callFiles.size(); ++i)
        if (callFiles[i] == file)
            out.push_back(calls[i]);
    return out;
}

// ---- buffers ----------------------------------------------------------------

RecordedSoundBuffer::RecordedSoundBuffer(std::shared_ptr<SoundRecording> recording,
                                         const SoundBufferDescription& desc)
    : description(desc), memory(desc.bytes, 0), recordingOut(std::move(recording))
{
    // Only buffers created with kSoundCtrl3D get a scene entry; for the others query3D, applied3D
    // and pending3D give null.
    if (desc.flags & kSoundCtrl3D)
        entry3D = std::make_shared<Scene3DEntry>(recordingOut->scene);
}

void* RecordedSoundBuffer::lock(uint32_t& bytes)
{
    recordingOut->record("lock", description.file);
    // Refused when failing, lost, or already locked, so only one lock is outstanding at a time.
    if (recordingOut->fail.lock || lost || locked)
        return nullptr;
    locked = true;
    // The whole buffer is always handed out.
    bytes = static_cast<uint32_t>(memory.size());
    return memory.data();
}

bool RecordedSoundBuffer::unlock(uint32_t bytesWritten)
{
    recordingOut->record("unlock", description.file);
    // Unlocking without a lock, or reporting more bytes than the buffer has, fails and leaves the
    // lock state as it was.
    if (!locked || bytesWritten > memory.size())
        return false;
    locked = false;
    // With fail.unlock set, the lock is still released but no fill is counted.
    if (recordingOut->fail.unlock)
        return false;
    lastUnlockBytes = bytesWritten;
    ++fills;
    return true;
}

bool RecordedSoundBuffer::play(bool loop)
{
    recordingOut->record(loop ? "play loop" : "play once", description.file);
    if (lost)
        return false;
    looping = loop;
    // Playing an already playing buffer only updates looping; `starts` counts each change from
    // stopped to playing.
    if (!playing) {
        playing = true;
        ++starts;
    }
    return true;
}

bool RecordedSoundBuffer::stop()
{
    recordingOut->record("stop", description.file);
    playing = false;
    return true;
}

bool RecordedSoundBuffer::getStatus(uint32_t& status)
{
    if (recordingOut->fail.status)
        return false;
    status = 0;
    if (playing)
        status |= kSoundStatusPlaying;
    // Looping is reported only while the buffer plays.
    if (playing && looping)
        status |= kSoundStatusLooping;
    if (lost)
        status |= kSoundStatusLost;
    return true;
}

bool RecordedSoundBuffer::restore()
{
    recordingOut->record("restore", description.file);
    if (recordingOut->fail.restore)
        return false;
    lost = false;
    ++restores;
    return true;
}

bool RecordedSoundBuffer::setVolume(int32_t v)
{
    if (!isValidVolume(v))
        return false;
    volume = v;
    return true;
}

bool RecordedSoundBuffer::getVolume(int32_t& out)
{
    out = volume;
    return true;
}

bool RecordedSoundBuffer::setPan(int32_t p)
{
    if (!isValidPan(p))
        return false;
    pan = p;
    return true;
}

bool RecordedSoundBuffer::getPan(int32_t& out)
{
    out = pan;
    return true;
}

bool RecordedSoundBuffer::setFrequency(uint32_t hz)
{
    if (!isValidFrequency(hz))
        return false;
    frequency = hz;
    return true;
}

bool RecordedSoundBuffer::getFrequency(uint32_t& out)
{
    // A frequency of 0 means the buffer's own sample rate.
    out = frequency ? frequency : description.format.samplesPerSecond;
    return true;
}

bool RecordedSoundBuffer::setNotificationPositions(int count, const SoundNotifyPosition* positions)
{
    // Positions cannot change while playing; a count of 0 clears the list.
    if (count < 0 || (count > 0 && !positions) || playing)
        return false;
    notifications.assign(positions, positions + count);
    return true;
}

std::shared_ptr<SoundBuffer3D> RecordedSoundBuffer::query3D()
{
    recordingOut->record("query3D", description.file);
    if (!entry3D || recordingOut->fail.query3D)
        return nullptr;
    // The 3D interface keeps its buffer alive, as a second interface of it.
    return std::shared_ptr<SoundBuffer3D>(shared_from_this(), entry3D.get());
}

void RecordedSoundBuffer::advance(uint32_t bytes)
{
    if (!playing || memory.empty())
        return;
    // Summed in 64 bits so a large advance cannot wrap. Example: 1000-byte buffer at position 900,
    // advance 250 gives 1150; looping wraps to 150, otherwise playback stops and rewinds to 0.
    const uint64_t next = static_cast<uint64_t>(position) + bytes;
    if (next < memory.size()) {
        position = static_cast<uint32_t>(next);
    } else if (looping) {
        position = static_cast<uint32_t>(next % memory.size());
    } else {
        playing = false;
        position = 0;
    }
}

void RecordedSoundBuffer::markLost()
{
    lost = true;
    playing = false;
    // The contents are overwritten; restore clears `lost` but does not bring the data back, so it
    // has to be written again.
    std::fill(memory.begin(), memory.end(), uint8_t{0xCD});
}

float RecordedSoundBuffer::audibleGain() const
{
    // A stopped buffer is silent; 3D buffers are scaled by distance using only committed (applied)
    // listener and buffer states, not pending ones.
    if (!playing)
        return 0.0f;
    float gain = volumeToGain(volume);
    if (entry3D)
        gain *= distanceGain(recordingOut->scene->appliedListener, entry3D->applied);
    return gain;
}

const Buffer3DState* RecordedSoundBuffer::applied3D() const
{
    return entry3D ? &entry3D->applied : nullptr;
}

const Buffer3DState* RecordedSoundBuffer::pending3D() const
{
    return entry3D ? &entry3D->pending : nullptr;
}

// ---- device -----------------------------------------------------------------

SoundRecordingDevice::SoundRecordingDevice() = default;

bool SoundRecordingDevice::setCooperativeLevel(const void* window)
{
    recording->record("setCooperativeLevel");
    if (recording->fail.cooperativeLevel)
        return false;
    // Kept so tests can check which window was passed.
    recording->window = window;
    return true;
}

std::shared_ptr<PrimarySoundBuffer> SoundRecordingDevice::createPrimaryBuffer()
{
    recording->record("createPrimaryBuffer");
    if (recording->fail.primaryBuffer)
        return nullptr;
    return std::make_shared<RecordedPrimary>(recording);
}

std::shared_ptr<SoundBuffer> SoundRecordingDevice::createBuffer(const SoundBufferDescription& d)
{
    // Logged with a 3D label before validation; a rejected description gives null and is not
    // tracked.
    recording->record((d.flags & kSoundCtrl3D) ? "createBuffer 3D" : "createBuffer", d.file);
    if (recording->fail.createBuffer || !isAcceptableBuffer(d))
        return nullptr;
    auto buffer = std::make_shared<RecordedSoundBuffer>(recording, d);
    // Kept as a weak reference, so buffers the game has released drop out of liveBuffers.
    recording->buffers.push_back(buffer);
    return buffer;
}

void SoundRecordingDevice::close()
{
    recording->record("close");
}

RecordedSoundBuffer* SoundRecordingDevice::recorded(const std::shared_ptr<SoundBuffer>& buffer)
{
    // Null for a buffer this device did not make.
    return dynamic_cast<RecordedSoundBuffer*>(buffer.get());
}

std::vector<std::shared_ptr<RecordedSoundBuffer>> SoundRecordingDevice::liveBuffers() const
{
    std::vector<std::shared_ptr<RecordedSoundBuffer>> out;
    for (const auto& weak : recording->buffers)
        if (auto buffer = weak.lock())
            out.push_back(buffer);
    return out;
}

void SoundRecordingDevice::advanceAll(uint32_t bytes)
{
    // Every live buffer moves by the same byte count; stopped or empty buffers stay where they
    // are.
    for (const auto& buffer : liveBuffers())
        buffer->advance(bytes);
}

} // namespace platform
