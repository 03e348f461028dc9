#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/microphone/EnhancedMicrophoneManager.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/MicrophoneDevices.h"
#include "platform/host/SyntheticMicrophone.h"

namespace lumio::media {

class MicrophoneCore;
class MicrophoneInstance;
class MicrophoneInstanceManager;

// The process's microphones: the host's devices for the device profile's microphone setting (SDL's
// capture devices, or the one configured device), enumerated when the manager is made and again on
// refreshCores; the capture engine of each device (one core per device index), made on the first
// request and shared by every player; and the enhanced mode's switch, which every player's instances
// hear of.
class PlatformMicrophoneManager {
public:
    // The name of the one configured device.
    static constexpr std::string_view kDeviceName = "iOSMicrophone";
    // The host's devices for a setting, as they are now.
    using DeviceLister = std::function<host::MicrophoneDeviceList(const std::string& setting)>;

    // Without a lister, the host's (host::listMicrophones).
    explicit PlatformMicrophoneManager(host::DeviceProfile profile, DeviceLister lister = {});
    ~PlatformMicrophoneManager();
    PlatformMicrophoneManager(const PlatformMicrophoneManager&) = delete;
    PlatformMicrophoneManager& operator=(const PlatformMicrophoneManager&) = delete;

    [[nodiscard]] int32_t deviceCount() const;
    [[nodiscard]] int32_t defaultIndex() const;
    // None outside the device list.
    [[nodiscard]] std::optional<std::string> deviceName(int32_t index) const;
    // A new instance on the core of a device index (a new core takes the settings' gain and echo
    // suppression), registered with the core under the lock that refreshCores takes, so that a refresh
    // never retires the core before its instance holds it.
    [[nodiscard]] std::unique_ptr<MicrophoneInstance> makeInstance(int32_t index, int32_t gain, bool echoSuppression,
                                                                   bool defaultRequested);
    // Destroys the instances under that lock too: a core stays until its last instance has let go.
    void dropInstances(std::vector<std::unique_ptr<MicrophoneInstance>> instances);
    // Enumerates the devices again. A core whose device is listed again (by the same name) takes the
    // device's new index; one whose device is gone keeps capturing for the instances that still hold
    // it, at index -1, and goes once none does (at a later refresh when some still do now).
    void refreshCores();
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
    [[nodiscard]] std::optional<host::MicrophoneDeviceEntry> device(int32_t index) const;
    // The core of a device index, made when there is none; lock_ held.
    [[nodiscard]] MicrophoneCore& findOrCreateCore(int32_t index, int32_t gain, bool echoSuppression);

    const host::DeviceProfile profile_;
    const DeviceLister lister_;
    // Guards the device list (apart from lock_: the cores' lookups read it under lock_).
    mutable std::mutex devicesLock_;
    host::MicrophoneDeviceList devices_;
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
