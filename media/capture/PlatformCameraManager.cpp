#include "media/capture/PlatformCameraManager.h"

#include "media/capture/HostPlatformCamera.h"

namespace lumio::media {

PlatformCameraManager::PlatformCameraManager(host::DeviceProfile profile) : profile_(std::move(profile)) {}

PlatformCameraManager::~PlatformCameraManager() = default;

void PlatformCameraManager::enumerate() {
    {
        std::lock_guard lock(lock_);
        if (!cameras_.empty()) return;
    }
    // Made outside the lock: a camera takes its own settings lock, which is held around calls into the
    // manager.
    std::vector<std::unique_ptr<HostPlatformCamera>> made;
    int32_t index = 0;
    for (const host::DeviceProfile::Camera& camera : profile_.cameraList()) {
        made.push_back(std::make_unique<HostPlatformCamera>(*this, index++, camera.name, camera.position));
    }
    std::lock_guard lock(lock_);
    if (cameras_.empty()) cameras_ = std::move(made);
}

CoreCamera* PlatformCameraManager::findByName(std::string_view name) {
    enumerate();
    std::lock_guard lock(lock_);
    for (const auto& camera : cameras_) {
        if (camera->core().name() == name) return &camera->core();
    }
    return nullptr;
}

HostPlatformCamera* PlatformCameraManager::cameraAt(size_t index) {
    enumerate();
    std::lock_guard lock(lock_);
    return index < cameras_.size() ? cameras_[index].get() : nullptr;
}

size_t PlatformCameraManager::count() {
    enumerate();
    std::lock_guard lock(lock_);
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

void PlatformCameraManager::openPicker(const PickerPopover& popover) {
    std::lock_guard lock(lock_);
    // A phone presents the picker full screen: only a pad shows it in a popover.
    picker_ = profile_.userInterfaceIdiom == 1 ? popover : PickerPopover{};
}

PickerPopover PlatformCameraManager::lastPicker() {
    std::lock_guard lock(lock_);
    return picker_;
}

PlatformCameraManager& platformCameraManager() {
    static PlatformCameraManager manager(host::deviceProfileFromEnvironment().profile.value_or(host::DeviceProfile{}));
    return manager;
}

}  // namespace lumio::media
