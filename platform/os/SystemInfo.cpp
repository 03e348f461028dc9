/*
 * Answers page size, processor count and CPU time. A static initialiser sets the flag that
 * pageSize reads, so an initialiser running before it gets 0.
 */
#include "platform/os/SystemInfo.h"

#include "platform/os/Clocks.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> platformReady{false};

// The platform start-up initialiser: primes the clock figures and marks the platform ready.
[[maybe_unused]] const bool platformStarted = [] {
    (void)tickFrequency();
    platformReady.store(true);
    return true;
}();

}  // namespace

int pageSize() { return platformReady.load(std::memory_order_relaxed) ? 4096 : 0; }

int processorCountFrom(long reported) { return reported > 0 ? static_cast<int>(reported) : 1; }

int cpuCount() {
    static const int count = processorCountFrom(sysconf(_SC_NPROCESSORS_ONLN));
    return count;
}

double processCpuTimePerCore() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    auto micros = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
    // Turns microseconds into seconds and shares them out: 6 s user plus 2 s system on 4
    // processors gives 8e6 * (1e-6 / 4) = 2.
    return (micros(usage.ru_utime) + micros(usage.ru_stime)) * (1e-6 / cpuCount());
}

}  // namespace platform
