#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/microphone/EnhancedMicrophoneManager.h"
#include "shell/host/DeviceProfile.h"
#include "shell/host/SyntheticMicrophone.h"

namespace lumio::media {

class MicrophoneCore;
class MicrophoneInstanceManager;

// The process's microphones: the host has the one microphone of the device profile, whose capture
// engine (one core per device index) is made on the first request and shared by every player; and the
// enhanced mode's switch, which every player's instances hear of.
class PlatformMicrophoneManager {
public:
    static constexpr std::string_view kDeviceName = "iOSMicrophone";

    explicit PlatformMicrophoneManager(host::DeviceProfile profile);
    ~PlatformMicrophoneManager();
    PlatformMicrophoneManager(const PlatformMicrophoneManager&) = delete;
    PlatformMicrophoneManager& operator=(const PlatformMicrophoneManager&) = delete;

    [[nodiscard]] int32_t deviceCount() const { return 1; }
    [[nodiscard]] int32_t defaultIndex() const { return 0; }
    // None outside the device list.
    [[nodiscard]] std::optional<std::string> deviceName(int32_t index) const;
    // The core of a device index; a new one takes the settings' gain and echo suppression.
    [[nodiscard]] MicrophoneCore& findOrCreateCore(int32_t index, int32_t gain, bool echoSuppression);
    // "granted", "denied" or "unknown".
    [[nodiscard]] const std::string& permissionStatus() const { return profile_.microphonePermission; }
    // Waits until the capture has handled the samples the engine's clock has reached.
    void catchUp();

    // The players' instance managers, whose instances a mode switch detaches.
    void addPlayer(MicrophoneInstanceManager& player);
    void removePlayer(MicrophoneInstanceManager& player);
    // Switches the enhanced mode; a change detaches every instance of every player (they report
    // themselves unavailable and new requests make new ones) and stops and restarts every speaker
    // (dropping what it queued) on the output of the new mode.
    // Running captures reopen in the new mode.
    void setEnhancedMode(bool enabled);
    [[nodiscard]] EnhancedMicrophoneManager& enhanced() { return enhanced_; }
    // How the cores learn that the process's sound mixer plays (with echo suppression on, a capture
    // halves its samples while the mixer's output is open or some speaker plays). Any thread reads it.
    void setMixerOpenCheck(bool (*mixerOpen)()) { mixerOpen_.store(mixerOpen, std::memory_order_release); }
    // The mixer's output is open or not every speaker is idle. Capture threads.
    [[nodiscard]] bool outputPlaying() const;

private:
    const host::DeviceProfile profile_;
    host::SyntheticMicrophone synthetic_;
    EnhancedMicrophoneManager enhanced_;
    std::atomic<bool (*)()> mixerOpen_{nullptr};
    // Guards the cores and the players.
    std::mutex lock_;
    std::vector<MicrophoneInstanceManager*> players_;
    // After the synthetic microphone: the cores stop their captures before it goes.
    std::vector<std::unique_ptr<MicrophoneCore>> cores_;
};

// The process-wide manager over the device profile of the environment (the default profile when the
// environment's is unusable).
[[nodiscard]] PlatformMicrophoneManager& platformMicrophoneManager();

}  // namespace lumio::media
