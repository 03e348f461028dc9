/*
 * Drives a synthetic device for a CoreCamera and shares capture with the manager's other cameras.
 * A camera is idle, capturing or suspended, never the last two at once: start() suspends the
 * others, and stop() lets one resume. The device's callback only announces a frame to the core;
 * the pixels are fetched later through copyLatestFrame(), which applies the flips current at that
 * moment.
 */
#include "media/capture/HostPlatformCamera.h"

#include <algorithm>

#include "media/camera/CameraFrameCopy.h"
#include "media/capture/PlatformCameraManager.h"

namespace lumio::media {

namespace {

// The capture presets, in the order the mode list keeps them.
constexpr CameraMode kHostCameraPresets[] = {{194, 144}, {480, 360}, {640, 480}, {1280, 720}};
constexpr int32_t kMaxPresetFps = 1000;
constexpr int32_t kUnsetPresetFps = 15;
constexpr int32_t kFollowStageOrientation = 1;
constexpr int32_t kUpsideDown = 2;
constexpr int32_t kLandscapeLeft = 4;

}  // namespace

HostPlatformCamera::HostPlatformCamera(PlatformCameraManager& manager, int32_t index, std::string name, std::string position)
    : manager_(manager), device_(std::move(name), std::move(position)), core_(std::to_string(index)) {
    core_.attachPlatformCamera(this);
}

HostPlatformCamera::~HostPlatformCamera() {
    // A camera a rescan removed may go while it captures: as any stop, that starts a camera it
    // suspended again.
    stop();
}

std::optional<std::string> HostPlatformCamera::name() const {
    return device_.name().empty() ? std::string("Default Camera") : device_.name();
}

void HostPlatformCamera::start() {
    // A suspended camera ignores start(), so it cannot take capture back before resume() or stop()
    // clears the flag.
    if (capturing_ || suspended_) return;
    updateOrientation();
    manager_.suspendOthers(*this);
    const CameraMode& mode = core_.chosenMode();
    // The interval clock's time 0 would read as "no frame yet".
    device_.start(mode.width, mode.height, mode.fps, [this](int32_t nowMs) { core_.onFrameArrived(true, std::max(nowMs, 1)); });
    capturing_ = true;
}

void HostPlatformCamera::stop() {
    // Stopping a suspended camera cancels its later resume. It was not capturing, so no other
    // camera is resumed for it.
    suspended_ = false;
    if (!capturing_) return;
    endCapture();
    manager_.resumeOther(*this);
}

// Shared by stop() and suspend(). Resetting the last orientation to 0 makes any valid one count as
// changed at the next start.
void HostPlatformCamera::endCapture() {
    device_.stop();
    capturing_ = false;
    flips_ = {};
    orientationFixed_ = false;
    lastOrientation_ = 0;
}

void HostPlatformCamera::updateOrientation() {
    if (orientationFixed_) return;
    int32_t orientation = 0;
    if (orientationMode_ == kFollowStageOrientation) {
        orientation = manager_.stageOrientation();
        // A value outside 1 to 4, or the one already applied, leaves the flips as they are.
        if (orientation < 1 || orientation > 4 || orientation == lastOrientation_) return;
        lastOrientation_ = orientation;
    } else {
        orientationFixed_ = true;
    }
    // The order is vertical, horizontal. A back camera starts with (true, false), which
    // orientation 2 turns into (false, true); any other position goes from (false, false) to
    // (true, true).
    flips_ = {position() == "back", false};
    if (orientation == kUpsideDown || orientation == kLandscapeLeft) flips_ = {!flips_.vertical, !flips_.horizontal};
}

void HostPlatformCamera::suspend() {
    if (!capturing_ || suspended_) return;
    endCapture();
    suspended_ = true;
}

void HostPlatformCamera::resume() {
    if (!suspended_) return;
    suspended_ = false;
    start();
}

void HostPlatformCamera::updateNativeModes(const CameraMode& requested, std::vector<CameraMode>& modes) {
    // A filled list keeps its sizes and only takes over the requested rate, so repeated calls add
    // no duplicates.
    if (!modes.empty()) {
        for (CameraMode& mode : modes) mode.fps = requested.fps;
        return;
    }
    // A request of 5000 gives 1000 and -1 gives 15, while 0 and 30 pass unchanged.
    const int32_t fps = requested.fps > kMaxPresetFps ? kMaxPresetFps : requested.fps < 0 ? kUnsetPresetFps : requested.fps;
    for (CameraMode mode : kHostCameraPresets) {
        mode.fps = fps;
        modes.push_back(mode);
    }
}

bool HostPlatformCamera::copyLatestFrame(uint8_t* buffer, size_t bufferBytes, int32_t width, int32_t height) {
    // Checked at each copy, so a stage turned during capture affects the very next frame.
    updateOrientation();
    bool copied = false;
    const bool read = device_.readNewest([&](const host::SyntheticCameraFrame& frame) {
        const CapturedFrame captured{frame.pixels, static_cast<size_t>(frame.bytesPerRow) * static_cast<size_t>(frame.height),
                                     frame.width, frame.height, frame.bytesPerRow};
        copied = copyCapturedFrame(captured, {buffer, bufferBytes, width, height}, flips_);
    });
    // Both must hold: copied stays false when no frame was handed over, and the copy itself can
    // fail.
    return read && copied;
}

}  // namespace lumio::media
