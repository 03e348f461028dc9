#include "base/workers/BackgroundThreadManager.h"

#include "platform/os/SpinLock.h"

#include <algorithm>

namespace lumio {

BackgroundThreadManager::BackgroundThreadManager(platform::SpinLock& reservationLock, int processorCount)
    : reservationLock_(reservationLock) {
    // A single processor gains nothing from helpers: callers then do all the work themselves.
    if (processorCount < 2) {
        disabled_ = true;
        return;
    }
    const int32_t wanted = std::min<int32_t>(processorCount, kMaxWorkers);
    // Only workers whose thread runs join the pool: a job lent to a dead thread would never be done.
    for (int32_t i = 0; i < wanted; ++i) {
        auto worker = std::make_unique<BackgroundWorker>(*this);
        if (worker->ready()) workers_[count_++] = std::move(worker);
    }
}

BackgroundThreadManager::~BackgroundThreadManager() {
    for (auto& worker : workers_) worker.reset();
}

int32_t BackgroundThreadManager::acquireWorkers(int32_t wanted, BackgroundWorker** out, bool includeAll) {
    if (disabled_) return 0;
    platform::SpinLock::Guard hold(reservationLock_);
    const int32_t limit = std::min(wanted, count_);
    if (limit <= 0) return 0;
    // The last worker is kept for callers that ask with includeAll.
    const int32_t candidates = includeAll ? count_ : count_ - 1;
    int32_t n = 0;
    for (int32_t i = 0; i < candidates && n < limit; ++i) {
        BackgroundWorker& worker = *workers_[i];
        if (out == nullptr) {
            if (worker.ready() && !worker.isBusy() && worker.isAvailable()) ++n;
        } else if (worker.tryReserve()) {
            out[n++] = &worker;
        }
    }
    return n;
}

void BackgroundThreadManager::setJobHandler(BackgroundJobKind kind, BackgroundJobHandler handler) {
    handlers_[static_cast<size_t>(kind)] = handler;
}

void BackgroundThreadManager::runJob(BackgroundJobKind kind, void* jobData) const {
    const auto index = static_cast<size_t>(kind);
    if (index >= handlers_.size() || kind == BackgroundJobKind::kUnused) return;
    if (BackgroundJobHandler handler = handlers_[index].load()) handler(jobData);
}

}  // namespace lumio
