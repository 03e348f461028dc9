#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "media/microphone/MicrophoneDevice.h"

namespace lumio::media {

class MicrophoneCore;

// The process's switch of the enhanced (voice-processing) microphone mode and its one shared capture
// device. In enhanced mode a core captures through the shared device, which only one core holds at a
// time: a core that needs it takes it from the other core, whose capture is stopped and whose
// instances are detached first. While on hold, cores do not take the shared device.
class EnhancedMicrophoneManager {
public:
    using DeviceFactory = std::function<std::unique_ptr<MicrophoneDevice>()>;

    explicit EnhancedMicrophoneManager(DeviceFactory sharedDevices) : sharedDevices_(std::move(sharedDevices)) {}
    EnhancedMicrophoneManager(const EnhancedMicrophoneManager&) = delete;
    EnhancedMicrophoneManager& operator=(const EnhancedMicrophoneManager&) = delete;

    [[nodiscard]] bool enabled() const { return enabled_.load(std::memory_order_acquire); }
    // True when the mode changed (the caller then detaches every player's instances).
    bool setEnabled(bool enabled) { return enabled_.exchange(enabled, std::memory_order_acq_rel) != enabled; }
    [[nodiscard]] bool onHold() const { return hold_.load(std::memory_order_acquire); }
    void setHold(bool hold) { hold_.store(hold, std::memory_order_release); }

    // The shared device for core, made on first use; taken from the core that holds it, after that core's
    // capture thread has stopped. Null when it cannot be made. Runs on core's capture thread.
    [[nodiscard]] MicrophoneDevice* acquireShared(MicrophoneCore& core);
    // Core has closed the shared device.
    void releaseShared(const MicrophoneCore& core);

private:
    const DeviceFactory sharedDevices_;
    std::atomic<bool> enabled_{false};
    std::atomic<bool> hold_{false};
    std::mutex lock_;
    std::unique_ptr<MicrophoneDevice> shared_;
    MicrophoneCore* holder_ = nullptr;
};

}  // namespace lumio::media
