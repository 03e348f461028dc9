#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/camera/CameraFrameCopy.h"
#include "media/camera/RateHistory.h"
#include "media/capture/CameraLoopback.h"

namespace lumio::media {

class CoreCamera;

// What shows a camera's frames (a Video object): it is handed a picture once per shown frame and must
// copy what it keeps before it returns. The picture is the camera's new front buffer, held under its
// shared lock, or with the camera's loopback on the loopback's decoded picture, valid until the next
// round trip.
class CameraDisplay {
public:
    virtual void showCameraFrame(const CameraFrameView& frame) = 0;
    // The instance is going away (its player is shutting down): the display forgets it.
    virtual void cameraGone() {}
    // A display that can show a stream's pictures makes the round trip that codes and decodes the
    // frames it is shown while the camera's loopback is on; null from one that cannot.
    [[nodiscard]] virtual std::unique_ptr<CameraLoopback> makeLoopback() const { return nullptr; }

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
    // hands the frame to the displays: with the camera's loopback on, the frame as coded and decoded
    // again (a frame the coder dropped is consumed without being shown). True when a display was given
    // a frame.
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
    // The round trip of the loopback, made by the first display that can make one; dropped whenever
    // the camera's loopback is switched, so that a new one starts with a key frame. Null with
    // loopback off or no such display.
    [[nodiscard]] CameraLoopback* selectLoopback();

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
    bool loopbackState_ = false;
    std::unique_ptr<CameraLoopback> loopback_;
};

}  // namespace lumio::media
