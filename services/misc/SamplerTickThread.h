#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace lumio {

// What fires the sampler's ticks: a callback every interval from start until stop.
class SamplerTicker {
public:
    // False when ticking cannot begin (nothing fires then).
    [[nodiscard]] virtual bool start(uint32_t intervalMicroseconds, std::function<void()> callback) = 0;
    // No callback runs after it returns.
    virtual void stop() = 0;

protected:
    ~SamplerTicker() = default;
};

// The ticker of a running player: a thread that sleeps for the interval, calls the callback and
// repeats until stopped.
class SamplerTickThread final : public SamplerTicker {
public:
    SamplerTickThread() = default;
    SamplerTickThread(const SamplerTickThread&) = delete;
    SamplerTickThread& operator=(const SamplerTickThread&) = delete;
    ~SamplerTickThread() { stop(); }

    // False when no thread could be made.
    [[nodiscard]] bool start(uint32_t intervalMicroseconds, std::function<void()> callback) override;
    // Zeroes the interval and joins the thread.
    void stop() override;

private:
    std::atomic<uint32_t> interval_{0};
    std::thread thread_;
};

}  // namespace lumio
