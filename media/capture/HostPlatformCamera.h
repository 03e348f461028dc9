#pragma once

#include <memory>
#include <optional>
#include <string>

#include "media/camera/CameraFrameCopy.h"
#include "media/camera/CoreCamera.h"
#include "media/camera/PlatformCamera.h"
#include "platform/host/SyntheticCamera.h"

namespace lumio::media {

class PlatformCameraManager;

// A camera of the host: the platform half over a synthetic camera of the device profile, with its
// `CoreCamera`. It offers the capture presets' sizes (194 x 144, 480 x 360, 640 x 480, 1280 x 720),
// captures only while no other camera of its manager does (starting it suspends the one capturing), and
// copies the newest frame turned for the stage's orientation (see updateOrientation).
class HostPlatformCamera final : public PlatformCamera {
public:
    // name: the device's display name, empty when it reports none; index: its place in device order.
    HostPlatformCamera(PlatformCameraManager& manager, int32_t index, std::string name, std::string position);
    ~HostPlatformCamera() override;

    [[nodiscard]] CoreCamera& core() { return core_; }
    [[nodiscard]] bool suspended() const { return suspended_; }
    [[nodiscard]] bool capturing() const { return capturing_; }
    // The synthetic device, for tests that follow its frames.
    [[nodiscard]] host::SyntheticCamera& device() { return device_; }

    [[nodiscard]] std::optional<std::string> name() const override;
    [[nodiscard]] std::string_view position() const override { return device_.position(); }
    void start() override;
    void stop() override;
    void updateNativeModes(const CameraMode& requested, std::vector<CameraMode>& modes) override;
    [[nodiscard]] bool copyLatestFrame(uint8_t* buffer, size_t bufferBytes, int32_t width, int32_t height) override;
    // Lets the synthetic camera reach the frame due on the engine's clock before the frame is looked at:
    // the headless clock moves in whole frames, far faster than real time.
    void yieldProcessor() override { device_.catchUp(); }

    // The flips the next copy applies.
    [[nodiscard]] CameraFlips flips() const { return flips_; }
    // Mode 1 follows the stage view's orientation; any other mode sets the flips once and keeps them.
    void setOrientationMode(int32_t mode) { orientationMode_ = mode; }

    // Stops capture for another camera; resume() starts it again.
    void suspend();
    void resume();

private:
    // Sets the flips for the stage's orientation when it changed: the back camera's rows are turned
    // over (its first row becomes the buffer's last, which consumers read as the top), and upside down
    // or landscape left (2 or 4) turns both flips the other way.
    void updateOrientation();
    void endCapture();

    PlatformCameraManager& manager_;
    host::SyntheticCamera device_;
    CoreCamera core_;
    bool capturing_ = false;
    bool suspended_ = false;
    CameraFlips flips_;
    bool orientationFixed_ = false;
    int32_t orientationMode_ = 1;
    // The stage orientation the flips were last set for; 0: none.
    int32_t lastOrientation_ = 0;
};

}  // namespace lumio::media
