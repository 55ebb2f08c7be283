// The OpenAL Soft device: opening the default output with the game's output
// rate, the primary buffer (output format, master gain, pause and resume)
// and the listener, whose deferred settings reach OpenAL at commit.
#include "platform/SoundOpenAl.h"

#include <AL/alext.h>

namespace platform {
namespace {

constexpr ALCint kDefaultFrequency = 22050;

class AlListener : public SceneListener {
public:
    explicit AlListener(std::shared_ptr<AlCore> core)
        : SceneListener(core->scene), alCore(std::move(core))
    {}

    bool commit() override
    {
        if (!alCore->isOpen())
            return false;
        alCore->makeCurrent();
        // Everything set since the last commit takes effect in one mix.
        alCore->deferUpdates();
        alGetError();
        SceneListener::commit();
        const bool ok = alGetError() == AL_NO_ERROR;
        alCore->processUpdates();
        return ok;
    }

protected:
    bool onCommitted() override
    {
        const ListenerState& l = ownerScene->appliedListener;
        // Positions and velocities pass as they are: the game's world axes
        // are OpenAL's. The sound system hands the front turned half about
        // the vertical, (-x, y, -z) of the camera's view, for a device with
        // left-handed axes; turned back, OpenAL's listener faces the view
        // (and its right, front x top, is the screen's right).
        alListener3f(AL_POSITION, l.position.x, l.position.y, l.position.z);
        alListener3f(AL_VELOCITY, l.velocity.x, l.velocity.y, l.velocity.z);
        const ALfloat orientation[6] = {-l.front.x, l.front.y, -l.front.z,
                                        l.top.x,    l.top.y,   l.top.z};
        alListenerfv(AL_ORIENTATION, orientation);
        alDopplerFactor(l.dopplerFactor);
        // The distance factor is metres per world unit; OpenAL wants the
        // speed of sound in world units per second.
        alSpeedOfSound(343.3f / l.distanceFactor);
        return true;
    }

private:
    std::shared_ptr<AlCore> alCore;
};

class AlPrimary : public PrimarySoundBuffer {
public:
    explicit AlPrimary(std::shared_ptr<AlCore> core) : alCore(std::move(core)) {}

    bool setFormat(const SoundFormat& format) override
    {
        if (!isAcceptableFormat(format) || !alCore->isOpen())
            return false;
        // OpenAL Soft mixes at the device's rate; the sample type and the
        // channel layout of a playback device come from its configuration.
        if (format.samplesPerSecond != alCore->frequency)
            return alCore->resetFrequency(format.samplesPerSecond);
        return true;
    }
    bool setVolume(int32_t volume) override
    {
        if (!isValidVolume(volume) || !alCore->isOpen())
            return false;
        alCore->makeCurrent();
        alGetError();
        alListenerf(AL_GAIN, volumeToGain(volume));
        if (alGetError() != AL_NO_ERROR)
            return false;
        currentVolume = volume;
        return true;
    }
    bool getVolume(int32_t& out) override
    {
        out = currentVolume;
        return true;
    }
    // OpenAL has no balance control of the whole output.
    bool setPan(int32_t) override { return false; }
    bool getPan(int32_t&) override { return false; }
    bool play() override { return alCore->resumeDevice(); }
    bool stop() override { return alCore->pauseDevice(); }
    std::shared_ptr<SoundListener> queryListener() override
    {
        return std::make_shared<AlListener>(alCore);
    }

private:
    std::shared_ptr<AlCore> alCore;
    int32_t currentVolume = 0;
};

} // namespace

// ---- core -------------------------------------------------------------------

std::shared_ptr<AlCore> AlCore::open()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return nullptr;
    const ALCint attributes[] = {
        ALC_FREQUENCY, kDefaultFrequency, ALC_MONO_SOURCES, 1024, ALC_STEREO_SOURCES, 256, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    std::shared_ptr<AlCore> core(new AlCore());
    core->device = device;
    core->context = context;
    core->makeCurrent();
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    core->frequency = static_cast<uint32_t>(frequency);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return core;
}

AlCore::~AlCore()
{
    close();
}

void AlCore::close()
{
    if (!context)
        return;
    makeCurrent();
    // Buffers that outlive the device (sounds nobody destroys) give up
    // their sources and samples here, so that the context and the device
    // can go and the output is finished.
    for (AlSoundBuffer* buffer : openBuffers)
        buffer->releaseAl();
    openBuffers.clear();
    if (alcGetCurrentContext() == context)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

void AlCore::add(AlSoundBuffer* buffer)
{
    openBuffers.push_back(buffer);
}

void AlCore::remove(AlSoundBuffer* buffer)
{
    std::erase(openBuffers, buffer);
}

void AlCore::makeCurrent() const
{
    if (context && alcGetCurrentContext() != context)
        alcMakeContextCurrent(context);
}

bool AlCore::resetFrequency(uint32_t hz)
{
    if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_HRTF"))
        return false;
    auto reset =
        reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(device, "alcResetDeviceSOFT"));
    if (!reset)
        return false;
    const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(hz), 0};
    if (!reset(device, attributes))
        return false;
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    this->frequency = static_cast<uint32_t>(frequency);
    return true;
}

bool AlCore::pauseDevice()
{
    if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device"))
        return false;
    auto pause =
        reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    if (!pause)
        return false;
    pause(device);
    return alcGetError(device) == ALC_NO_ERROR;
}

bool AlCore::resumeDevice()
{
    if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device"))
        return false;
    auto resume =
        reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
    if (!resume)
        return false;
    resume(device);
    return alcGetError(device) == ALC_NO_ERROR;
}

void AlCore::deferUpdates() const
{
    if (context && alIsExtensionPresent("AL_SOFT_deferred_updates"))
        if (auto defer =
                reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT")))
            defer();
}

void AlCore::processUpdates() const
{
    if (context && alIsExtensionPresent("AL_SOFT_deferred_updates"))
        if (auto process =
                reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT")))
            process();
}

// ---- device -----------------------------------------------------------------

void AlSoundDevice::close()
{
    alCore->close();
}

bool AlSoundDevice::setCooperativeLevel(const void*)
{
    // OpenAL output is not tied to a window: the device serves the game's
    // window as soon as it is open.
    return true;
}

std::shared_ptr<PrimarySoundBuffer> AlSoundDevice::createPrimaryBuffer()
{
    return std::make_shared<AlPrimary>(alCore);
}

std::shared_ptr<SoundBuffer> AlSoundDevice::createBuffer(const SoundBufferDescription& description)
{
    if (!isAcceptableBuffer(description))
        return nullptr;
    return AlSoundBuffer::create(alCore, description);
}

std::shared_ptr<SoundDevice> openDefaultSoundDevice()
{
    auto core = AlCore::open();
    if (!core)
        return nullptr;
    return std::make_shared<AlSoundDevice>(std::move(core));
}

} // namespace platform
