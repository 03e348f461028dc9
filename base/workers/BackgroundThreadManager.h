#pragma once

#include "base/workers/BackgroundWorker.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform {
class SpinLock;
}

namespace lumio {

// The process-wide pool of background workers for pixel work split into bands. A caller reserves idle
// workers (acquireWorkers), starts each on its part, does the last part itself, then waits for each
// worker (BackgroundWorker::waitUntilDone). The process globals own the pool; their spin lock
// serialises reservations.
class BackgroundThreadManager {
public:
    static constexpr int32_t kMaxWorkers = 16;

    // processorCount workers (at most 16); fewer than 2 processors: disabled, no workers.
    BackgroundThreadManager(platform::SpinLock& reservationLock, int processorCount);
    ~BackgroundThreadManager();
    BackgroundThreadManager(const BackgroundThreadManager&) = delete;
    BackgroundThreadManager& operator=(const BackgroundThreadManager&) = delete;

    // Reserves up to `wanted` idle workers into out[0..n) and answers n. Without includeAll the last
    // worker is never lent. With out null the idle workers are only counted, not reserved.
    [[nodiscard]] int32_t acquireWorkers(int32_t wanted, BackgroundWorker** out, bool includeAll);

    // The work of a job kind; kinds without a handler (and kind 5) do nothing.
    void setJobHandler(BackgroundJobKind kind, BackgroundJobHandler handler);
    void runJob(BackgroundJobKind kind, void* jobData) const;

    [[nodiscard]] bool isDisabled() const { return disabled_; }
    [[nodiscard]] int32_t workerCount() const { return count_; }
    [[nodiscard]] BackgroundWorker* worker(int32_t index) const { return workers_[index].get(); }

private:
    bool disabled_ = false;
    std::array<std::unique_ptr<BackgroundWorker>, kMaxWorkers> workers_;
    int32_t count_ = 0;
    platform::SpinLock& reservationLock_;
    std::array<std::atomic<BackgroundJobHandler>, kBackgroundJobKindCount> handlers_{};
};

}  // namespace lumio
