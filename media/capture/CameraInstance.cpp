/*
 * Carries frames from a shared camera to the displays attached to one instance. A tick handles at
 * most one new frame under the camera's settings lock: it follows mode changes, counts itself as a
 * user only while displays are attached, measures activity against the previous frame, and shows
 * the frame, through the loopback coder if that is on. The measured verdict goes to the listener
 * after processFrame has dropped the lock.
 */
#include "media/capture/CameraInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

#include "media/camera/CameraMotion.h"
#include "media/camera/CoreCamera.h"
#include "media/camera/PlatformCamera.h"

namespace lumio::media {

namespace {

// Motion level 100 switches activity detection off.
constexpr int32_t kMotionOff = 100;
constexpr int32_t kInstanceHistoryFrames = 30;

}  // namespace

CameraInstance::CameraInstance(CoreCamera& camera, bool isDefault, int32_t securityDomain)
    : camera_(camera), isDefault_(isDefault), securityDomain_(securityDomain), seenModeChanges_(camera.modeChangeCount()) {
    frameHistory_.setCapacity(kInstanceHistoryFrames);
}

CameraInstance::~CameraInstance() {
    for (CameraDisplay* display : displays_) display->cameraGone();
    displays_.clear();
    // Cleared before stop, whose activity update would otherwise still call the listener during
    // destruction.
    listener_ = nullptr;
    stop(0);
}

void CameraInstance::attachDisplay(CameraDisplay& display) {
    if (std::find(displays_.begin(), displays_.end(), &display) == displays_.end()) displays_.push_back(&display);
}

void CameraInstance::detachDisplay(CameraDisplay& display, int32_t nowMs) {
    forgetDisplay(display);
    // Ticking at once lets the removal of the last display end the capture use now; forgetDisplay
    // leaves that to the next tick.
    tick(nowMs);
}

void CameraInstance::forgetDisplay(CameraDisplay& display) {
    displays_.erase(std::remove(displays_.begin(), displays_.end(), &display), displays_.end());
}

// Cut, not rounded, to one decimal: 30 intervals totalling 1001 ms give 29.97, reported as 29.9.
double CameraInstance::currentFps() const { return std::trunc(frameHistory_.framesPerSecond() * 10.0) / 10.0; }

bool CameraInstance::tick(int32_t nowMs) {
    const FrameOutcome outcome = processFrame(nowMs);
    if (outcome.measured) updateActivity(outcome.activeVerdict, nowMs);
    return outcome.shown;
}

CameraInstance::FrameOutcome CameraInstance::processFrame(int32_t nowMs) {
    if (PlatformCamera* platform = camera_.platformCamera()) platform->yieldProcessor();
    std::lock_guard settings(camera_.settingsLock());
    // A mode change restarts the capture use in the new size.
    if (camera_.modeChangeCount() != seenModeChanges_) {
        // Stopping also drops the saved previous frame, so frames of two sizes are never compared.
        stop(nowMs);
        seenModeChanges_ = camera_.modeChangeCount();
    }
    if (displays_.empty()) {
        stop(nowMs);
        return {};
    }
    start();
    // lastFrameTime_ advances with each frame taken, so the same frame is not processed twice.
    if (!camera_.takeNewFrame(lastFrameTime_)) return {};

    CameraBufferLock front;
    // The shared hold keeps the writer out of these pixels while they are compared, copied and
    // shown.
    if (!front.acquire(camera_, false, camera_.frontIndex())) return {};
    const CameraFrameView frame = camera_.frontView();
    if (frame.pixels == nullptr) return {};

    FrameOutcome outcome;
    const bool motionWanted = camera_.motionLevel() != kMotionOff && listener_ != nullptr && listener_->wantsActivity();
    if (motionWanted) {
        // The first frame after a stop has no predecessor, so the comparison gets null pixels.
        const CameraFrameView previous{previousFrame_.empty() ? nullptr : previousFrame_.data(), frame.width, frame.height,
                                       frame.bytesPerPixel};
        activityLevel_ = activityFromSimilarity(frameSimilarity(previous, frame));
        outcome.measured = true;
        outcome.activeVerdict = activityLevel_ >= camera_.motionLevel();
        const size_t bytes = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * static_cast<size_t>(frame.bytesPerPixel);
        previousFrame_.assign(frame.pixels, frame.pixels + bytes);
    }

    // With loopback on the displays show the frame as a peer would receive it; a frame the coder
    // dropped, or one no display can decode, is consumed without being shown.
    CameraFrameView shown = frame;
    CameraLoopback* loopback = selectLoopback();
    if (loopbackState_) {
        const std::optional<CameraLoopback::Picture> picture = loopback != nullptr ? loopback->roundTrip(frame, camera_) : std::nullopt;
        // The activity verdict still reaches tick, though nothing was shown.
        if (!picture) return outcome;
        shown = picture->frame;
    }

    // The first frame after a start only sets the reference time; an interval needs two shown
    // frames.
    if (lastShownTime_ != 0) frameHistory_.record(nowMs - lastShownTime_);
    lastShownTime_ = nowMs;
    for (CameraDisplay* display : displays_) display->showCameraFrame(shown);
    outcome.shown = true;
    // Released before the listener runs, so its work does not keep the writer from this buffer.
    front.release();
    if (listener_ != nullptr) listener_->cameraVideoFrame();
    return outcome;
}

CameraLoopback* CameraInstance::selectLoopback() {
    if (camera_.loopback() != loopbackState_) {
        // Any switch of the setting discards the coder, so turning loopback on again begins with a
        // new one.
        loopback_.reset();
        loopbackState_ = camera_.loopback();
    }
    if (!loopbackState_) return nullptr;
    // The first display able to make a coder supplies it; while none can, each new frame asks
    // again.
    for (auto display = displays_.begin(); loopback_ == nullptr && display != displays_.end(); ++display) {
        loopback_ = (*display)->makeLoopback();
    }
    return loopback_.get();
}

void CameraInstance::start() {
    if (running_) {
        // Starts a capture that a mode change stopped.
        camera_.addUse(0);
        return;
    }
    running_ = true;
    camera_.addUse(1);
    // Without this the pause since the last stop would count towards the rate.
    frameHistory_.clear();
    lastShownTime_ = 0;
}

void CameraInstance::stop(int32_t nowMs) {
    if (!running_) return;
    running_ = false;
    camera_.addUse(-1);
    activityLevel_ = -1;
    // Zero bypasses the motion timeout in updateActivity, so the call below ends activity
    // immediately.
    lastActiveTime_ = 0;
    previousFrame_.clear();
    updateActivity(false, nowMs);
}

void CameraInstance::updateActivity(bool activeNow, int32_t nowMs) {
    if (activeNow) {
        lastActiveTime_ = nowMs;
        if (active_) return;
        active_ = true;
    } else {
        // Inactive only after a whole motion timeout without an active frame; a stop ends it at once.
        if (!active_ || (lastActiveTime_ != 0 && nowMs - lastActiveTime_ < camera_.motionTimeout())) return;
        active_ = false;
    }
    // Reached only when the state flips, so the listener hears changes, not every frame.
    if (listener_ != nullptr && listener_->wantsActivity()) listener_->cameraActivity(active_);
}

}  // namespace lumio::media
