/*
 * Sets up one group of pools per painting thread and hands it out by index.
 */
#include "render/software/RasterAllocators.h"

#include "render/software/Coverage.h"
#include "render/software/ScanTypes.h"

namespace lumio {

RasterAllocatorSet::RasterAllocatorSet()
    : runs(sizeof(RRun), 256), activeEdges(sizeof(RActiveEdge), 256), temp(4096, 16) {}

void RasterAllocatorSet::resetAll() {
    runs.trim();
    activeEdges.trim();
    temp.trim();
}

RasterAllocatorSet* RasterAllocators::forThread(int32_t index) {
    if (index < 0 || index >= kSets) return nullptr;
    // The lock covers lookup and creation only; the caller uses the returned set after it is
    // released.
    std::lock_guard<std::mutex> guard(mutex_);
    auto& set = sets_[index];
    if (!set) set = std::make_unique<RasterAllocatorSet>();
    return set.get();
}

}  // namespace lumio
