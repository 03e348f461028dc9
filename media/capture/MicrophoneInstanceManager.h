#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumio::media {

class MicrophoneInstance;
class PlatformMicrophoneManager;

// The player's settings the microphones read: the gain and echo suppression a new core starts with
// ("gain", "echosuppression"), and the name of the microphone to use as the default
// ("defaultmicrophone"; empty for none).
class MicrophoneSettingsStore {
public:
    [[nodiscard]] virtual int32_t microphoneGain() = 0;
    [[nodiscard]] virtual bool microphoneEchoSuppression() = 0;
    [[nodiscard]] virtual std::string defaultMicrophone() = 0;

protected:
    ~MicrophoneSettingsStore() = default;
};

// A player's microphones: the instances its scripts asked for (newest first), the lookup by index and
// of the default microphone, the device names, and the once-a-frame run of every instance.
class MicrophoneInstanceManager {
public:
    MicrophoneInstanceManager(PlatformMicrophoneManager& microphones, MicrophoneSettingsStore& settings);
    ~MicrophoneInstanceManager();
    MicrophoneInstanceManager(const MicrophoneInstanceManager&) = delete;
    MicrophoneInstanceManager& operator=(const MicrophoneInstanceManager&) = delete;

    // The instance for a device index, -1 meaning the default microphone; null outside the device list.
    // An instance of the same core asked for the same way (by default or by index) that is not detached
    // is reused.
    [[nodiscard]] MicrophoneInstance* getMicrophone(int32_t index);
    // The index the "defaultmicrophone" setting names, else the system's default.
    [[nodiscard]] int32_t defaultIndex();
    // Index -1 is the default microphone's; none outside the list.
    [[nodiscard]] std::optional<std::string> deviceName(int32_t index);
    // The devices' names, enumerated again (see PlatformMicrophoneManager::refreshCores).
    [[nodiscard]] std::vector<std::optional<std::string>> names();
    // Whether the instance is one of this player's (and so still alive).
    [[nodiscard]] bool owns(const MicrophoneInstance* instance) const;
    // Marks every instance detached: the capture mode switched under them.
    void detachAll();
    // One player frame of every instance, once the capture has caught up with the clock; the detached
    // instances, having reported it, are dropped after.
    void frameStep();
    void clear();

private:
    PlatformMicrophoneManager& microphones_;
    MicrophoneSettingsStore& settings_;
    std::vector<std::unique_ptr<MicrophoneInstance>> instances_;
    int32_t cachedDefaultIndex_ = -1;
};

}  // namespace lumio::media
