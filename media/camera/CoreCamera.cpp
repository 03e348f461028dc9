#include "media/camera/CoreCamera.h"

#include <algorithm>
#include <cmath>

#include "media/camera/PlatformCamera.h"
#include "base/numeric/RateMeter.h"

namespace lumio::media {

namespace {

constexpr int32_t kDefaultBandwidth = 16384;
constexpr int32_t kDefaultMotionLevel = 50;
constexpr int32_t kDefaultMotionTimeoutMs = 2000;
constexpr int32_t kDefaultKeyFrameInterval = 15;
// Motion level 100 switches activity detection off.
constexpr int32_t kMaxMotionLevel = 100;
// The adaptive rate steps down above this load and up below the other.
constexpr int32_t kHighLoad = 81;
constexpr int32_t kLowLoad = 69;
constexpr double kMinAdaptiveFps = 5;
constexpr double kAdaptiveFpsStep = 0.5;

// A mode's size cut to the requested aspect ratio.
lumio::FittedAspect fitToAspect(const CameraMode& mode, const CameraMode& requested) {
    return lumio::fitAspect(mode.width, mode.height, requested.width, requested.height);
}

// How far a mode's rate falls short of the requested one, in percent; 0 when it reaches it.
float fpsScore(const CameraMode& mode, const CameraMode& requested) {
    const float rate = requested.fps < 2 ? 1.0f : static_cast<float>(requested.fps);
    const float reached = static_cast<float>(mode.fps) * 100.0f / rate;
    return reached < 100.0f ? 100.0f - reached : 0.0f;
}

// How far a mode's area, cut to the requested aspect, is from the requested area: a little more is
// best, a little less next, much less or much more worst.
float areaScore(const CameraMode& mode, const CameraMode& requested) {
    const lumio::FittedAspect fitted = fitToAspect(mode, requested);
    const int64_t wantedArea = static_cast<int64_t>(requested.width) * requested.height;
    const float ratio = static_cast<float>(static_cast<int64_t>(fitted.width) * fitted.height) * 100.0f /
                        static_cast<float>(wantedArea > 0 ? wantedArea : 1);
    if (ratio >= 100.0f && ratio <= 133.0f) return ratio - 100.0f;
    if (ratio >= 75.0f && ratio < 100.0f) return ratio - 41.0f;
    if (ratio <= 74.0f) return 133.0f - ratio;
    return ratio - 75.0f;
}

int64_t modeArea(const CameraMode& mode) { return static_cast<int64_t>(mode.width) * mode.height; }

}  // namespace

CoreCamera::CoreCamera(std::string name) : name_(std::move(name)) {}

CoreCamera::~CoreCamera() {
    std::lock_guard lock(settings_);
    freeBuffers();
}

void CoreCamera::attachPlatformCamera(PlatformCamera* platform) {
    std::lock_guard lock(settings_);
    platform_ = platform;
    setMode(160, 120, 15, true);
    setQuality(kDefaultBandwidth, 0);
    motionLevel_ = kDefaultMotionLevel;
    motionTimeoutMs_ = kDefaultMotionTimeoutMs;
    keyFrameInterval_ = kDefaultKeyFrameInterval;
    loopback_ = false;
    platform_->stopAgain();
}

const CameraMode& CoreCamera::matchMode(const CameraMode& requested) {
    for (CameraMode& mode : nativeModes_) mode.excluded = false;
    // Four passes alternate the two criteria, the favoured one first; each of the first three keeps the
    // modes near its best score, the last picks the best of what is left.
    const CameraMode* best = nullptr;
    for (int32_t pass = 0; pass < 4; ++pass) {
        const bool byFps = ((pass & 1) != 0) == requested.favorArea;
        best = nullptr;
        float bestScore = 0;
        for (const CameraMode& mode : nativeModes_) {
            if (mode.excluded) continue;
            const float score = byFps ? fpsScore(mode, requested) : areaScore(mode, requested);
            if (best == nullptr || score < bestScore || (score == bestScore && modeArea(mode) < modeArea(*best))) {
                best = &mode;
                bestScore = score;
            }
        }
        if (pass == 3 || best == nullptr) break;
        const float threshold = pass == 2 ? bestScore : std::max(bestScore, byFps ? 20.0f : 58.0f);
        for (CameraMode& mode : nativeModes_) {
            if (mode.excluded) continue;
            const float score = byFps ? fpsScore(mode, requested) : areaScore(mode, requested);
            if (score > threshold + 0.001f) mode.excluded = true;
        }
    }
    return best != nullptr ? *best : nativeModes_.front();
}

void CoreCamera::setMode(int32_t width, int32_t height, double fps, bool favorArea) {
    std::lock_guard lock(settings_);
    stopCapture();
    ++modeChangeCount_;

    // Clamp the request: sides at least 1 and at most 1920 (keeping the aspect), rate 0 to 60.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!(fps >= 0)) fps = 0;
    if (width > kMaxSide) {
        height = static_cast<int32_t>(static_cast<float>(height) * static_cast<float>(kMaxSide) / static_cast<float>(width));
        width = kMaxSide;
    }
    if (height > kMaxSide) {
        width = static_cast<int32_t>(static_cast<float>(width) * static_cast<float>(kMaxSide) / static_cast<float>(height));
        height = kMaxSide;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    fps = std::min(fps, kMaxFps);
    const CameraMode requested{width, height, static_cast<int32_t>(fps + 0.5), favorArea, false};

    if (platform_ != nullptr) platform_->updateNativeModes(requested, nativeModes_);
    if (nativeModes_.empty()) return;
    const CameraMode chosen = matchMode(requested);

    // The chosen mode cut to the requested aspect, unless that is wider than the request.
    const lumio::FittedAspect fitted = fitToAspect(chosen, requested);
    const bool fittedTooWide = fitted.width > requested.width;
    favorArea_ = favorArea;
    targetFps_ = fps < chosen.fps ? fps : chosen.fps;
    chosenMode_ = chosen;
    width_ = fittedTooWide ? requested.width : fitted.width;
    height_ = fittedTooWide ? requested.height : fitted.height;
    std::lock_guard gate(gate_);
    currentFps_ = targetFps_;
    frameTimes_.clear();
    frameTimes_.setCapacity(static_cast<int32_t>(std::ceil(currentFps_)));
}

void CoreCamera::setQuality(int32_t bandwidth, int32_t quality) {
    std::lock_guard lock(settings_);
    quality = std::clamp(quality, 0, 100);
    if (quality == 0 && bandwidth <= 0) return;
    bandwidth_ = std::max(bandwidth, 0);
    quality_ = quality;
}

void CoreCamera::setMotionLevel(int32_t level, int32_t timeoutMs) {
    std::lock_guard lock(settings_);
    motionLevel_ = std::clamp(level, 0, kMaxMotionLevel);
    // The largest timeout stays the largest (it does not wrap to 0).
    motionTimeoutMs_ = timeoutMs == -1 ? kDefaultMotionTimeoutMs : std::max(timeoutMs, 0);
}

void CoreCamera::setKeyFrameInterval(int32_t interval) {
    std::lock_guard lock(settings_);
    keyFrameInterval_ = std::clamp(interval, 1, kMaxKeyFrameInterval);
}

void CoreCamera::setLoopback(bool on) {
    std::lock_guard lock(settings_);
    loopback_ = on;
}

void CoreCamera::setName(std::string name) {
    std::lock_guard lock(settings_);
    name_ = std::move(name);
}

double CoreCamera::currentFps() const {
    std::lock_guard gate(gate_);
    return currentFps_;
}

void CoreCamera::addUse(int32_t delta) {
    std::lock_guard lock(settings_);
    useCount_ += delta;
    if (nativeModes_.empty()) return;
    if (useCount_ <= 0) {
        stopCapture();
    } else {
        startCapture();
    }
}

void CoreCamera::startCapture() {
    std::lock_guard lock(settings_);
    if (capturing_ || platform_ == nullptr) return;
    platform_->prepare();
    allocateBuffers();
    capturing_ = true;
}

void CoreCamera::stopCapture() {
    std::lock_guard lock(settings_);
    if (!capturing_) return;
    capturing_ = false;
    platform_->stop();
    freeBuffers();
    platform_->stopAgain();
}

void CoreCamera::allocateBuffers() {
    {
        std::lock_guard gate(gate_);
        frameTimes_.clear();
    }
    const int32_t width = std::max(width_, 1);
    const int32_t height = std::max(height_, 1);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    for (int32_t index = 0; index < 2; ++index) {
        CameraBufferLock lock;
        if (buffers_[static_cast<size_t>(index)] == nullptr && lock.acquire(*this, true, index)) {
            buffers_[static_cast<size_t>(index)] = std::make_unique<uint8_t[]>(bytes);
        }
    }
    bufferBytes_ = bytes;
    bufferWidth_ = width;
    bufferHeight_ = height;
    platform_->start();
}

void CoreCamera::freeBuffers() {
    for (int32_t index = 0; index < 2; ++index) {
        // Wait for readers and the writer to let go of the buffer.
        std::unique_lock counts(bufferLocks_);
        bufferReleased_.wait(counts, [&] { return lockCounts_[static_cast<size_t>(index)] == 0; });
        buffers_[static_cast<size_t>(index)].reset();
    }
    bufferBytes_ = 0;
    latestFrameTime_.store(0, std::memory_order_release);
}

void CoreCamera::onFrameArrived(bool adaptive, int32_t nowMs) {
    // The front index cannot flip while the back buffer is held here.
    const int32_t backIndex = 1 - frontIndex();
    CameraBufferLock back;
    if (!back.acquire(*this, true, backIndex) || !hasBuffer(backIndex)) return;
    std::lock_guard gate(gate_);
    if (currentFps_ <= 0) return;

    // The gate: accept the frame when a whole frame time passed since the last accepted one, or when the
    // recorded intervals with this one still average at least a frame time.
    const double frameTime = 1000.0 / currentFps_;
    const int32_t previous = latestFrameTime_.load(std::memory_order_relaxed);
    const int32_t elapsed = nowMs - previous;
    const double averaged = (static_cast<double>(frameTimes_.sumMs()) + elapsed) / (frameTimes_.count() + 1);
    if (previous == 0 || elapsed >= frameTime || averaged >= frameTime) {
        latestFrameTime_.store(nowMs, std::memory_order_release);
        // The first frame of a capture has no interval before it.
        if (previous != 0) {
            frameTimes_.setCapacity(static_cast<int32_t>(std::ceil(currentFps_)));
            frameTimes_.record(elapsed);
        }
    }

    if (!adaptive) {
        currentFps_ = targetFps_;
        return;
    }
    const int32_t load = platform_->load();
    if (load >= kHighLoad && currentFps_ > kMinAdaptiveFps) {
        currentFps_ -= kAdaptiveFpsStep;
    } else if (load <= kLowLoad && currentFps_ < targetFps_) {
        currentFps_ += kAdaptiveFpsStep;
    }
}

bool CoreCamera::takeNewFrame(int32_t& lastSeenMs) {
    std::lock_guard lock(settings_);
    const int32_t backIndex = 1 - frontIndex();
    CameraBufferLock back;
    if (!back.acquire(*this, true, backIndex)) return false;
    const int32_t latest = latestFrameTime();
    if (latest == 0 || latest == lastSeenMs || !hasBuffer(backIndex) || platform_ == nullptr) return false;
    lastSeenMs = latest;
    if (!platform_->copyLatestFrame(buffers_[static_cast<size_t>(backIndex)].get(), bufferBytes_, bufferWidth_, bufferHeight_)) {
        return false;
    }
    bytesPerPixel_ = 4;
    frontIndex_.store(static_cast<uint8_t>(backIndex), std::memory_order_release);
    return true;
}

CameraFrameView CoreCamera::bufferView(int32_t index) const {
    const uint8_t* pixels = buffers_[static_cast<size_t>(index)].get();
    if (pixels == nullptr) return {};
    return {pixels, bufferWidth_, bufferHeight_, bytesPerPixel_};
}

bool CameraBufferLock::acquire(CoreCamera& camera, bool exclusive, int32_t index) {
    release();
    std::lock_guard counts(camera.bufferLocks_);
    int32_t& count = camera.lockCounts_[static_cast<size_t>(index)];
    if (exclusive ? count != 0 : count < 0) return false;
    count = exclusive ? -1 : count + 1;
    camera_ = &camera;
    index_ = index;
    exclusive_ = exclusive;
    return true;
}

void CameraBufferLock::release() {
    if (camera_ == nullptr) return;
    {
        std::lock_guard counts(camera_->bufferLocks_);
        int32_t& count = camera_->lockCounts_[static_cast<size_t>(index_)];
        count = exclusive_ ? 0 : count - 1;
    }
    camera_->bufferReleased_.notify_all();
    camera_ = nullptr;
}

}  // namespace lumio::media
