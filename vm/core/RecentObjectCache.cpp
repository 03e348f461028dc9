/*
 * Keeps object pointers in a vector, newest first, and hands each one to the collector in trace.
 */
#include "vm/core/RecentObjectCache.h"

#include <algorithm>
#include <chrono>

#include "platform/gc/GC.h"

namespace vexcore {

// The seed is forced odd because xorshift started at zero would yield zero forever.
RecentObjectCache::RecentObjectCache(int32_t capacity)
    : capacity_(capacity == 0 ? -1 : capacity),
      randomState_(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u) {}

void RecentObjectCache::add(const void* object) {
    // Unlimited is -1 and skips eviction. With capacity 3 and 3 entries, one is erased before the
    // insert, so the count stays 3.
    if (capacity_ > 0 && count() >= capacity_ && !entries_.empty()) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(nextRandom() % entries_.size()));
    }
    // There is no search for duplicates: an object added twice takes two places.
    entries_.insert(entries_.begin(), object);
}

void RecentObjectCache::setCapacity(int32_t capacity) {
    capacity_ = capacity == 0 ? -1 : capacity;
    entries_.clear();
}

bool RecentObjectCache::contains(const void* object) const {
    return std::find(entries_.begin(), entries_.end(), object) != entries_.end();
}

void RecentObjectCache::trace(pelgc::GC* gc) const {
    for (const void* object : entries_) gc->traceObject(object);
}

uint32_t RecentObjectCache::nextRandom() {
    // xorshift: quality does not matter, only that eviction does not favour one end.
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    return randomState_;
}

}  // namespace vexcore
