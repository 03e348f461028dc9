#include "services/misc/MicrophoneProvider.h"

#include <array>

#include "api_constants.h"

namespace lumio {

MicrophoneScriptInstance* MicrophoneProvider::getDevice(int32_t index, bool enhanced) {
    // Content without enhanced microphones gets none, and the capture mode stays as it is.
    if (enhanced && script_.apiLevel() < kFirstPermissionApiLevel) return nullptr;
    // The mode is one flag for the process: each request sets it to its own kind.
    manager_.setEnhancedEnabled(enhanced);
    script_.requireSecurityContext();
    MicrophoneDevice* device = manager_.deviceAt(index);
    if (device == nullptr) return nullptr;
    // Every request makes a new instance; it becomes the shared device's current one.
    MicrophoneScriptInstance* instance = script_.newInstance(*device);
    device->setCurrentInstance(instance);
    device->refreshCapture(false);
    return instance;
}

std::optional<std::vector<std::u16string>> MicrophoneProvider::names() {
    script_.requireSecurityContext();
    auto listed = manager_.names();
    if (!listed) return std::nullopt;
    std::vector<std::u16string> result;
    for (auto& name : *listed) {
        if (!name) break;
        result.push_back(std::move(*name));
    }
    return result;
}

std::string_view MicrophoneProvider::permissionStatus() const {
    static constexpr std::array<std::string_view, 3> kMicrophonePermissionNames = {
        vexcore::api_constants::PermissionStatus::GRANTED, vexcore::api_constants::PermissionStatus::UNKNOWN,
        vexcore::api_constants::PermissionStatus::DENIED};
    if (script_.apiLevel() < kFirstPermissionApiLevel) return kMicrophonePermissionNames[0];
    const int32_t authorisation = script_.platformAuthorisation();
    return authorisation >= 0 && authorisation <= 2 ? kMicrophonePermissionNames[static_cast<size_t>(authorisation)]
                                                    : kMicrophonePermissionNames[2];
}

}  // namespace lumio
