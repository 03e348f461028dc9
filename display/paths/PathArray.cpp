/*
 * Applies the growth rule of path arrays and pairs each storage allocation with a charge to the
 * garbage collector, and each release with its credit.
 */
#include "display/paths/PathArray.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

namespace lumio::path_array {

namespace {
// The kind under which path storage is charged to the heap's external-memory budget.
constexpr int kExternalMemoryKind = 1;
}  // namespace

uint64_t grownCapacity(uint64_t request, uint32_t capacity) {
    if (request < 5) request = 4;
    if (capacity >= request) return capacity;
    // A request for 128 entries over a smaller array gives 128 + 32 = 160; requests of 0 to 4 on
    // an empty array give 4 + 1 = 5.
    return request + request / 4;
}

void* allocate(pelgc::GC* gc, uint32_t capacity) {
    void* storage = pelgc::systemAlloc(static_cast<size_t>(capacity) * 4);
    if (gc != nullptr) gc->addExternalMemory(capacity, kExternalMemoryKind);
    return storage;
}

void release(pelgc::GC* gc, void* storage, uint32_t capacity) {
    if (storage == nullptr) return;
    pelgc::systemFree(storage);
    // The capacity must be the one given to allocate, or charge and credit do not balance.
    if (gc != nullptr) gc->removeExternalMemory(capacity, kExternalMemoryKind);
}

void tooLarge() { pelgc::GCHeap::abortObjectTooLarge(); }

}  // namespace lumio::path_array
