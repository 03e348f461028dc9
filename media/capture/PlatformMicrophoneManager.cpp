#include "media/capture/PlatformMicrophoneManager.h"

#include "media/capture/HostMicrophone.h"
#include "media/microphone/MicrophoneCore.h"

namespace lumio::media {

PlatformMicrophoneManager::PlatformMicrophoneManager(host::DeviceProfile profile) : profile_(std::move(profile)) {}

PlatformMicrophoneManager::~PlatformMicrophoneManager() = default;

std::optional<std::string> PlatformMicrophoneManager::deviceName(int32_t index) const {
    if (index < 0 || index >= deviceCount()) return std::nullopt;
    return std::string(kDeviceName);
}

MicrophoneCore& PlatformMicrophoneManager::findOrCreateCore(int32_t index, int32_t gain, bool echoSuppression) {
    std::lock_guard hold(lock_);
    for (const auto& core : cores_) {
        if (core->index() == index) return *core;
    }
    auto devices = [this] { return std::make_unique<HostMicrophone>(synthetic_, profile_.microphone); };
    cores_.insert(cores_.begin(), std::make_unique<MicrophoneCore>(index, deviceName(index).value_or(std::string()),
                                                                    gain, echoSuppression, devices));
    return *cores_.front();
}

PlatformMicrophoneManager& platformMicrophoneManager() {
    static PlatformMicrophoneManager manager(host::deviceProfileFromEnvironment().profile.value_or(host::DeviceProfile{}));
    return manager;
}

}  // namespace lumio::media
