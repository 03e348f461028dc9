#pragma once

#include "platform/os/PlatformEvent.h"
#include "platform/system/TSafeThread.h"

#include <atomic>
#include <cstdint>

namespace lumio {

// The kinds of pixel work the background workers run. The work itself belongs to the subsystem that
// posts it, which installs its handler in the pool (BackgroundThreadManager::setJobHandler).
enum class BackgroundJobKind : int32_t {
    kNone = 0,
    kRasterBand = 1,
    kFilterBand = 2,
    kBitmapRowConversion = 3,
    kBitmapRowConversion2 = 4,
    kUnused = 5,
    kVideoColorConversion = 6,
    kTextureBlockDecode1 = 7,
    kTextureBlockDecode2 = 8,
    kTextureBlockDecode3 = 9,
    kTextureBlockCompress = 10,
};
inline constexpr int32_t kBackgroundJobKindCount = 11;

using BackgroundJobHandler = void (*)(void* jobData);

class BackgroundThreadManager;

// One thread of the background pool ("BackgroundThread"). A worker cycles idle (available) -> reserved
// (busy) -> running -> finished (not busy, not yet available) -> idle; only waitUntilDone makes it
// available again, so whoever reserves a worker must start it and wait for it.
class BackgroundWorker {
public:
    // Starts the thread and waits until its body runs (or could not run); ready() tells which.
    explicit BackgroundWorker(const BackgroundThreadManager& pool);
    // Stops the thread (waking it, waiting up to 2 s).
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Posts a job to this reserved worker; the job's record must stay valid until waitUntilDone.
    void start(BackgroundJobKind kind, void* jobData);
    // Waits for the posted job (polling every 100 ms while the thread lives) and returns the worker to
    // the pool. A worker whose thread has ended counts as done.
    void waitUntilDone();

    // The worker's thread runs its job loop; a worker whose thread has ended is never lent.
    [[nodiscard]] bool ready() const { return alive_.load(); }
    [[nodiscard]] bool isBusy() const { return busy_.load(); }
    [[nodiscard]] bool isAvailable() const { return available_.load(); }

private:
    friend class BackgroundThreadManager;

    // Reserves an idle worker with a live thread for the pool (under the pool's lock): busy, not available.
    [[nodiscard]] bool tryReserve();
    static void threadEntry(void* worker);
    void runJobs();

    const BackgroundThreadManager& pool_;
    BackgroundJobKind jobKind_ = BackgroundJobKind::kNone;
    void* jobData_ = nullptr;
    std::atomic<bool> stopping_{false};
    platform::PlatformEvent startEvent_;
    platform::PlatformEvent doneEvent_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> available_{true};
    std::atomic<bool> alive_{false};
    // Last, so that it is destroyed first: its destructor waits for a body that outlived the stop, and
    // that body still uses the events.
    platform::TSafeThread thread_;
};

}  // namespace lumio
