#pragma once

#include <cstdint>
#include <string_view>

namespace pelgc {
class GCHeap;
}

namespace lumio {

class BitmapCacheItem;
class BitmapMemorySampler;

// One of the sampler's two reports (allocated or released).
using BitmapMemoryReport = void (BitmapMemorySampler::*)(std::string_view name, uint32_t bytes,
                                                         const BitmapCacheItem& item);

// Gives the report to the memory sampler of the calling thread's active heap, found through the
// thread's heap entry frame: nothing happens when the thread is outside a heap or its heap has no
// sampler. The call runs under the attachment's lock, so detaching waits for a report in flight and the
// sampler may be destroyed once detached. The telemetry's memory sampler attaches itself to a heap (null
// detaches); the bitmap cache reports its items to it.
void reportToMemorySampler(BitmapMemoryReport report, std::string_view name, uint32_t bytes,
                           const BitmapCacheItem& item);
void attachMemorySampler(const pelgc::GCHeap* heap, BitmapMemorySampler* sampler);

}  // namespace lumio
