#include "platform/gc/SystemAlloc.h"

#include <cstdlib>

#include "platform/gc/GCHeap.h"

namespace pelgc {

namespace {

void* platformAlloc(size_t size, bool zero) { return zero ? std::calloc(1, size) : std::malloc(size); }

}  // namespace

void* systemAlloc(size_t size, uint32_t flags) {
    const bool zero = flags & kSystemAllocZero;
    // A zero-byte request still answers a distinct block, so null always means failure.
    if (size == 0) size = 1;
    void* block = platformAlloc(size, zero);
    if (block || (flags & kSystemAllocCanFail)) return block;

    // Ask the heap's listeners for memory and retry; the heap aborts on the second failure.
    for (int attempt = 0; !block; ++attempt) {
        GCHeap* heap = GCHeap::instance();
        if (!heap) GCHeap::abortOutOfMemory();
        heap->systemAllocFailed(size, attempt);
        block = platformAlloc(size, zero);
    }
    return block;
}

void systemFree(void* pointer) { std::free(pointer); }

}  // namespace pelgc
