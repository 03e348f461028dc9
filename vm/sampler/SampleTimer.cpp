/*
 * Sleeps and raises the flag in turn on its own thread, until the destructor swaps the flag
 * pointer for null.
 */
#include "vm/sampler/SampleTimer.h"

#include <chrono>
#include <thread>

namespace vexcore {

SampleTimer::SampleTimer(int32_t intervalMicros, std::atomic<int32_t>& flag)
    : flag_(&flag), thread_([this, intervalMicros] { body(intervalMicros); }) {}

SampleTimer::~SampleTimer() {
    // Must precede the join: the loop ends only on seeing null, after its current sleep.
    flag_.store(nullptr, std::memory_order_release);
    thread_.join();
}

void SampleTimer::body(int32_t intervalMicros) {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::microseconds(intervalMicros));
        std::atomic<int32_t>* flag = flag_.load(std::memory_order_acquire);
        if (flag == nullptr) return;
        flag->store(1, std::memory_order_relaxed);
    }
}

}  // namespace vexcore
