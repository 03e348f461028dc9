#pragma once

#include <cstdint>
#include <functional>

#include "render/software/GradientRampCache.h"
#include "render/software/RasterAllocators.h"

namespace lumio {

// One background thread that paints a band.
class RasterWorker {
public:
    virtual ~RasterWorker() = default;
    // Runs the job on the worker's thread.
    virtual void start(std::function<void()> job) = 0;
    virtual void waitUntilDone() = 0;
};

// The pool band workers are reserved from.
class RasterWorkerPool {
public:
    virtual ~RasterWorkerPool() = default;
    // Reserves up to `wanted` idle workers into `out`; returns how many. They return to the pool
    // when released.
    virtual int32_t acquireWorkers(int32_t wanted, RasterWorker** out) = 0;
    virtual void releaseWorkers(RasterWorker** workers, int32_t count) = 0;
};

// What a rasteriser needs of the player it paints for. The defaults serve content of the current
// version without a player: private allocators and ramp cache, no band workers.
class RasterHost {
public:
    static constexpr int32_t kCurrentContentVersion = 50;

    explicit RasterHost(int32_t contentVersion = kCurrentContentVersion) : contentVersion_(contentVersion) {}
    virtual ~RasterHost() = default;

    [[nodiscard]] virtual int32_t contentVersion() const { return contentVersion_; }
    // An edge without a fill reaches the rasteriser: the producer is broken.
    virtual void requestShutdown() { shutdownRequested_ = true; }
    [[nodiscard]] bool shutdownRequested() const { return shutdownRequested_; }
    [[nodiscard]] virtual RasterAllocatorSet* allocators(int32_t threadIndex) {
        return allocators_.forThread(threadIndex);
    }
    [[nodiscard]] virtual RasterWorkerPool* workerPool() { return nullptr; }
    [[nodiscard]] virtual GradientRampCache& rampCache() { return rampCache_; }

    // A process-wide host for rasterisers created without one.
    [[nodiscard]] static RasterHost& standalone();

private:
    int32_t contentVersion_;
    bool shutdownRequested_ = false;
    RasterAllocators allocators_;
    GradientRampCache rampCache_;
};

}  // namespace lumio
