#include "media/capture/PlatformCameraManager.h"

#include "media/capture/HostPlatformCamera.h"

namespace lumio::media {

PlatformCameraManager::PlatformCameraManager(host::DeviceProfile profile) : profile_(std::move(profile)) {}

PlatformCameraManager::~PlatformCameraManager() = default;

void PlatformCameraManager::enumerate() {
    std::lock_guard lock(lock_);
    if (!cameras_.empty()) return;
    int32_t index = 0;
    for (const host::DeviceProfile::Camera& camera : profile_.cameraList()) {
        cameras_.push_back(std::make_unique<HostPlatformCamera>(*this, index++, camera.name, camera.position));
    }
}

CoreCamera* PlatformCameraManager::findByName(std::string_view name) {
    std::lock_guard lock(lock_);
    enumerate();
    for (const auto& camera : cameras_) {
        if (camera->core().name() == name) return &camera->core();
    }
    return nullptr;
}

HostPlatformCamera* PlatformCameraManager::cameraAt(size_t index) {
    std::lock_guard lock(lock_);
    enumerate();
    return index < cameras_.size() ? cameras_[index].get() : nullptr;
}

size_t PlatformCameraManager::count() {
    std::lock_guard lock(lock_);
    enumerate();
    return cameras_.size();
}

void PlatformCameraManager::suspendOthers(HostPlatformCamera& starting) {
    std::lock_guard lock(lock_);
    for (const auto& camera : cameras_) {
        if (camera.get() != &starting) camera->suspend();
    }
}

void PlatformCameraManager::resumeOther(HostPlatformCamera& stopped) {
    std::lock_guard lock(lock_);
    for (const auto& camera : cameras_) {
        if (camera.get() != &stopped && camera->suspended()) {
            camera->resume();
            return;
        }
    }
}

PlatformCameraManager& platformCameraManager() {
    static PlatformCameraManager manager(host::deviceProfileFromEnvironment().profile.value_or(host::DeviceProfile{}));
    return manager;
}

}  // namespace lumio::media
