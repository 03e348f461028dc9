/*
 * Serves font-engine memory from the shared FixedMalloc heap, looking the heap up on each call and
 * returning null when it is absent or cannot supply a block.
 */
#include "text/fonts/FontAllocator.h"

#include <algorithm>
#include <cstring>

#include "platform/gc/FixedMalloc.h"

namespace lumio::fonts {

using pelgc::FixedMalloc;

void* FixedMallocFontAllocator::allocate(size_t size) {
    FixedMalloc* fixed = FixedMalloc::instance();
    if (!fixed || size > FixedMalloc::kLargestLargeSize) return nullptr;
    // Zero bytes become one, so null means failure alone.
    return fixed->alloc(size == 0 ? 1 : size, FixedMalloc::kCanFail);
}

void* FixedMallocFontAllocator::reallocate(void* block, size_t newSize) {
    if (!block) return allocate(newSize);
    FixedMalloc* fixed = FixedMalloc::instance();
    if (!fixed) return nullptr;
    size_t oldSize = fixed->size(block);
    // A block that is already large enough is kept, so shrinking does not move it.
    if (newSize != 0 && newSize <= oldSize) return block;
    void* grown = allocate(newSize);
    // On failure the old block stays valid and still belongs to the caller.
    if (!grown) return nullptr;
    std::memcpy(grown, block, std::min(oldSize, newSize));
    fixed->free(block);
    return grown;
}

void FixedMallocFontAllocator::release(void* block) {
    if (FixedMalloc* fixed = FixedMalloc::instance()) fixed->free(block);
}

}  // namespace lumio::fonts
