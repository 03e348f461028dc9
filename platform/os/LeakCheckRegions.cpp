#include "platform/os/LeakCheckRegions.h"

#include <cstdint>
#include <map>
#include <mutex>

#include <sanitizer/lsan_interface.h>

#include "platform/os/SanitizerBuild.h"

namespace platform {

namespace {

struct Regions {
    std::mutex lock;
    std::map<uintptr_t, uintptr_t> endByStart;  // the ranges registered with the checker
};

// Never destroyed: heaps torn down by static destructors release their ranges after it would be.
Regions& regions() {
    static auto* all = new Regions();
    return *all;
}

void registerRange(std::map<uintptr_t, uintptr_t>& ranges, uintptr_t start, uintptr_t end) {
    if constexpr (kAddressSanitizer) __lsan_register_root_region(reinterpret_cast<void*>(start), end - start);
    ranges.emplace(start, end);
}

}  // namespace

void addLeakCheckRegion(void* start, size_t bytes) {
    if constexpr (!kAddressSanitizer) return;
    Regions& all = regions();
    std::lock_guard<std::mutex> guard(all.lock);
    const auto first = reinterpret_cast<uintptr_t>(start);
    registerRange(all.endByStart, first, first + bytes);
}

void removeLeakCheckRegion(void* start, size_t bytes) {
    if constexpr (!kAddressSanitizer) return;
    Regions& all = regions();
    std::lock_guard<std::mutex> guard(all.lock);
    const auto first = reinterpret_cast<uintptr_t>(start);
    const uintptr_t last = first + bytes;
    // Every registered range that overlaps is taken out whole; its parts outside the removed range
    // go back in.
    auto range = all.endByStart.upper_bound(first);
    if (range != all.endByStart.begin()) --range;
    while (range != all.endByStart.end() && range->first < last) {
        const auto [rangeStart, rangeEnd] = *range;
        if (rangeEnd <= first) {
            ++range;
            continue;
        }
        if constexpr (kAddressSanitizer) {
            __lsan_unregister_root_region(reinterpret_cast<void*>(rangeStart), rangeEnd - rangeStart);
        }
        range = all.endByStart.erase(range);
        if (rangeStart < first) registerRange(all.endByStart, rangeStart, first);
        if (rangeEnd > last) registerRange(all.endByStart, last, rangeEnd);
    }
}

}  // namespace platform
