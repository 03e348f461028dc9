#pragma once

namespace pelgc {
class GCHeap;
}

namespace lumio {

class BitmapMemorySampler;

// The memory sampler of the calling thread's active heap, found through the thread's heap entry
// frame: null when the thread is outside a heap or its heap has no sampler. The telemetry's memory
// sampler attaches itself to a heap (null detaches); the bitmap cache reports its items to it.
[[nodiscard]] BitmapMemorySampler* currentMemorySampler();
void attachMemorySampler(const pelgc::GCHeap* heap, BitmapMemorySampler* sampler);

}  // namespace lumio
