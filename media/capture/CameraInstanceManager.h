#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio::media {

class CameraInstance;
class CoreCamera;
class PlatformCameraManager;

// The player's settings the cameras read and write ("defaultcamera").
class CameraSettingsStore {
public:
    [[nodiscard]] virtual std::string cameraSetting(std::string_view key) const = 0;
    virtual void setCameraSetting(std::string_view key, std::string_view value) = 0;

protected:
    ~CameraSettingsStore() = default;
};

// A player's cameras: the instances its scripts made (newest first), the lookup of cameras by index
// text and of the default camera, the camera names, and the once-a-frame run of every instance.
class CameraInstanceManager {
public:
    static constexpr std::string_view kDefaultCameraKey = "defaultcamera";

    CameraInstanceManager(PlatformCameraManager& cameras, CameraSettingsStore& settings);
    ~CameraInstanceManager();
    CameraInstanceManager(const CameraInstanceManager&) = delete;
    CameraInstanceManager& operator=(const CameraInstanceManager&) = delete;

    // The named camera (its index text) or, without a name, the default one; null when there is no
    // such camera. An instance of the same camera, default flag and security domain is reused.
    [[nodiscard]] CameraInstance* getCamera(const std::optional<std::string>& name, int32_t securityDomain);
    // Element i is the display name of the camera with index text i (none when it reports no text).
    [[nodiscard]] std::vector<std::optional<std::string>> names();
    // The index text of the default camera: the one the setting names, else the first whose name
    // mentions neither "vfw" nor "ati" in any case (which the setting then names), else "0".
    [[nodiscard]] std::string defaultCameraIndex();
    // Lists the cameras again: a camera gone from the list that an instance of some player still uses
    // stays usable under the index text "-1"; the other gone cameras are destroyed.
    void scanHardware();
    // Whether one of this player's instances uses the camera.
    [[nodiscard]] bool uses(const CoreCamera& camera) const;
    // Whether the instance is one of this player's.
    [[nodiscard]] bool owns(const CameraInstance* instance) const;
    // One player frame of every instance; true when any showed a frame.
    bool tickAll(int32_t nowMs);
    void destroyAll();

private:
    PlatformCameraManager& cameras_;
    CameraSettingsStore& settings_;
    std::vector<std::unique_ptr<CameraInstance>> instances_;
};

}  // namespace lumio::media
