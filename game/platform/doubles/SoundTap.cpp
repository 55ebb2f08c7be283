// The pass-through sound tap: a buffer that forwards every call to the
// wrapped device's buffer and notes its plays and stops.
#include "platform/doubles/SoundTap.h"

namespace platform {
namespace {

class TapBuffer : public SoundBuffer {
public:
    TapBuffer(std::shared_ptr<SoundBuffer> inner, std::string file,
              std::shared_ptr<SoundTapLog> log)
        : inner_(std::move(inner)), file_(std::move(file)), log_(std::move(log))
    {}

    void* lock(uint32_t& bytes) override { return inner_->lock(bytes); }
    bool unlock(uint32_t bytesWritten) override { return inner_->unlock(bytesWritten); }
    bool play(bool loop) override
    {
        log_->record(loop ? "play loop" : "play once", file_);
        return inner_->play(loop);
    }
    bool stop() override
    {
        log_->record("stop", file_);
        return inner_->stop();
    }
    bool getStatus(uint32_t& status) override { return inner_->getStatus(status); }
    bool restore() override { return inner_->restore(); }
    bool setVolume(int32_t volume) override { return inner_->setVolume(volume); }
    bool getVolume(int32_t& out) override { return inner_->getVolume(out); }
    bool setPan(int32_t pan) override { return inner_->setPan(pan); }
    bool getPan(int32_t& out) override { return inner_->getPan(out); }
    bool setFrequency(uint32_t hz) override { return inner_->setFrequency(hz); }
    bool getFrequency(uint32_t& out) override { return inner_->getFrequency(out); }
    bool setNotificationPositions(int count, const SoundNotifyPosition* positions) override
    {
        return inner_->setNotificationPositions(count, positions);
    }
    std::shared_ptr<SoundBuffer3D> query3D() override { return inner_->query3D(); }

private:
    std::shared_ptr<SoundBuffer> inner_;
    std::string file_;
    std::shared_ptr<SoundTapLog> log_;
};

} // namespace

void SoundTapLog::record(const char* action, const std::string& file)
{
    events.push_back({frame ? frame() : 0, action, file});
}

std::vector<SoundTapEvent> SoundTapLog::on(const std::string& file) const
{
    std::vector<SoundTapEvent> out;
    for (const SoundTapEvent& e : events) {
        if (e.file == file)
            out.push_back(e);
    }
    return out;
}

SoundTapDevice::SoundTapDevice(std::shared_ptr<SoundDevice> inner) : inner_(std::move(inner)) {}

bool SoundTapDevice::setCooperativeLevel(const void* window)
{
    return inner_ && inner_->setCooperativeLevel(window);
}

std::shared_ptr<PrimarySoundBuffer> SoundTapDevice::createPrimaryBuffer()
{
    return inner_ ? inner_->createPrimaryBuffer() : nullptr;
}

std::shared_ptr<SoundBuffer> SoundTapDevice::createBuffer(const SoundBufferDescription& description)
{
    if (!inner_)
        return nullptr;
    std::shared_ptr<SoundBuffer> buffer = inner_->createBuffer(description);
    if (!buffer)
        return nullptr;
    return std::make_shared<TapBuffer>(std::move(buffer), description.file, log);
}

void SoundTapDevice::close()
{
    if (inner_)
        inner_->close();
}

} // namespace platform
