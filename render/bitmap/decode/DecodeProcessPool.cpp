/*
 * Gives each request to the lowest-numbered idle process and keeps that slot marked busy until the
 * exchange has ended. lock_ covers only the choice of a slot and its return, so the requests
 * themselves run side by side.
 */
#include "render/bitmap/decode/DecodeProcessPool.h"

#include <algorithm>

namespace lumio {

DecodeProcessPool::DecodeProcessPool(DecodeProcess::ServeOne serveOne, int32_t requestsPerProcess, int32_t processes) {
    // A count of zero or less still gets one process; with none, run would wait forever for an
    // idle slot.
    const int32_t count = std::max(processes, 1);
    for (int32_t i = 0; i < count; ++i) processes_.push_back(std::make_unique<DecodeProcess>(serveOne, requestsPerProcess));
    busy_.assign(static_cast<size_t>(count), false);
}

bool DecodeProcessPool::run(const Exchange& exchange) {
    requestsRun_.fetch_add(1, std::memory_order_relaxed);
    size_t slot = 0;
    {
        std::unique_lock<std::mutex> hold(lock_);
        const auto firstIdle = [this] { return std::find(busy_.begin(), busy_.end(), false); };
        idle_.wait(hold, [&] { return firstIdle() != busy_.end(); });
        slot = static_cast<size_t>(firstIdle() - busy_.begin());
        busy_[slot] = true;
    }
    // The process is given back however the exchange ends, a throw included.
    struct GiveBack {
        DecodeProcessPool& pool;
        size_t slot;
        ~GiveBack() {
            {
                const std::lock_guard<std::mutex> hold(pool.lock_);
                pool.busy_[slot] = false;
            }
            // One slot came free, so one waiter is enough to wake. It is notified after the lock
            // is dropped, so it need not block on it again.
            pool.idle_.notify_one();
        }
    } const giveBack{*this, slot};
    const auto index = static_cast<int32_t>(slot);
    return processes_[slot]->run([&](DecodeChild& child) { return exchange(child, index); });
}

}  // namespace lumio
