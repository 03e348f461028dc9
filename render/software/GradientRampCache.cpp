/*
 * Keeps ramps in a mutex-guarded map with a reference count, so fills with equal keys share one. A
 * caller tries lookup, builds the ramp outside the lock on a miss and inserts it; each successful
 * lookup and each insert needs one release.
 */
#include "render/software/GradientRampCache.h"

#include <tuple>

namespace lumio {

bool operator<(const GradientRampKey& a, const GradientRampKey& b) {
    return std::tie(a.gradientType, a.stopCount, a.ratios, a.colors, a.spreadInterp) <
           std::tie(b.gradientType, b.stopCount, b.ratios, b.colors, b.spreadInterp);
}

std::shared_ptr<const GradientRamp> GradientRampCache::lookup(const GradientRampKey& key) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    ++it->second.references;
    return it->second.ramp;
}

std::shared_ptr<const GradientRamp> GradientRampCache::insert(const GradientRampKey& key,
                                                              std::shared_ptr<const GradientRamp> ramp) {
    std::lock_guard<std::mutex> guard(mutex_);
    Entry& entry = entries_[key];
    if (!entry.ramp) entry.ramp = std::move(ramp);
    ++entry.references;
    return entry.ramp;
}

void GradientRampCache::release(const GradientRampKey& key) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    // Erasing drops the map's share alone; a holder of the shared pointer still keeps its ramp
    // alive.
    if (--it->second.references <= 0) entries_.erase(it);
}

size_t GradientRampCache::size() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return entries_.size();
}

}  // namespace lumio
