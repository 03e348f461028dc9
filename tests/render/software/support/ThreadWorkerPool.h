/*
 * Runs one job at a time on each worker's own thread and lends those workers to paints through a
 * host's pool. start stores the job under the mutex and wakes the loop, which runs it and then
 * empties job_, while waitUntilDone sleeps until job_ is empty. A filled job_ thus means pending
 * or running, so start belongs on an idle worker. The pool keeps ownership and hands out raw
 * pointers, so it must outlive their use.
 */
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "render/software/RasterHost.h"

namespace lumio::test {

// A band worker on its own thread, standing in for the player's background workers.
class ThreadRasterWorker final : public RasterWorker {
public:
    ThreadRasterWorker() : thread_([this] { loop(); }) {}
    ~ThreadRasterWorker() override {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void start(std::function<void()> job) override {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            job_ = std::move(job);
        }
        wake_.notify_all();
    }

    void waitUntilDone() override {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return !job_; });
    }

private:
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || job_; });
            if (stopping_) return;
            // The job runs with the mutex released, so waitUntilDone can take the lock and go to
            // sleep meanwhile.
            lock.unlock();
            job_();
            lock.lock();
            job_ = nullptr;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::function<void()> job_;
    bool stopping_ = false;
    // Declared last, so the mutex, the conditions and the flag exist before the new thread enters
    // loop.
    std::thread thread_;
};

// A pool of a fixed number of workers, all idle between paints.
class ThreadRasterWorkerPool final : public RasterWorkerPool {
public:
    explicit ThreadRasterWorkerPool(int32_t count) {
        for (int32_t i = 0; i < count; ++i) workers_.push_back(std::make_unique<ThreadRasterWorker>());
    }

    int32_t acquireWorkers(int32_t wanted, RasterWorker** out) override {
        // The caller may get fewer than it wanted: 4 wanted from a pool of 3 gives 3.
        const int32_t n = std::min<int32_t>(wanted, static_cast<int32_t>(workers_.size()));
        for (int32_t i = 0; i < n; ++i) out[i] = workers_[static_cast<size_t>(i)].get();
        return n;
    }
    void releaseWorkers(RasterWorker**, int32_t) override {}

private:
    std::vector<std::unique_ptr<ThreadRasterWorker>> workers_;
};

// A host whose paints may use the pool, for content of the given version.
class PooledRasterHost final : public RasterHost {
public:
    explicit PooledRasterHost(int32_t workers, int32_t contentVersion = kCurrentContentVersion)
        : RasterHost(contentVersion), pool_(workers) {}
    RasterWorkerPool* workerPool() override { return &pool_; }

private:
    ThreadRasterWorkerPool pool_;
};

}  // namespace lumio::test
