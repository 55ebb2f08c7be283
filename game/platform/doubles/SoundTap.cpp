// The pass-through sound tap: a buffer that forwards every call to the
// wrapped device's buffer and notes its plays and stops.
#include "platform/doubles/SoundTap.h"

namespace platform {
namespace {

// Wraps one buffer of the wrapped device. Only play and stop are logged, with the file given at
// creation; every other call and every result passes straight through.
class TapBuffer : public SoundBuffer {
public:
    TapBuffer(std::shared_ptr<SoundBuffer> inner, std::string file,
              std::shared_ptr<SoundTapLog> log)
        : tapped(std::move(inner)), fileName(std::move(file)), tapLog(std::move(log))
    {}

    void* lock(uint32_t& bytes) override { return tapped->lock(bytes); }
    bool unlock(uint32_t bytesWritten) override { return tapped->unlock(bytesWritten); }
    bool play(bool loop) override
    {
        // The event is logged before the call goes on, so a play is kept even when the wrapped
        // buffer's play fails.
        tapLog->record(loop ? "play loop" : "play once", fileName);
        return tapped->play(loop);
    }
    bool stop() override
    {
        tapLog->record("stop", fileName);
        return tapped->stop();
    }
    bool getStatus(uint32_t& status) override { return tapped->getStatus(status); }
    bool restore() override { return tapped->restore(); }
    bool setVolume(int32_t volume) override { return tapped->setVolume(volume); }
    bool getVolume(int32_t& out) override { return tapped->getVolume(out); }
    bool setPan(int32_t pan) override { return tapped->setPan(pan); }
    bool getPan(int32_t& out) override { return tapped->getPan(out); }
    bool setFrequency(uint32_t hz) override { return tapped->setFrequency(hz); }
    bool getFrequency(uint32_t& out) override { return tapped->getFrequency(out); }
    bool setNotificationPositions(int count, const SoundNotifyPosition* positions) override
    {
        return tapped->setNotificationPositions(count, positions);
    }
    std::shared_ptr<SoundBuffer3D> query3D() override { return tapped->query3D(); }

private:
    std::shared_ptr<SoundBuffer> tapped;
    std::string fileName;
    std::shared_ptr<SoundTapLog> tapLog;
};

} // namespace

void SoundTapLog::record(const char* action, const std::string& file)
{
    // With no frame callback set, events are stamped with frame 0.
    events.push_back({frame ? frame() : 0, action, file});
}

// Matches the file exactly and keeps log order; a file with no events gives an empty list.
std::vector<SoundTapEvent> SoundTapLog::on(const std::string& file) const
{
    std::vector<SoundTapEvent> out;
    for (const SoundTapEvent& e : events) {
        if (e.file == file)
            out.push_back(e);
    }
    return out;
}

SoundTapDevice::SoundTapDevice(std::shared_ptr<SoundDevice> inner) : tapped(std::move(inner)) {}

bool SoundTapDevice::setCooperativeLevel(const void* window)
{
    // Without a wrapped device this returns false without calling anything.
    return tapped && tapped->setCooperativeLevel(window);
}

std::shared_ptr<PrimarySoundBuffer> SoundTapDevice::createPrimaryBuffer()
{
    return tapped ? tapped->createPrimaryBuffer() : nullptr;
}

std::shared_ptr<SoundBuffer> SoundTapDevice::createBuffer(const SoundBufferDescription& description)
{
    if (!tapped)
        return nullptr;
    // A failed creation gives null and is not wrapped, so no events can ever be logged for that
    // file.
    std::shared_ptr<SoundBuffer> buffer = tapped->createBuffer(description);
    if (!buffer)
        return nullptr;
    // Every wrapper shares the device's one log, so plays and stops from all buffers land in a
    // single list in call order.
    return std::make_shared<TapBuffer>(std::move(buffer), description.file, log);
}

void SoundTapDevice::close()
{
    // Only the call is passed on; each tap buffer still holds its wrapped buffer through its
    // shared pointer.
    if (tapped)
        tapped->close();
}

} // namespace platform
