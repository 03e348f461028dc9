/*
 * Resolves a script's camera request in steps: a name or the default becomes an index text, the
 * shared PlatformCameraManager turns that into a CoreCamera, and the camera is matched to an
 * instance kept here or given a new one. The player is registered with the shared manager for this
 * object's whole life. The instances hold references to cameras they do not own, so a rescan must
 * keep a removed camera that is still in use.
 */
#include "media/capture/CameraInstanceManager.h"

#include <algorithm>

#include "media/camera/CoreCamera.h"
#include "media/capture/CameraInstance.h"
#include "media/capture/HostPlatformCamera.h"
#include "media/capture/PlatformCameraManager.h"

namespace lumio::media {

namespace {

// Capture drivers of old desktop systems that do not count as a camera of their own.
bool isCaptureDriverName(std::string name) {
    // Only A to Z are lowered, whatever the locale: 'V' (86) becomes 'v' (118), so "VFW Capture"
    // is matched by "vfw".
    std::transform(name.begin(), name.end(), name.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return name.find("vfw") != std::string::npos || name.find("ati") != std::string::npos;
}

}  // namespace

CameraInstanceManager::CameraInstanceManager(PlatformCameraManager& cameras, CameraSettingsStore& settings)
    : cameras_(cameras), settings_(settings) {
    cameras_.addPlayer(*this);
}

CameraInstanceManager::~CameraInstanceManager() {
    // Unregistered first, so the instances are destroyed when the player is no longer on the
    // shared manager's list.
    cameras_.removePlayer(*this);
    destroyAll();
}

CameraInstance* CameraInstanceManager::getCamera(const std::optional<std::string>& name, int32_t securityDomain) {
    const bool isDefault = !name.has_value();
    std::string index;
    if (name) {
        index = *name;
    } else {
        // An existing default instance decides which camera is the default, even if the setting
        // has changed since; the setting is consulted only when there is none.
        const auto marked = std::find_if(instances_.begin(), instances_.end(), [](const auto& instance) { return instance->isDefault(); });
        index = marked != instances_.end() ? (*marked)->camera().name() : defaultCameraIndex();
    }
    CoreCamera* camera = cameras_.findByName(index);
    if (camera == nullptr) return nullptr;
    // The default flag is part of the match: asking without a name and then for "0" gives two
    // instances of one camera when "0" is the default.
    for (const auto& instance : instances_) {
        if (&instance->camera() == camera && instance->isDefault() == isDefault && instance->securityDomain() == securityDomain) {
            return instance.get();
        }
    }
    instances_.insert(instances_.begin(), std::make_unique<CameraInstance>(*camera, isDefault, securityDomain));
    return instances_.front().get();
}

std::vector<std::optional<std::string>> CameraInstanceManager::names() {
    std::vector<std::optional<std::string>> names;
    for (const HostPlatformCamera* camera : cameras_.listedCameras()) names.push_back(camera->name());
    return names;
}

std::string CameraInstanceManager::defaultCameraIndex() {
    const std::string wanted = settings_.cameraSetting(kDefaultCameraKey);
    const std::vector<HostPlatformCamera*> listed = cameras_.listedCameras();
    // Nameless cameras are skipped but still counted, as the result is a list position. With no
    // setting, the list (none, "VFW Capture", "Front") stores "Front" and returns "2". A set name
    // that matches nothing leaves the setting alone and gives "0".
    for (size_t i = 0; i < listed.size(); ++i) {
        const std::optional<std::string> name = listed[i]->name();
        if (!name) continue;
        if (!wanted.empty()) {
            if (*name == wanted) return std::to_string(i);
        } else if (!isCaptureDriverName(*name)) {
            settings_.setCameraSetting(kDefaultCameraKey, *name);
            return std::to_string(i);
        }
    }
    return "0";
}

void CameraInstanceManager::scanHardware() {
    for (std::unique_ptr<HostPlatformCamera>& removed : cameras_.rescan()) {
        // The core lives inside the platform camera, so moving the owner over keeps the instances'
        // references valid.
        if (cameras_.inUse(removed->core())) cameras_.keepRemoved(std::move(removed));
    }
}

bool CameraInstanceManager::uses(const CoreCamera& camera) const {
    return std::any_of(instances_.begin(), instances_.end(), [&](const auto& instance) { return &instance->camera() == &camera; });
}

bool CameraInstanceManager::owns(const CameraInstance* instance) const {
    return std::any_of(instances_.begin(), instances_.end(), [&](const auto& own) { return own.get() == instance; });
}

bool CameraInstanceManager::tickAll(int32_t nowMs) {
    bool shown = false;
    // tick() stands left of the ||, so an instance runs even after an earlier one has shown a
    // frame.
    for (const auto& instance : instances_) shown = instance->tick(nowMs) || shown;
    return shown;
}

void CameraInstanceManager::destroyAll() { instances_.clear(); }

}  // namespace lumio::media
