// A pass-through tap on a sound device: every call goes on to the device it
// wraps (the real one, so the output still sounds or reaches OpenAL Soft's
// wave file), and each play (looping or not) and each stop is kept with the
// frame it happened in and the file of its buffer. A whole-game test puts it
// in front of the game's device to check which music and sounds started and
// stopped when.
#pragma once

#include "platform/SoundDevice.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One play or stop seen by the tap.
struct SoundTapEvent {
    long frame = 0;
    std::string action; // "play once", "play loop" or "stop"
    std::string file;   // the file the buffer was filled from
};

// What the tap has seen, shared by the device and every buffer it made.
struct SoundTapLog {
    std::vector<SoundTapEvent> events;
    // Asked at every play and stop for the current frame (0 without one).
    std::function<long()> frame;

    void record(const char* action, const std::string& file);
    // The events on buffers of `file`, in order.
    std::vector<SoundTapEvent> on(const std::string& file) const;
};

class SoundTapDevice : public SoundDevice {
public:
    // Wraps `inner` (null: every call fails, as without a device).
    explicit SoundTapDevice(std::shared_ptr<SoundDevice> inner);

    bool setCooperativeLevel(const void* window) override;
    std::shared_ptr<PrimarySoundBuffer> createPrimaryBuffer() override;
    std::shared_ptr<SoundBuffer> createBuffer(const SoundBufferDescription& description) override;
    void close() override;

    std::shared_ptr<SoundTapLog> log = std::make_shared<SoundTapLog>();

private:
    std::shared_ptr<SoundDevice> tapped;
};

} // namespace platform
