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
        : Scene3DEntry(std::move(scene)), owner_(owner)
    {}
    void onCommitted() override { owner_.apply3D(); }

private:
    AlSoundBuffer& owner_;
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
    if (!buffer->buffer_ || !buffer->source_)
        return nullptr;
    return buffer;
}

AlSoundBuffer::AlSoundBuffer(std::shared_ptr<AlCore> core,
                             const SoundBufferDescription& description)
    : core_(std::move(core)), description_(description)
{
    core_->add(this);
    alGetError();
    alGenBuffers(1, &buffer_);
    if (alGetError() != AL_NO_ERROR) {
        buffer_ = 0;
        return;
    }
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        source_ = 0;
        return;
    }
    if (description.flags & kSoundCtrl3D) {
        entry3D_ = std::make_unique<Entry>(core_->scene, *this);
        // A new 3D buffer starts with the default settings in effect.
        entry3D_->applied = entry3D_->pending;
        apply3D();
    } else {
        // Plain sounds are not positioned: they sound at the listener.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

AlSoundBuffer::~AlSoundBuffer()
{
    entry3D_.reset();
    releaseAl();
    core_->remove(this);
}

void AlSoundBuffer::releaseAl()
{
    if (!core_->isOpen())
        return;
    core_->makeCurrent();
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    if (buffer_)
        alDeleteBuffers(1, &buffer_);
    source_ = 0;
    buffer_ = 0;
    attached_ = false;
}

void* AlSoundBuffer::lock(uint32_t& bytes)
{
    if (locked_ || !source_)
        return nullptr;
    staging_.assign(description_.bytes, 0);
    locked_ = true;
    bytes = description_.bytes;
    return staging_.data();
}

bool AlSoundBuffer::unlock(uint32_t bytesWritten)
{
    if (!locked_ || bytesWritten > staging_.size() || !source_)
        return false;
    locked_ = false;
    core_->makeCurrent();
    alGetError();
    // A buffer in use by its source can't take new data: detach it first.
    if (attached_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        attached_ = false;
    }
    // OpenAL takes whole sample frames only.
    const uint32_t frame = description_.format.blockAlign;
    const uint32_t bytes = static_cast<uint32_t>(staging_.size()) / frame * frame;
    alBufferData(buffer_, alFormat(description_.format), staging_.data(),
                 static_cast<ALsizei>(bytes),
                 static_cast<ALsizei>(description_.format.samplesPerSecond));
    std::vector<uint8_t>().swap(staging_);
    if (alGetError() != AL_NO_ERROR)
        return false;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    attached_ = alGetError() == AL_NO_ERROR;
    return attached_;
}

bool AlSoundBuffer::play(bool loop)
{
    if (!source_)
        return false;
    core_->makeCurrent();
    alGetError();
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && attached_)
        alSourcePlay(source_);
    return alGetError() == AL_NO_ERROR;
}

bool AlSoundBuffer::stop()
{
    if (!source_)
        return false;
    core_->makeCurrent();
    alGetError();
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        alSourcePause(source_);
    return alGetError() == AL_NO_ERROR;
}

bool AlSoundBuffer::getStatus(uint32_t& status)
{
    if (!source_)
        return false;
    core_->makeCurrent();
    alGetError();
    ALint state = AL_INITIAL;
    ALint looping = AL_FALSE;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_LOOPING, &looping);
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
    return source_ != 0;
}

void AlSoundBuffer::applyGain()
{
    alSourcef(source_, AL_GAIN, muted_ ? 0.0f : volumeToGain(volume_));
}

bool AlSoundBuffer::setVolume(int32_t volume)
{
    if (!isValidVolume(volume) || !source_)
        return false;
    core_->makeCurrent();
    alGetError();
    volume_ = volume;
    applyGain();
    return alGetError() == AL_NO_ERROR;
}

bool AlSoundBuffer::getVolume(int32_t& out)
{
    out = volume_;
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
    if (!isValidFrequency(hz) || !source_)
        return false;
    core_->makeCurrent();
    alGetError();
    const float pitch = hz ? static_cast<float>(hz) / description_.format.samplesPerSecond : 1.0f;
    alSourcef(source_, AL_PITCH, pitch);
    if (alGetError() != AL_NO_ERROR)
        return false;
    frequency_ = hz;
    return true;
}

bool AlSoundBuffer::getFrequency(uint32_t& out)
{
    out = frequency_ ? frequency_ : description_.format.samplesPerSecond;
    return true;
}

// OpenAL has no play-position notifications.
bool AlSoundBuffer::setNotificationPositions(int, const SoundNotifyPosition*)
{
    return false;
}

std::shared_ptr<SoundBuffer3D> AlSoundBuffer::query3D()
{
    if (!entry3D_)
        return nullptr;
    // The 3D interface keeps its buffer alive, as a second interface of it.
    return std::shared_ptr<SoundBuffer3D>(shared_from_this(), entry3D_.get());
}

void AlSoundBuffer::apply3D()
{
    if (!entry3D_ || !source_)
        return;
    core_->makeCurrent();
    const Buffer3DState& s = entry3D_->applied;
    const ListenerState& listener = core_->scene->appliedListener;
    // World positions are OpenAL's own (the same right-handed axes as the
    // game's drawing). Head-relative ones count z ahead of the listener,
    // where OpenAL looks along -z: their z is negated.
    const bool relative = s.mode == kSoundMode3DHeadRelative;
    const float zSign = relative ? -1.0f : 1.0f;
    if (s.mode == kSoundMode3DDisable) {
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    } else {
        alSourcei(source_, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
        alSource3f(source_, AL_POSITION, s.position.x, s.position.y, zSign * s.position.z);
    }
    alSource3f(source_, AL_VELOCITY, s.velocity.x, s.velocity.y, zSign * s.velocity.z);
    alSourcef(source_, AL_REFERENCE_DISTANCE, s.minDistance);
    alSourcef(source_, AL_MAX_DISTANCE, s.maxDistance);
    alSourcef(source_, AL_ROLLOFF_FACTOR, listener.rolloffFactor);
    alSource3f(source_, AL_DIRECTION, s.coneOrientation.x, s.coneOrientation.y,
               zSign * s.coneOrientation.z);
    alSourcef(source_, AL_CONE_INNER_ANGLE, static_cast<ALfloat>(s.coneInsideAngle));
    alSourcef(source_, AL_CONE_OUTER_ANGLE, static_cast<ALfloat>(s.coneOutsideAngle));
    alSourcef(source_, AL_CONE_OUTER_GAIN, volumeToGain(s.coneOutsideVolume));
    // The buffer mutes beyond its maximum distance.
    muted_ = s.mode != kSoundMode3DDisable && listenerDistance(listener, s) > s.maxDistance;
    applyGain();
}

} // namespace platform
