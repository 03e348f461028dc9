#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/camera/CameraFrameCopy.h"
#include "media/camera/CameraMode.h"
#include "media/camera/RateHistory.h"

namespace lumio::media {

class PlatformCamera;

// The platform-independent half of one camera: the capture settings scripts set, the match of a
// requested size and rate against the device's modes, the count of users that want frames (which starts
// and stops the platform capture), the two frame buffers readers take frames from, and the gate that
// accepts arriving frames at the configured rate.
//
// Threads: the capture thread only calls onFrameArrived, which takes the back buffer's lock and touches
// the gate (latest frame time, interval history, current rate). Everything else runs on the player's
// thread under the settings lock. A buffer is written only under its exclusive lock and read under a
// shared one; the front index flips only after the back buffer was filled.
class CoreCamera {
public:
    static constexpr int32_t kMaxSide = 1920;
    static constexpr double kMaxFps = 60;
    static constexpr int32_t kMaxKeyFrameInterval = 300;

    // Settings all 0 and no mode until attachPlatformCamera; name is the index text ("0", "1", ...).
    explicit CoreCamera(std::string name);
    ~CoreCamera();
    CoreCamera(const CoreCamera&) = delete;
    CoreCamera& operator=(const CoreCamera&) = delete;

    // Binds the platform half and applies the defaults: 160 x 120 at 15 fps favouring area, bandwidth
    // 16384 with quality 0, motion level 50 with timeout 2000, key frames every 15, no loopback.
    void attachPlatformCamera(PlatformCamera* platform);
    [[nodiscard]] PlatformCamera* platformCamera() const { return platform_; }

    // ---- Settings (player thread) ---------------------------------------------------------------------
    // Stops capture and matches the request against the device's modes; a device without modes keeps
    // the previous size and rates.
    void setMode(int32_t width, int32_t height, double fps, bool favorArea);
    // Stores both only when the clamped quality is not 0 or the bandwidth is positive.
    void setQuality(int32_t bandwidth, int32_t quality);
    // Timeout -1 gives the default 2000 ms; other negative timeouts give 0.
    void setMotionLevel(int32_t level, int32_t timeoutMs);
    void setKeyFrameInterval(int32_t interval);
    void setLoopback(bool on);
    void setName(std::string name);

    [[nodiscard]] std::recursive_mutex& settingsLock() const { return settings_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] double targetFps() const { return targetFps_; }
    [[nodiscard]] double currentFps() const;
    [[nodiscard]] bool favorArea() const { return favorArea_; }
    [[nodiscard]] int32_t bandwidth() const { return bandwidth_; }
    [[nodiscard]] int32_t quality() const { return quality_; }
    [[nodiscard]] int32_t motionLevel() const { return motionLevel_; }
    [[nodiscard]] int32_t motionTimeout() const { return motionTimeoutMs_; }
    [[nodiscard]] int32_t keyFrameInterval() const { return keyFrameInterval_; }
    [[nodiscard]] bool loopback() const { return loopback_; }
    [[nodiscard]] uint64_t modeChangeCount() const { return modeChangeCount_; }
    [[nodiscard]] const std::vector<CameraMode>& nativeModes() const { return nativeModes_; }
    [[nodiscard]] const CameraMode& chosenMode() const { return chosenMode_; }

    // ---- Users and capture ----------------------------------------------------------------------------
    // Adds delta (+1, -1, or 0 to re-evaluate) to the users; with modes, no users stops capture and any
    // starts it.
    void addUse(int32_t delta);
    [[nodiscard]] int32_t useCount() const { return useCount_; }
    [[nodiscard]] bool capturing() const { return capturing_; }
    void startCapture();
    void stopCapture();

    // ---- Frames ---------------------------------------------------------------------------------------
    // On the capture thread, for every delivered frame: stamps it when the gate accepts it. nowMs is the
    // engine's interval clock.
    void onFrameArrived(bool adaptive, int32_t nowMs);
    // Time of the last accepted frame; 0 when none.
    [[nodiscard]] int32_t latestFrameTime() const { return latestFrameTime_.load(std::memory_order_acquire); }
    // Copies the platform's newest frame into the back buffer and makes it the front one, when a frame
    // newer than lastSeenMs was accepted; lastSeenMs becomes its time. False when there was none or the
    // back buffer is held or missing.
    [[nodiscard]] bool takeNewFrame(int32_t& lastSeenMs);
    [[nodiscard]] int32_t bytesPerPixel() const { return bytesPerPixel_; }
    [[nodiscard]] uint8_t frontIndex() const { return frontIndex_.load(std::memory_order_acquire); }
    [[nodiscard]] bool hasBuffer(int32_t index) const { return buffers_[static_cast<size_t>(index)] != nullptr; }
    // A buffer as readers see it; its pixels are null while it is not allocated.
    [[nodiscard]] CameraFrameView bufferView(int32_t index) const;
    [[nodiscard]] CameraFrameView frontView() const { return bufferView(frontIndex()); }

private:
    friend class CameraBufferLock;

    void allocateBuffers();
    void freeBuffers();
    [[nodiscard]] const CameraMode& matchMode(const CameraMode& requested);

    PlatformCamera* platform_ = nullptr;

    // Guards every setting and the capture state; held across each setter and each frame processing.
    mutable std::recursive_mutex settings_;
    std::string name_;
    bool capturing_ = false;
    int32_t keyFrameInterval_ = 0;
    int32_t bandwidth_ = 0;
    int32_t motionLevel_ = 0;
    int32_t motionTimeoutMs_ = 0;
    int32_t quality_ = 0;
    bool loopback_ = false;
    uint64_t modeChangeCount_ = 0;
    std::vector<CameraMode> nativeModes_;
    CameraMode chosenMode_;
    int32_t width_ = -1;
    int32_t height_ = -1;
    double targetFps_ = -1;
    bool favorArea_ = false;
    int32_t useCount_ = 0;
    int32_t bytesPerPixel_ = 3;

    // Guards the frame gate: the current rate and the interval history, shared with the capture thread.
    mutable std::mutex gate_;
    double currentFps_ = 0;
    RateHistory frameTimes_;
    std::atomic<int32_t> latestFrameTime_{0};

    // The frame buffers, each width x height x 4 bytes, and their lock counts: 0 free, -1 held by the
    // writer, n > 0 held by n readers. The mutex guards the counts; a release wakes a waiting free.
    std::array<std::unique_ptr<uint8_t[]>, 2> buffers_;
    size_t bufferBytes_ = 0;
    int32_t bufferWidth_ = 0;
    int32_t bufferHeight_ = 0;
    std::mutex bufferLocks_;
    std::condition_variable bufferReleased_;
    std::array<int32_t, 2> lockCounts_{};
    std::atomic<uint8_t> frontIndex_{0};
};

// A hold on one frame buffer: exclusive for the writer, shared for readers. Released when it ends.
class CameraBufferLock {
public:
    CameraBufferLock() = default;
    ~CameraBufferLock() { release(); }
    CameraBufferLock(const CameraBufferLock&) = delete;
    CameraBufferLock& operator=(const CameraBufferLock&) = delete;

    // Exclusive: only a free buffer. Shared: a free buffer or one other readers hold, never while the
    // writer holds it.
    [[nodiscard]] bool acquire(CoreCamera& camera, bool exclusive, int32_t index);
    void release();
    [[nodiscard]] bool acquired() const { return camera_ != nullptr; }

private:
    CoreCamera* camera_ = nullptr;
    int32_t index_ = 0;
    bool exclusive_ = false;
};

}  // namespace lumio::media
