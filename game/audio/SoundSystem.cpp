// The sound system: the device, the primary buffer with the game's output
// format and the 3D listener, and the creation of every sound's buffer.
#include "audio/SoundSystem.h"

#include "audio/Sound.h"
#include "audio/Sound3D.h"
#include "audio/WaveFile.h"
#include "core/InitOrder.h"
#include "platform/SoundDevice.h"

#include <algorithm>
#include <cmath>
#include <string>

// The default constructor runs during static construction, at the place
// KV_INIT_ORDER(SOUND_SYSTEM) gives it, so the device is opened before init ever gets a window.
KV_INIT_ORDER(SOUND_SYSTEM) SoundSystem g_soundSystem;

namespace {

// Buffer flags: plain sounds, and 3D sounds that mute beyond their maximum distance.
constexpr uint32_t kPlainSoundFlags = platform::kSoundStatic | platform::kSoundCtrlFrequency |
                                      platform::kSoundCtrlPan | platform::kSoundCtrlVolume |
                                      platform::kSoundCtrlPositionNotify;
// Unlike the plain flags, these add 3D control and muting beyond the maximum distance, and they
// leave out position notification.
constexpr uint32_t k3DSoundFlags = platform::kSoundStatic | platform::kSoundCtrl3D |
                                   platform::kSoundCtrlFrequency | platform::kSoundCtrlPan |
                                   platform::kSoundCtrlVolume | platform::kSoundMute3DAtMaxDistance;

// Copies the six fields the device format has; extraSize has no counterpart and is not carried
// over.
platform::SoundFormat toDeviceFormat(const WaveFormat& f)
{
    platform::SoundFormat out;
    out.formatTag = f.formatTag;
    out.channels = f.channels;
    out.samplesPerSecond = f.samplesPerSecond;
    out.averageBytesPerSecond = f.averageBytesPerSecond;
    out.blockAlign = f.blockAlign;
    out.bitsPerSample = f.bitsPerSample;
    return out;
}

// Opens the file and creates a buffer of its size and format. `opened` says
// whether the file was a readable WAV file at all; a readable one that the
// device refuses leaves one line in the debug log saying why.
std::shared_ptr<platform::SoundBuffer>
createBufferFor(platform::SoundDevice& device, const char* path, uint32_t flags, bool& opened)
{
    // The file closes when `file` leaves scope; only its data size and format are used to describe
    // the buffer.
    WaveFile file;
    opened = file.open(path);
    if (!opened)
        return nullptr;
    WaveFormat format;
    file.getFormat(format);
    platform::SoundBufferDescription description;
    description.flags = flags;
    description.bytes = file.dataSize();
    description.format = toDeviceFormat(format);
    description.file = path;
    // A file whose samples the device cannot play as stated is told here,
    // where the sound is made; the device only refuses it.
    const std::string why = platform::bufferRefusal(description);
    if (!why.empty())
        logRefusedSoundFile(path, why);
    // The buffer is requested even after a logged refusal; a null result is what callers check.
    return device.createBuffer(description);
}

} // namespace

SoundSystem::SoundSystem() : SoundSystem(platform::openDefaultSoundDevice()) {}

SoundSystem::SoundSystem(std::shared_ptr<platform::SoundDevice> newDevice)
    : device(std::move(newDevice))
{
    // With 2 channels of 16 bits, blockAlign is 2 x 16 / 8 = 4, and averageBytesPerSecond is 4 x
    // 22050 = 88200.
    format.formatTag = kWaveFormatPcm;
    format.channels = 2;
    format.samplesPerSecond = 22050;
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(format.channels * format.bitsPerSample / 8);
    format.averageBytesPerSecond = format.blockAlign * format.samplesPerSecond;
    format.extraSize = 0;
}

SoundSystem::~SoundSystem()
{
    release();
}

bool SoundSystem::release()
{
    // The objects obtained from the device are dropped before the device. Resetting empty pointers
    // does nothing, so release after shutDown, or again in the destructor, changes nothing more.
    primaryBuffer.reset();
    listener.reset();
    device.reset();
    return true;
}

bool SoundSystem::shutDown()
{
    // Closing comes first, so the device ends even while sounds and getDevice callers still share
    // it.
    if (device)
        device->close();
    return release();
}

bool SoundSystem::init(const void* window)
{
    if (!device)
        return false;
    // The steps run in order and stop at the first failure, keeping whatever was set up. A refused
    // format leaves primaryBuffer set and listener null, so commit and every listener call then
    // return false.
    if (!device->setCooperativeLevel(window))
        return false;
    primaryBuffer = device->createPrimaryBuffer();
    if (!primaryBuffer)
        return false;
    if (!primaryBuffer->setFormat(toDeviceFormat(format)))
        return false;
    listener = primaryBuffer->queryListener();
    return listener != nullptr;
}

bool SoundSystem::loadSound(const char* path, Sound& sound)
{
    if (!device)
        return false;
    bool opened = false;
    auto buffer = createBufferFor(*device, path, kPlainSoundFlags, opened);
    // An unreadable file returns here with the sound's old buffer untouched; past this point a
    // refused buffer replaces it with null.
    if (!opened)
        return false;
    // A refused buffer leaves the sound without one.
    sound.buffer = std::move(buffer);
    if (!sound.buffer)
        return false;
    // Sound::load fills the new buffer with the file's samples; its result is the method's result.
    return sound.load(path);
}

bool SoundSystem::load3DSound(const char* path, Sound3D& sound3D)
{
    if (!device)
        return false;
    bool opened = false;
    auto buffer = createBufferFor(*device, path, k3DSoundFlags, opened);
    if (!opened)
        return false;
    // The new buffer replaces the old one, and its 3D interface goes with it.
    sound3D.buffer3D.reset();
    sound3D.buffer = std::move(buffer);
    if (!sound3D.buffer)
        return false;
    // When the query fails, the sound keeps its new buffer, buffer3D stays null, and false is
    // returned before load.
    sound3D.buffer3D = sound3D.buffer->query3D();
    if (!sound3D.buffer3D)
        return false;
    return sound3D.load(path);
}

bool SoundSystem::commit()
{
    // Without a listener, as before a successful init, nothing is committed and the result is
    // false.
    return listener && listener->commit();
}

bool SoundSystem::setListenerPosition(float x, float y, float z)
{
    return listener && listener->setPosition({x, y, z});
}

bool SoundSystem::setListenerOrientation(float fx, float fy, float fz, float tx, float ty, float tz)
{
    // A front of (1, 0, 2) reaches the device as (-1, 0, -2).
    return listener && listener->setOrientation({-fx, fy, -fz}, {tx, ty, tz});
}

// ---- wrappers ---------------------------------------------------------------

bool SoundSystem::setFormat(const WaveFormat& newFormat)
{
    // Only stores the format; init is what applies it to the primary buffer, so a change after
    // init takes effect at the next init.
    if (!device)
        return false;
    format = newFormat;
    return true;
}

bool SoundSystem::getRolloffFactor(float& out)
{
    return listener && listener->getRolloffFactor(out);
}

bool SoundSystem::getDopplerFactor(float& out)
{
    return listener && listener->getDopplerFactor(out);
}

bool SoundSystem::getDistanceFactor(float& out)
{
    return listener && listener->getDistanceFactor(out);
}

bool SoundSystem::setRolloffFactor(float f)
{
    return listener && listener->setRolloffFactor(f);
}

bool SoundSystem::setDopplerFactor(float f)
{
    return listener && listener->setDopplerFactor(f);
}

bool SoundSystem::setDistanceFactor(float f)
{
    return listener && listener->setDistanceFactor(f);
}

bool SoundSystem::getListenerPosition(float& x, float& y, float& z)
{
    platform::SoundVector v;
    if (!listener || !listener->getPosition(v))
        return false;
    x = v.x;
    y = v.y;
    z = v.z;
    return true;
}

bool SoundSystem::getListenerVelocity(float& x, float& y, float& z)
{
    platform::SoundVector v;
    if (!listener || !listener->getVelocity(v))
        return false;
    x = v.x;
    y = v.y;
    z = v.z;
    return true;
}

bool SoundSystem::getListenerOrientation(float& fx, float& fy, float& fz, float& tx, float& ty,
                                         float& tz)
{
    platform::SoundVector front, top;
    if (!listener || !listener->getOrientation(front, top))
        return false;
    fx = front.x;
    fy = front.y;
    fz = front.z;
    tx = top.x;
    ty = top.y;
    tz = top.z;
    return true;
}

bool SoundSystem::setListenerVelocity(float x, float y, float z)
{
    return listener && listener->setVelocity({x, y, z});
}

bool SoundSystem::getPrimaryVolume(float& out)
{
    int32_t volume = 0;
    if (!primaryBuffer || !primaryBuffer->getVolume(volume))
        return false;
    // The device volume runs from -10000 to 0: -10000 gives 0.0, -5000 gives 0.5 and 0 gives 1.0.
    out = std::abs(volume + 10000) / 10000.0f;
    return true;
}

bool SoundSystem::getPrimaryPan(float& out)
{
    int32_t pan = 0;
    if (!primaryBuffer || !primaryBuffer->getPan(pan))
        return false;
    // Pan -10000 gives -1.0, 0 gives 0.0 and 10000 gives 1.0.
    out = pan / 10000.0f;
    return true;
}

bool SoundSystem::setPrimaryVolume(float v)
{
    // NaN is refused first because std::clamp would pass it through to the integer cast. v = 0.5
    // sends 5000 - 10000 = -5000, and 1.5 is clamped to 1 and sends 0.
    if (!primaryBuffer || std::isnan(v))
        return false;
    v = std::clamp(v, 0.0f, 1.0f);
    return primaryBuffer->setVolume(static_cast<int32_t>(v * 10000.0f) - 10000);
}

bool SoundSystem::setPrimaryPan(float p)
{
    // The value is checked in double before the int32_t cast; p = -0.25 sends -2500, and NaN or a
    // huge value fails.
    const double d = static_cast<double>(p) * 10000.0;
    if (!primaryBuffer || !(d > -1e9 && d < 1e9))
        return false;
    return primaryBuffer->setPan(static_cast<int32_t>(d));
}

bool SoundSystem::playPrimary()
{
    return primaryBuffer && primaryBuffer->play();
}

bool SoundSystem::stopPrimary()
{
    return primaryBuffer && primaryBuffer->stop();
}

bool SoundSystem::getDevice(std::shared_ptr<platform::SoundDevice>& out)
{
    // This form fails without a device and leaves `out` as it was; the other form returns the
    // pointer, which is null when there is none.
    if (!device)
        return false;
    out = device;
    return true;
}

std::shared_ptr<platform::SoundDevice> SoundSystem::getDevice()
{
    return device;
}
