/*
 * Serves C-style allocation calls from the one FixedMalloc instance and aborts as out of memory
 * when there is none.
 */
#include "base/memory/EngineAlloc.h"

#include "platform/gc/FixedMalloc.h"
#include "platform/gc/GCHeap.h"

#include <algorithm>
#include <cstring>

namespace {

pelgc::FixedMalloc& allocator() {
    pelgc::FixedMalloc* instance = pelgc::FixedMalloc::instance();
    if (instance == nullptr) pelgc::GCHeap::abortOutOfMemory();
    return *instance;
}

}  // namespace

extern "C" {

void* engineAlloc(size_t size) { return allocator().alloc(std::max<size_t>(size, 1)); }

void* engineCalloc(size_t count, size_t size) {
    // The division finds a product too large for size_t before it is computed, and a size of 0 is
    // passed over because it cannot be a divisor.
    if (size != 0 && count > SIZE_MAX / size) pelgc::GCHeap::abortObjectTooLarge();
    return allocator().alloc(std::max<size_t>(count * size, 1), pelgc::FixedMalloc::kZero);
}

void* engineRealloc(void* block, size_t size) {
    // The data always moves to a new block, so callers must switch to the returned pointer; a size
    // of 0 yields a one-byte block, not a plain free.
    void* grown = engineAlloc(size);
    if (block != nullptr) {
        std::memcpy(grown, block, std::min(allocator().size(block), std::max<size_t>(size, 1)));
        allocator().free(block);
    }
    return grown;
}

void engineFree(void* block) {
    if (block != nullptr) allocator().free(block);
}
}
