#include "platform/gc/SystemAlloc.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/gc/GCHeap.h"

namespace pelgc {

namespace {

void* platformAlloc(size_t size, bool zero) { return zero ? std::calloc(1, size) : std::malloc(size); }

#if defined(__GLIBC__)
// The C library's heap keeps blocks of up to 32 MB and gives memory back to the system once 64 MB lie
// free at its top: the highest thresholds its own adaptive scheme reaches. Left adaptive, they start at
// 128 KB and 256 KB, and a block of about 128 KB that comes and goes (a table's bucket array, a row
// buffer) returns its pages to the system on every release and faults them in again on the next use.
const bool kAllocatorThresholdsSet = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
}();
#endif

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
