#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "media/capture/PickerPopover.h"
#include "shell/host/DeviceProfile.h"

namespace lumio::media {

class CoreCamera;
class HostPlatformCamera;

// The process's cameras, one per camera of the device profile in its order, each named by its index
// ("0", "1", ...), made on the first look; and what the profile says of the camera as a whole.
class PlatformCameraManager {
public:
    explicit PlatformCameraManager(host::DeviceProfile profile);
    ~PlatformCameraManager();
    PlatformCameraManager(const PlatformCameraManager&) = delete;
    PlatformCameraManager& operator=(const PlatformCameraManager&) = delete;

    // Makes the cameras when there are none yet.
    void enumerate();
    // The camera whose index text is name, or null.
    [[nodiscard]] CoreCamera* findByName(std::string_view name);
    [[nodiscard]] HostPlatformCamera* cameraAt(size_t index);
    [[nodiscard]] size_t count();

    // False on the one pad model that has no camera.
    [[nodiscard]] bool cameraIsSupported() const { return profile_.machine != "iPad1,1"; }
    // "granted", "denied" or "unknown".
    [[nodiscard]] const std::string& cameraPermissionStatus() const { return profile_.cameraPermission; }
    // What the camera interface answers with: the file (none: the user cancels) and its orientation.
    [[nodiscard]] const std::string& cameraUIPicture() const { return profile_.cameraUIPicture; }
    [[nodiscard]] int32_t cameraUIOrientation() const { return profile_.cameraUIOrientation; }
    // The photo library's permission and the picture a camera-roll browse picks (none: cancelled).
    [[nodiscard]] const std::string& photoPermissionStatus() const { return profile_.photoPermission; }
    [[nodiscard]] const std::string& cameraRollPicture() const { return profile_.cameraRollPicture; }

    // Whether the system keeps a customised picker popover's width within 320..600 (from 5.0 on).
    [[nodiscard]] bool systemClampsPopoverWidth() const { return profile_.systemVersionNumber() >= 5; }
    // A browse opens the photo picker, on a pad in the popover; this host shows none and keeps the last
    // popover a pad was asked for (none on a phone).
    void openPicker(const PickerPopover& popover);
    [[nodiscard]] PickerPopover lastPicker();

    // Called by a camera about to capture: every other capturing camera is suspended.
    void suspendOthers(HostPlatformCamera& starting);
    // Called by a camera that stopped: the first suspended camera starts again.
    void resumeOther(HostPlatformCamera& stopped);

private:
    const host::DeviceProfile profile_;
    // Guards the camera list; never held while a camera is made.
    std::recursive_mutex lock_;
    std::vector<std::unique_ptr<HostPlatformCamera>> cameras_;
    PickerPopover picker_;
};

// The process-wide manager over the device profile of the environment (the default profile when the
// environment's is unusable).
[[nodiscard]] PlatformCameraManager& platformCameraManager();

}  // namespace lumio::media
