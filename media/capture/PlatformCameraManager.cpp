/*
 * Keeps the list of the process's cameras and answers lookups by place or index text. The list is
 * built lazily: lookups go through enumerate first, and rescan rebuilds it while carrying old
 * camera objects over. One recursive lock guards the list, the players, the orientation source and
 * the last picker. Cameras are made, renamed and destroyed with that lock released, because a
 * camera may hold its own settings lock while calling in here.
 */
#include "media/capture/PlatformCameraManager.h"

#include <algorithm>
#include <utility>

#include "media/capture/CameraInstanceManager.h"
#include "media/capture/HostPlatformCamera.h"

namespace lumio::media {

namespace {

constexpr int32_t kPortrait = 1;

}  // namespace

// The default lister reads profile_ through this when it is called, which holds up because the
// manager can be neither copied nor moved.
PlatformCameraManager::PlatformCameraManager(host::DeviceProfile profile, CameraLister lister)
    : profile_(std::move(profile)),
      lister_(lister ? std::move(lister) : CameraLister([this] { return profile_.cameraList(); })) {}

PlatformCameraManager::~PlatformCameraManager() {
    // Out of the list first: a camera that stops as it goes looks for a suspended one to start, and
    // none of those going with it may be started.
    std::vector<std::unique_ptr<HostPlatformCamera>> cameras;
    {
        std::lock_guard lock(lock_);
        cameras.swap(cameras_);
    }
    cameras.clear();
}

void PlatformCameraManager::enumerate() {
    {
        std::lock_guard lock(lock_);
        // A host that lists no camera leaves the list empty, so the next look asks the lister
        // again.
        if (!cameras_.empty()) return;
    }
    std::vector<std::unique_ptr<HostPlatformCamera>> made = makeCameras();
    std::lock_guard lock(lock_);
    // Another thread may have filled the list meanwhile. Its cameras then stay and these are
    // destroyed, after the lock is released, since made is declared before it.
    if (cameras_.empty()) cameras_ = std::move(made);
}

std::vector<std::unique_ptr<HostPlatformCamera>> PlatformCameraManager::makeCameras() {
    // Made outside the lock: a camera takes its own settings lock, which is held around calls into the
    // manager.
    std::vector<std::unique_ptr<HostPlatformCamera>> made;
    int32_t index = 0;
    for (const host::DeviceProfile::Camera& camera : lister_()) {
        made.push_back(std::make_unique<HostPlatformCamera>(*this, index++, camera.name, camera.position));
    }
    return made;
}

// With Back as "0" and Front as "1", a rescan that lists only Front keeps the old Front, now "0",
// and returns Back. Cameras already kept as removed are never matched, so they are returned again
// too; the caller must pass those still in use to keepRemoved, or they go with the returned
// vector.
std::vector<std::unique_ptr<HostPlatformCamera>> PlatformCameraManager::rescan() {
    std::vector<std::unique_ptr<HostPlatformCamera>> listed = makeCameras();
    std::vector<std::unique_ptr<HostPlatformCamera>> old;
    // The old cameras listed again, with the index text each takes; renamed and the new cameras they
    // stand in for destroyed outside the lock, as a camera's settings lock is taken before the manager's.
    std::vector<std::pair<HostPlatformCamera*, std::string>> renamed;
    std::vector<std::unique_ptr<HostPlatformCamera>> replaced;
    {
        std::lock_guard lock(lock_);
        old = std::move(cameras_);
        cameras_.clear();
        for (std::unique_ptr<HostPlatformCamera>& camera : listed) {
            const auto same = std::find_if(old.begin(), old.end(), [&](const auto& kept) {
                return kept->core().name() != kRemovedCameraName && kept->name() == camera->name();
            });
            if (same != old.end()) {
                // Both values are taken before the exchange below, after which camera holds the
                // old object.
                renamed.emplace_back(same->get(), camera->core().name());
                replaced.push_back(std::exchange(camera, std::move(*same)));
                // The exchange left a null here that the next search would dereference. Erasing it
                // also lets two cameras of the same name pair with two old ones in turn.
                old.erase(same);
            }
            cameras_.push_back(std::move(camera));
        }
    }
    for (auto& [camera, name] : renamed) camera->core().setName(std::move(name));
    return old;
}

void PlatformCameraManager::keepRemoved(std::unique_ptr<HostPlatformCamera> camera) {
    // Renamed before it joins the list, so that no lookup finds it there under its old index text.
    camera->core().setName(std::string(kRemovedCameraName));
    std::lock_guard lock(lock_);
    cameras_.push_back(std::move(camera));
}

void PlatformCameraManager::addPlayer(CameraInstanceManager& player) {
    std::lock_guard lock(lock_);
    // The pointer is not owned: a player must be removed before it is destroyed, as inUse calls
    // through it.
    players_.push_back(&player);
}

void PlatformCameraManager::removePlayer(CameraInstanceManager& player) {
    std::lock_guard lock(lock_);
    std::erase(players_, &player);
}

bool PlatformCameraManager::inUse(const CoreCamera& camera) {
    std::lock_guard lock(lock_);
    return std::any_of(players_.begin(), players_.end(), [&](const CameraInstanceManager* player) { return player->uses(camera); });
}

void PlatformCameraManager::setOrientationSource(OrientationSource source) {
    std::lock_guard lock(lock_);
    orientation_ = std::move(source);
}

int32_t PlatformCameraManager::stageOrientation() {
    std::lock_guard lock(lock_);
    // The source runs with the lock held, so it cannot be replaced in the middle of the call.
    return orientation_ ? orientation_() : kPortrait;
}

CoreCamera* PlatformCameraManager::findByName(std::string_view name) {
    HostPlatformCamera* camera = platformByName(name);
    return camera != nullptr ? &camera->core() : nullptr;
}

HostPlatformCamera* PlatformCameraManager::cameraAt(size_t index) {
    enumerate();
    std::lock_guard lock(lock_);
    return index < cameras_.size() ? cameras_[index].get() : nullptr;
}

HostPlatformCamera* PlatformCameraManager::platformByName(std::string_view name) {
    // Several removed cameras can share this text, so it identifies none of them.
    if (name == kRemovedCameraName) return nullptr;
    enumerate();
    std::lock_guard lock(lock_);
    for (const auto& camera : cameras_) {
        if (camera->core().name() == name) return camera.get();
    }
    return nullptr;
}

std::vector<HostPlatformCamera*> PlatformCameraManager::listedCameras() {
    enumerate();
    std::lock_guard lock(lock_);
    std::vector<HostPlatformCamera*> listed;
    for (const auto& camera : cameras_) {
        if (camera->core().name() != kRemovedCameraName) listed.push_back(camera.get());
    }
    return listed;
}

size_t PlatformCameraManager::count() {
    enumerate();
    std::lock_guard lock(lock_);
    return cameras_.size();
}

void PlatformCameraManager::suspendOthers(HostPlatformCamera& starting) {
    // Held across the calls into the cameras; being recursive, it still lets them call the manager
    // back on this thread.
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
            // One camera is enough: further suspended ones stay suspended until a later call.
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
    // Built on the first call, and only once even when threads race to it, as the language
    // guarantees for a local static.
    static PlatformCameraManager manager(host::deviceProfileFromEnvironment().profile.value_or(host::DeviceProfile{}));
    return manager;
}

}  // namespace lumio::media
