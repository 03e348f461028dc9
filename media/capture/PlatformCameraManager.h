#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "media/capture/PickerPopover.h"
#include "platform/host/DeviceProfile.h"

namespace lumio::media {

class CameraInstanceManager;
class CoreCamera;
class HostPlatformCamera;

// The process's cameras, one per camera the host lists in its order, each named by its index ("0",
// "1", ...), made on the first look and made again on a rescan; and what the device profile says of the
// camera as a whole.
class PlatformCameraManager {
public:
    // The index text of a camera a rescan removed that is still in use.
    static constexpr std::string_view kRemovedCameraName = "-1";
    // The host's cameras as they are now.
    using CameraLister = std::function<std::vector<host::DeviceProfile::Camera>()>;
    // The stage view's orientation as the shell has it: 1 portrait, 2 upside down, 3 landscape right,
    // 4 landscape left (anything else: none known).
    using OrientationSource = std::function<int32_t()>;

    // Without a lister, the device profile's camera list.
    explicit PlatformCameraManager(host::DeviceProfile profile, CameraLister lister = {});
    ~PlatformCameraManager();
    PlatformCameraManager(const PlatformCameraManager&) = delete;
    PlatformCameraManager& operator=(const PlatformCameraManager&) = delete;

    // Makes the cameras when there are none yet.
    void enumerate();
    // The camera whose index text is name, or null (always for "-1").
    [[nodiscard]] CoreCamera* findByName(std::string_view name);
    // The camera at a place of the list (device order, then the kept removed cameras).
    [[nodiscard]] HostPlatformCamera* cameraAt(size_t index);
    // The platform half of the camera whose index text is name, or null.
    [[nodiscard]] HostPlatformCamera* platformByName(std::string_view name);
    // The listed cameras in the order of their index texts (the kept removed cameras left out).
    [[nodiscard]] std::vector<HostPlatformCamera*> listedCameras();
    [[nodiscard]] size_t count();

    // Lists the cameras again. A listed camera whose display name equals that of an old one not yet
    // removed keeps the old camera (which takes the new index text); the others are new. The old
    // cameras no longer listed are handed back, out of the list.
    [[nodiscard]] std::vector<std::unique_ptr<HostPlatformCamera>> rescan();
    // Puts a camera a rescan removed back at the end of the list under the index text "-1": it stays
    // usable by whoever holds it but is found by index no more.
    void keepRemoved(std::unique_ptr<HostPlatformCamera> camera);

    // The players' instance managers, whose instances may hold a camera a rescan removed.
    void addPlayer(CameraInstanceManager& player);
    void removePlayer(CameraInstanceManager& player);
    // Whether an instance of any player uses the camera.
    [[nodiscard]] bool inUse(const CoreCamera& camera);

    // How the cameras learn the stage view's orientation; without one the stage stands upright (1).
    void setOrientationSource(OrientationSource source);
    [[nodiscard]] int32_t stageOrientation();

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
    // One camera per listed camera, named by its place.
    [[nodiscard]] std::vector<std::unique_ptr<HostPlatformCamera>> makeCameras();

    const host::DeviceProfile profile_;
    const CameraLister lister_;
    OrientationSource orientation_;
    // Guards the camera list; never held while a camera is made.
    std::recursive_mutex lock_;
    std::vector<CameraInstanceManager*> players_;
    std::vector<std::unique_ptr<HostPlatformCamera>> cameras_;
    PickerPopover picker_;
};

// The process-wide manager over the device profile of the environment (the default profile when the
// environment's is unusable).
[[nodiscard]] PlatformCameraManager& platformCameraManager();

}  // namespace lumio::media
