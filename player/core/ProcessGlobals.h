#pragma once

#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/system/CTGlobals.h"
#include "platform/os/SpinLock.h"
#include "player/core/ASyncManager.h"
#include "player/core/workers/BackgroundThreadManager.h"

namespace lumio {

// The runtime configuration settings the frame loop reads (defaults as when the files say nothing).
struct FrameLoopSettings {
    // "AdaptRateEnable": adapt the render interval to the cost of rendering.
    bool adaptRateEnable = false;
    // "AdaptRateMinRender": the cost per rendered frame (ms) above which renders are never skipped.
    int32_t adaptRateMinRender = 500;
    // "AdaptRateTrigger": the average frame time (ms) from which adaptation starts.
    int32_t adaptRateTrigger = 200;
    // "AdaptRateMax": the lowest target frame time (ms).
    int32_t adaptRateMax = 100;
    // "LimitFramerate": copied into every player (the legacy interval timers read it).
    bool limitFramerate = false;
};

// Categories of the diagnostic trace files (debugTrace).
enum class TraceCategory : uint8_t {
    playerStats = 0,
    externalVideo = 1,
    playerLifeEvents = 2,
    playerInstances = 3,
    gpuStats = 4,
    memoryStats = 5,
    reserved6 = 6,
    reserved7 = 7,
    instantBack = 8,
};

// The process globals as the player core sees them: the platform's record plus the services every player
// shares (the message-receiver registry, the frame loop's settings, the timer mode and the diagnostic
// trace files).
class ProcessGlobals : public platform::CTGlobals {
public:
    ProcessGlobals() = default;

    [[nodiscard]] ASyncManager& asyncManager() { return asyncManager_; }
    [[nodiscard]] FrameLoopSettings& frameLoopSettings() { return frameLoopSettings_; }
    [[nodiscard]] const FrameLoopSettings& frameLoopSettings() const { return frameLoopSettings_; }
    // The background worker pool, made on first use with one worker per processor; reservations are
    // serialised by the pool lock.
    [[nodiscard]] BackgroundThreadManager& workerPool();

    // The process timer mode: 1 when some running player has a positive first timer counter, else 2 when
    // one has a positive second counter, else 0. It is handed to the platform's hook, which does nothing
    // on this platform.
    void updateTimerMode();
    [[nodiscard]] int32_t timerMode() const { return timerMode_; }

    // The configuration value "EnableFileLogging": the trace mask is it with bit 8 cleared.
    void setFileLogging(uint32_t value) { traceMask_ = value & ~(uint32_t{1} << 8); }
    [[nodiscard]] bool isTracing(TraceCategory category) const {
        return (traceMask_ >> static_cast<uint32_t>(category)) & 1u;
    }
    // Where the category files go; nothing is written while it is empty.
    void setLogDirectory(const std::filesystem::path& directory);
    // Appends a formatted line (cut at 2048 bytes) to the category's file when the category is traced.
    void debugTrace(TraceCategory category, const char* format, ...) __attribute__((format(printf, 3, 4)));
    [[nodiscard]] static const char* traceFileName(TraceCategory category);

private:
    ASyncManager asyncManager_;
    platform::SpinLock poolLock_;
    std::once_flag workerPoolMade_;
    std::unique_ptr<BackgroundThreadManager> workerPool_;
    FrameLoopSettings frameLoopSettings_;
    int32_t timerMode_ = 0;
    uint32_t traceMask_ = 0;
    std::mutex logDirectoryMutex_;
    std::filesystem::path logDirectory_;
};

}  // namespace lumio
