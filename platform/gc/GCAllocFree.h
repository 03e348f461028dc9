#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/gc/GC.h"
#include "platform/gc/GCAlloc.h"
#include "platform/gc/RCObject.h"

namespace pelgc {

// The free of one item in its common case, inline where objects die in numbers: the zero-count reap
// frees every object it destroys, and a call through the allocator's virtual free with its prologue
// costs about as much as the free's own work. GCAlloc.cpp includes it for the free itself.

namespace itemclearing {

// Item sizes are whole words. Items of up to kMostFixedWords words, most of what is allocated and
// freed, are written by stores of a fixed count rather than through a call: write(words) runs with the
// item's word count as a constant, or with 0 for larger items.
constexpr uint32_t kMostFixedWords = 8;

template <typename Write>
[[gnu::always_inline]] inline void withWordCount(uint32_t itemSize, Write&& write) {
    static_assert(kMostFixedWords == 8, "one case for each fixed word count");
    switch (itemSize / sizeof(uint64_t)) {
        case 1: write(std::integral_constant<uint32_t, 1>{}); return;
        case 2: write(std::integral_constant<uint32_t, 2>{}); return;
        case 3: write(std::integral_constant<uint32_t, 3>{}); return;
        case 4: write(std::integral_constant<uint32_t, 4>{}); return;
        case 5: write(std::integral_constant<uint32_t, 5>{}); return;
        case 6: write(std::integral_constant<uint32_t, 6>{}); return;
        case 7: write(std::integral_constant<uint32_t, 7>{}); return;
        case 8: write(std::integral_constant<uint32_t, 8>{}); return;
        default: write(std::integral_constant<uint32_t, 0>{}); return;
    }
}

// Zeroes an item after its first word, which links a free item and is stored as the pointer it is read
// back as: the rest goes through memset, so no store of another type may pass the link's.
template <uint32_t kWords>
void clearAfterLink(char* item, uint32_t itemSize) {
    const std::size_t bytes = kWords != 0 ? (kWords - 1) * sizeof(uint64_t) : itemSize - sizeof(void*);
    std::memset(item + sizeof(void*), 0, bytes);
}

// Clears a freed item but for its first word, which every caller then stores as the item's link. Inline
// in the frees and the lazy sweep, where a call would cost as much as the few stores of a small item.
[[gnu::always_inline]] inline void clearFreedItem(void* item, uint32_t itemSize) {
    withWordCount(itemSize,
                  [&](auto words) { clearAfterLink<decltype(words)::value>(static_cast<char*>(item), itemSize); });
}

}  // namespace itemclearing

inline bool GCAlloc::freeAtOnce(void* item) {
    auto* block = reinterpret_cast<GCBlockHeader*>(GCPageHeader::of(item));
    uint8_t& bits = block->common.bitsOf(item);
    // Left to free: a free slot or an object queued by the running mark (both carry the queued bit), an
    // object with a weak reference, every object while a sweep runs, an item of a block that waits for
    // its lazy sweep, and a quick list that must be charged before it grows.
    if ((bits & (ObjectBits::kQueued | ObjectBits::kHasWeakRef)) != 0 || gc_.isSweeping() ||
        (block->flags & GCBlockHeader::kAwaitingSweep) != 0 || quickListUnoccupied_ <= 1) {
        return false;
    }
    if ((bits & ObjectBits::kFreedExplicitly) == 0) gc_.reportRelease(item, itemSize_);
    // Out of the zero-count table, cleared, onto the quick list; the budget gets the bytes back.
    if (referenceCounted_) gc_.zeroRefTable().forget(item, RCObject::countWord(item));
    bits = static_cast<uint8_t>((bits & ~ObjectBits::kPermanentBits) | ObjectBits::kFreeSlot | ObjectBits::kFreedExplicitly);
    bytesInUse_ -= itemSize_;
    itemclearing::clearFreedItem(item, itemSize_);
    *static_cast<void**>(item) = quickList_;
    quickList_ = item;
    --quickListUnoccupied_;
    if ((block->flags & GCBlockHeader::kHadWeakRef) == 0) *budget_ += static_cast<int32_t>(itemSize_);
    return true;
}

// A dead object's memory, whichever allocator holds it: a small item through freeAtOnce where it can.
inline void GC::freeDeadObject(void* object) {
    GCPageHeader* header = headerOf(object);
    if (header->bitsShift != LargeObjectHeader::kBitsShift &&
        static_cast<GCAlloc*>(header->allocator)->freeAtOnce(object)) {
        return;
    }
    header->allocator->free(object);
}

}  // namespace pelgc
