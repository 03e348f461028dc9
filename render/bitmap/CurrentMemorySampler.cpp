/*
 * Hands a bitmap memory report to a single process-wide sampler, provided the calling thread's
 * heap is the one the sampler was attached for. Attaching swaps the heap and sampler together
 * under the mutex that reporting also holds, so a report sees a matching pair.
 */
#include "render/bitmap/CurrentMemorySampler.h"

#include <mutex>

#include "platform/gc/EnterFrame.h"
#include "render/bitmap/BitmapCache.h"

namespace lumio {

namespace {

// The one attached sampler and the heap it samples; read by any thread inside that heap.
struct AttachedMemorySampler {
    std::mutex lock;
    const pelgc::GCHeap* heap = nullptr;
    BitmapMemorySampler* sampler = nullptr;
};

AttachedMemorySampler& attachedMemorySampler() {
    static AttachedMemorySampler attached;
    return attached;
}

}  // namespace

void attachMemorySampler(const pelgc::GCHeap* heap, BitmapMemorySampler* sampler) {
    AttachedMemorySampler& attached = attachedMemorySampler();
    const std::lock_guard<std::mutex> guard(attached.lock);
    // A null for either argument clears both fields, so they are set together or null together.
    attached.heap = sampler != nullptr ? heap : nullptr;
    attached.sampler = heap != nullptr ? sampler : nullptr;
}

void reportToMemorySampler(BitmapMemoryReport report, std::string_view name, uint32_t bytes,
                           const BitmapCacheItem& item) {
    const pelgc::EnterFrame* frame = pelgc::EnterFrame::current();
    if (frame == nullptr || frame->isInert()) return;
    AttachedMemorySampler& attached = attachedMemorySampler();
    const std::lock_guard<std::mutex> guard(attached.lock);
    // The mutex is not recursive: a report handler must not attach, detach or report again.
    if (attached.sampler != nullptr && attached.heap == frame->heap()) (attached.sampler->*report)(name, bytes, item);
}

}  // namespace lumio
