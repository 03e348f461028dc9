#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace vexcore {

// The sampler's clock: a thread that raises a flag once per interval until stopped. It only ever stores
// 1 into the flag; the VM thread reads and clears it at its safe points.
class SampleTimer {
public:
    SampleTimer(int32_t intervalMicros, std::atomic<int32_t>& flag);
    // Stops and joins the thread.
    ~SampleTimer();
    SampleTimer(const SampleTimer&) = delete;
    SampleTimer& operator=(const SampleTimer&) = delete;

private:
    void body(int32_t intervalMicros);

    std::atomic<std::atomic<int32_t>*> flag_;
    std::thread thread_;
};

}  // namespace vexcore
