#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "render/bitmap/decode/DecodeProcess.h"

namespace lumio {

// A few kept decode processes serving requests side by side: a request takes the first idle one
// (waiting while every one is busy), so decodes on different threads run in different children at
// once while one thread's requests go on reaching the first. Each process is the same sandboxed
// DecodeProcess, started on its first request and replaced on its own after a failure.
class DecodeProcessPool {
public:
    // The parent's half of one request on the process at `slot`, which it holds alone until it
    // returns. False fails the request.
    using Exchange = std::function<bool(DecodeChild& child, int32_t slot)>;

    DecodeProcessPool(DecodeProcess::ServeOne serveOne, int32_t requestsPerProcess, int32_t processes);
    DecodeProcessPool(const DecodeProcessPool&) = delete;
    DecodeProcessPool& operator=(const DecodeProcessPool&) = delete;

    // Runs one request on an idle process (see DecodeProcess::run).
    [[nodiscard]] bool run(const Exchange& exchange);

    [[nodiscard]] int32_t size() const { return static_cast<int32_t>(processes_.size()); }
    // How many requests run has been given so far, on every process.
    [[nodiscard]] int64_t requestsRun() const { return requestsRun_.load(std::memory_order_relaxed); }
    [[nodiscard]] const DecodeProcess& process(int32_t slot) const { return *processes_[static_cast<size_t>(slot)]; }

private:
    std::vector<std::unique_ptr<DecodeProcess>> processes_;
    std::mutex lock_;
    std::condition_variable idle_;
    std::vector<bool> busy_;
    std::atomic<int64_t> requestsRun_{0};
};

}  // namespace lumio
