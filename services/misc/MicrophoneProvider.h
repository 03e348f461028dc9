#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// A script Microphone, which the script side makes and the provider hands back as it is.
class MicrophoneScriptInstance {
protected:
    ~MicrophoneScriptInstance() = default;
};

// One capture device of the player's microphone manager, shared by every script instance made for it;
// the most recent instance is its current one.
class MicrophoneDevice {
public:
    virtual void setCurrentInstance(MicrophoneScriptInstance* instance) = 0;
    virtual void refreshCapture(bool force) = 0;

protected:
    ~MicrophoneDevice() = default;
};

// The player's microphone manager: it makes a device record on the first request for an index and
// decides when a later request reuses it.
class MicrophoneManager {
public:
    // The device at `index` (-1 the default microphone), or null outside the device list.
    [[nodiscard]] virtual MicrophoneDevice* deviceAt(int32_t index) = 0;
    // The device names; none when the manager has no list. An element that is not a string is none.
    [[nodiscard]] virtual std::optional<std::vector<std::optional<std::u16string>>> names() = 0;
    // The process-wide enhanced capture mode.
    virtual void setEnhancedEnabled(bool enabled) = 0;

protected:
    ~MicrophoneManager() = default;
};

// The script side the provider serves: the running content's API level and security context, the
// platform's microphone authorisation, and new script instances.
class MicrophoneScriptSide {
public:
    [[nodiscard]] virtual int32_t apiLevel() const = 0;
    // Raises error 2000 when no code context is active.
    virtual void requireSecurityContext() = 0;
    // The platform's authorisation: 0 granted, 1 not asked yet, 2 denied or restricted.
    [[nodiscard]] virtual int32_t platformAuthorisation() const = 0;
    // A new script Microphone bound to the device.
    [[nodiscard]] virtual MicrophoneScriptInstance* newInstance(MicrophoneDevice& device) = 0;

protected:
    ~MicrophoneScriptSide() = default;
};

// The object behind the static members of the script Microphone class: it turns the manager's devices
// into script instances, lists their names and reports the microphone permission. It holds no state.
class MicrophoneProvider {
public:
    // Content below this API level has no enhanced microphone and is always granted the microphone.
    static constexpr int32_t kFirstPermissionApiLevel = 21;

    MicrophoneProvider(MicrophoneManager& manager, MicrophoneScriptSide& script) : manager_(manager), script_(script) {}

    [[nodiscard]] bool isSupported() const { return true; }
    [[nodiscard]] MicrophoneScriptInstance* getMicrophone(int32_t index) { return getDevice(index, false); }
    [[nodiscard]] MicrophoneScriptInstance* getEnhancedMicrophone(int32_t index) { return getDevice(index, true); }
    // The names up to the first element that is not a string; none without a list.
    [[nodiscard]] std::optional<std::vector<std::u16string>> names();
    // "granted", "unknown" or "denied".
    [[nodiscard]] std::string_view permissionStatus() const;

private:
    MicrophoneScriptInstance* getDevice(int32_t index, bool enhanced);

    MicrophoneManager& manager_;
    MicrophoneScriptSide& script_;
};

}  // namespace lumio
