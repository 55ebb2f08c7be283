// OpenAL Soft sound buffers: the samples live in an OpenAL buffer played by
// the buffer's own source. Pausing keeps the play position (the device's
// stop), playing a paused source resumes it and playing a stopped one starts
// it from the beginning; playing a playing one only renews its looping.
#include "platform/SoundOpenAl.h"

#include <cmath>

namespace platform {

// The 3D interface of a buffer: the shared deferred state, passed to the
// source when the scene commits.
class AlSoundBuffer::Entry : public Scene3DEntry {
public:
    Entry(std::shared_ptr<SoundScene> scene, AlSoundBuffer& owner)
        : Scene3DEntry(std::move(scene)), ownerBuffer(owner)
    {}
    void onCommitted() override { ownerBuffer.apply3D(); }

private:
    AlSoundBuffer& ownerBuffer;
};

namespace {

ALenum alFormat(const SoundFormat& f)
{
    if (f.channels == 1)
        return f.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return f.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

} // namespace

std::shared_ptr<AlSoundBuffer> AlSoundBuffer::create(std::shared_ptr<AlCore> core,
                                                     const SoundBufferDescription& description)
{
    core->makeCurrent();
    std::shared_ptr<AlSoundBuffer> buffer(new AlSoundBuffer(std::move(core), description));
    if (!buffer->alBuffer || !buffer->alSource)
        return nullptr;
    return buffer;
}

AlSoundBuffer::AlSoundBuffer(std::shared_ptr<AlCore> core,
                             const SoundBufferDescription& description)
    : alCore(std::move(core)), bufferDescription(description)
{
    alCore->add(this);
    alGetError();
    alGenBuffers(1, &alBuffer);
    if (alGetError() != AL_NO_ERROR) {
        alBuffer = 0;
        return;
    }
    alGenSources(1, &alSource);
    if (alGetError() != AL_NO_ERROR) {
        alSource = 0;
        return;
    }
    if (description.flags & kSoundCtrl3D) {
        entry3D = std::make_unique<Entry>(alCore->scene, *this);
        // A new 3D buffer starts with the default settings in effect.
        entry3D->applied = entry3D->pending;
        apply3D();
    } else {
        // Plain sounds are not positioned: they sound at the listener.
        alSourcei(alSource, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(alSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(alSource, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

AlSoundBuffer::~AlSoundBuffer()
{
    entry3D.reset();
    releaseAl();
    alCore->remove(this);
}

void AlSoundBuffer::releaseAl()
{
    if (!alCore->isOpen())
        return;
    alCore->makeCurrent();
    if (alSource) {
        alSourceStop(alSource);
        alSourcei(alSource, AL_BUFFER, 0);
        alDeleteSources(1, &alSource);
    }
    if (alBuffer)
        alDeleteBuffers(1, &alBuffer);
    alSource = 0;
    alBuffer = 0;
    attached = false;
}

void* AlSoundBuffer::lock(uint32_t& bytes)
{
    if (isLocked || !alSource)
        return nullptr;
    staging.assign(bufferDescription.bytes, 0);
    isLocked = true;
    bytes = bufferDescription.bytes;
    return staging.data();
}

bool AlSoundBuffer::unlock(uint32_t bytesWritten)
{
    if (!isLocked || bytesWritten > staging.size() || !alSource)
        return false;
    isLocked = false;
    alCore->makeCurrent();
    alGetError();
    // A buffer in use by its source can't take new data: detach it first.
    if (attached) {
        alSourceStop(alSource);
        alSourcei(alSource, AL_BUFFER, 0);
        attached = false;
    }
    // OpenAL takes whole sample frames only.
    const uint32_t frame = bufferDescription.format.blockAlign;
    const uint32_t bytes = static_cast<uint32_t>(staging.size()) / frame * frame;
    alBufferData(alBuffer, alFormat(bufferDescription.format), staging.data(),
                 static_cast<ALsizei>(bytes),
                 static_cast<ALsizei>(bufferDescription.format.samplesPerSecond));
    std::vector<uint8_t>().swap(staging);
    if (alGetError() != AL_NO_ERROR)
        return false;
    alSourcei(alSource, AL_BUFFER, static_cast<ALint>(alBuffer));
    attached = alGetError() == AL_NO_ERROR;
    return attached;
}

bool AlSoundBuffer::play(bool loop)
{
    if (!alSource)
        return false;
    alCore->makeCurrent();
    alGetError();
    alSourcei(alSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    ALint state = AL_INITIAL;
    alGetSourcei(alSource, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && attached)
        alSourcePlay(alSource);
    return alGetError() == AL_NO_ERROR;
}

bool AlSoundBuffer::stop()
{
    if (!alSource)
        return false;
    alCore->makeCurrent();
    alGetError();
    ALint state = AL_INITIAL;
    alGetSourcei(alSource, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        alSourcePause(alSource);
    return alGetError() == AL_NO_ERROR;
}

bool AlSoundBuffer::getStatus(uint32_t& status)
{
    if (!alSource)
        return false;
    alCore->makeCurrent();
    alGetError();
    ALint state = AL_INITIAL;
    ALint looping = AL_FALSE;
    alGetSourcei(alSource, AL_SOURCE_STATE, &state);
    alGetSourcei(alSource, AL_LOOPING, &looping);
    if (alGetError() != AL_NO_ERROR)
        return false;
    status = 0;
    if (state == AL_PLAYING) {
        status |= kSoundStatusPlaying;
        if (looping)
            status |= kSoundStatusLooping;
    }
    return true;
}

bool AlSoundBuffer::restore()
{
    // OpenAL never loses a buffer; a closed device's are gone for good.
    return alSource != 0;
}

void AlSoundBuffer::applyGain()
{
    alSourcef(alSource, AL_GAIN, muted ? 0.0f : volumeToGain(currentVolume));
}

bool AlSoundBuffer::setVolume(int32_t volume)
{
    if (!isValidVolume(volume) || !alSource)
        return false;
    alCore->makeCurrent();
    alGetError();
    currentVolume = volume;
    applyGain();
    return alGetError() == AL_NO_ERROR;
}

bool AlSoundBuffer::getVolume(int32_t& out)
{
    out = currentVolume;
    return true;
}

// OpenAL has no balance control of a source.
bool AlSoundBuffer::setPan(int32_t)
{
    return false;
}

bool AlSoundBuffer::getPan(int32_t&)
{
    return false;
}

bool AlSoundBuffer::setFrequency(uint32_t hz)
{
    if (!isValidFrequency(hz) || !alSource)
        return false;
    alCore->makeCurrent();
    alGetError();
    const float pitch =
        hz ? static_cast<float>(hz) / bufferDescription.format.samplesPerSecond : 1.0f;
    alSourcef(alSource, AL_PITCH, pitch);
    if (alGetError() != AL_NO_ERROR)
        return false;
    currentFrequency = hz;
    return true;
}

bool AlSoundBuffer::getFrequency(uint32_t& out)
{
    out = currentFrequency ? currentFrequency : bufferDescription.format.samplesPerSecond;
    return true;
}

// OpenAL has no play-position notifications.
bool AlSoundBuffer::setNotificationPositions(int, const SoundNotifyPosition*)
{
    return false;
}

std::shared_ptr<SoundBuffer3D> AlSoundBuffer::query3D()
{
    if (!entry3D)
        return nullptr;
    // The 3D interface keeps its buffer alive, as a second interface of it.
    return std::shared_ptr<SoundBuffer3D>(shared_from_this(), entry3D.get());
}

void AlSoundBuffer::apply3D()
{
    if (!entry3D || !alSource)
        return;
    alCore->makeCurrent();
    const Buffer3DState& s = entry3D->applied;
    const ListenerState& listener = alCore->scene->appliedListener;
    // World positions are OpenAL's own (the same right-handed axes as the
    // game's drawing). Head-relative ones count z ahead of the listener,
    // where OpenAL looks along -z: their z is negated.
    const bool relative = s.mode == kSoundMode3DHeadRelative;
    const float zSign = relative ? -1.0f : 1.0f;
    if (s.mode == kSoundMode3DDisable) {
        alSourcei(alSource, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(alSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    } else {
        alSourcei(alSource, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
        alSource3f(alSource, AL_POSITION, s.position.x, s.position.y, zSign * s.position.z);
    }
    alSource3f(alSource, AL_VELOCITY, s.velocity.x, s.velocity.y, zSign * s.velocity.z);
    alSourcef(alSource, AL_REFERENCE_DISTANCE, s.minDistance);
    alSourcef(alSource, AL_MAX_DISTANCE, s.maxDistance);
    alSourcef(alSource, AL_ROLLOFF_FACTOR, listener.rolloffFactor);
    alSource3f(alSource, AL_DIRECTION, s.coneOrientation.x, s.coneOrientation.y,
               zSign * s.coneOrientation.z);
    alSourcef(alSource, AL_CONE_INNER_ANGLE, static_cast<ALfloat>(s.coneInsideAngle));
    alSourcef(alSource, AL_CONE_OUTER_ANGLE, static_cast<ALfloat>(s.coneOutsideAngle));
    alSourcef(alSource, AL_CONE_OUTER_GAIN, volumeToGain(s.coneOutsideVolume));
    // The buffer mutes beyond its maximum distance.
    muted = s.mode != kSoundMode3DDisable && listenerDistance(listener, s) > s.maxDistance;
    applyGain();
}

} // namespace platform
