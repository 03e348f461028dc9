#pragma once

#include <cstdint>
#include <vector>

#include "media/camera/CameraFrameCopy.h"
#include "media/camera/RateHistory.h"

namespace lumio::media {

class CoreCamera;

// What shows a camera's frames (a Video object): it is handed the new front buffer once per consumed
// frame, under the buffer's shared lock, and must copy what it keeps before it returns.
class CameraDisplay {
public:
    virtual void showCameraFrame(const CameraFrameView& frame) = 0;
    // The instance is going away (its player is shutting down): the display forgets it.
    virtual void cameraGone() {}

protected:
    ~CameraDisplay() = default;
};

// The script side of an instance: its "activity" and "videoFrame" events.
class CameraInstanceListener {
public:
    // Whether someone listens for "activity" (motion is measured only then).
    [[nodiscard]] virtual bool wantsActivity() const = 0;
    virtual void cameraActivity(bool activating) = 0;
    virtual void cameraVideoFrame() = 0;

protected:
    ~CameraInstanceListener() = default;
};

// A player's use of one camera: the displays attached to it, the capture use it holds while it has any,
// the frames it consumes once per player frame, and its activity state. Everything runs on the player's
// thread; the capture thread is met only through the camera's buffer locks and frame time.
class CameraInstance {
public:
    CameraInstance(CoreCamera& camera, bool isDefault, int32_t securityDomain);
    ~CameraInstance();
    CameraInstance(const CameraInstance&) = delete;
    CameraInstance& operator=(const CameraInstance&) = delete;

    [[nodiscard]] CoreCamera& camera() const { return camera_; }
    [[nodiscard]] bool isDefault() const { return isDefault_; }
    [[nodiscard]] int32_t securityDomain() const { return securityDomain_; }

    // A display is added once; detaching the last one stops the capture use and ends an active state.
    void attachDisplay(CameraDisplay& display);
    void detachDisplay(CameraDisplay& display, int32_t nowMs);
    // Removes a display that is going away without running a frame (the next frame stops the capture
    // when it was the last one).
    void forgetDisplay(CameraDisplay& display);
    void setListener(CameraInstanceListener* listener) { listener_ = listener; }

    // One player frame: consumes a newly captured frame, measures motion, raises the activity events and
    // hands the frame to the displays. True when a display was given a frame.
    bool tick(int32_t nowMs);

    // -1 until measured.
    [[nodiscard]] int32_t activityLevel() const { return activityLevel_; }
    [[nodiscard]] bool active() const { return active_; }
    [[nodiscard]] bool running() const { return running_; }
    // Frames a second over the consumed frames, cut to one decimal.
    [[nodiscard]] double currentFps() const;

private:
    struct FrameOutcome {
        bool shown = false;
        bool measured = false;
        bool activeVerdict = false;
    };
    FrameOutcome processFrame(int32_t nowMs);
    void start();
    void stop(int32_t nowMs);
    void updateActivity(bool activeNow, int32_t nowMs);

    CoreCamera& camera_;
    const bool isDefault_;
    const int32_t securityDomain_;
    CameraInstanceListener* listener_ = nullptr;
    std::vector<CameraDisplay*> displays_;
    bool running_ = false;
    bool active_ = false;
    int32_t lastActiveTime_ = 0;
    int32_t lastFrameTime_ = 0;
    int32_t lastShownTime_ = 0;
    int32_t activityLevel_ = -1;
    uint64_t seenModeChanges_ = 0;
    RateHistory frameHistory_;
    // The previous consumed frame, for the motion measure.
    std::vector<uint8_t> previousFrame_;
};

}  // namespace lumio::media
