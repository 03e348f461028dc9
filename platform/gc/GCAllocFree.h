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
// frees every object it destroys, a dead table or list its storage, and a call through the allocator's
// virtual free with its prologue costs about as much as the free's own work. GCAlloc.cpp includes it for
// the free itself.

namespace itemclearing {

// Item sizes are whole words. Items of up to kMostFixedWords words, most of what is allocated, are
// linked by stores of a fixed count rather than through a call when a fresh block is filled; a freed
// item of up to kMostClearedWords words (dead script objects and vectors with their inline entries
// reach 16) is cleared so. write(words) runs with the item's word count as a constant, or with 0 for
// items larger than kMostWords.
constexpr uint32_t kMostFixedWords = 8;
constexpr uint32_t kMostClearedWords = 16;

template <uint32_t kMostWords, typename Write>
[[gnu::always_inline]] inline void withWordCount(uint32_t itemSize, Write&& write) {
    static_assert(kMostWords <= 16, "one case for each fixed word count");
    const uint32_t words = itemSize / sizeof(uint64_t);
    if (words > kMostWords) {
        write(std::integral_constant<uint32_t, 0>{});
        return;
    }
    // The cases above kMostWords cannot be reached: the compiler leaves them out.
    switch (words) {
        case 1: write(std::integral_constant<uint32_t, 1>{}); return;
        case 2: write(std::integral_constant<uint32_t, 2>{}); return;
        case 3: write(std::integral_constant<uint32_t, 3>{}); return;
        case 4: write(std::integral_constant<uint32_t, 4>{}); return;
        case 5: write(std::integral_constant<uint32_t, 5>{}); return;
        case 6: write(std::integral_constant<uint32_t, 6>{}); return;
        case 7: write(std::integral_constant<uint32_t, 7>{}); return;
        case 8: write(std::integral_constant<uint32_t, 8>{}); return;
        case 9: write(std::integral_constant<uint32_t, 9>{}); return;
        case 10: write(std::integral_constant<uint32_t, 10>{}); return;
        case 11: write(std::integral_constant<uint32_t, 11>{}); return;
        case 12: write(std::integral_constant<uint32_t, 12>{}); return;
        case 13: write(std::integral_constant<uint32_t, 13>{}); return;
        case 14: write(std::integral_constant<uint32_t, 14>{}); return;
        case 15: write(std::integral_constant<uint32_t, 15>{}); return;
        case 16: write(std::integral_constant<uint32_t, 16>{}); return;
        default: __builtin_unreachable();  // no item is smaller than a word
    }
}

// Zeroes an item after its first word, which links a free item and is stored as the pointer it is read
// back as: the rest goes through memset, so no store of another type may pass the link's. A fixed count
// above 8 words is cleared in two pieces of at most 64 bytes, each of which the compiler writes as a few
// vector stores (one piece would be a string store, whose start costs more than the whole clearing).
template <uint32_t kWords>
void clearAfterLink(char* item, uint32_t itemSize) {
    if constexpr (kWords > 8) {
        std::memset(item + sizeof(void*), 0, 7 * sizeof(uint64_t));
        std::memset(item + 8 * sizeof(uint64_t), 0, (kWords - 8) * sizeof(uint64_t));
    } else {
        const std::size_t bytes = kWords != 0 ? (kWords - 1) * sizeof(uint64_t) : itemSize - sizeof(void*);
        std::memset(item + sizeof(void*), 0, bytes);
    }
}

// Clears a freed item but for its first word, which every caller then stores as the item's link. Inline
// in the frees and the lazy sweep, where a call would cost as much as the few stores of a small item.
[[gnu::always_inline]] inline void clearFreedItem(void* item, uint32_t itemSize) {
    withWordCount<kMostClearedWords>(
        itemSize, [&](auto words) { clearAfterLink<decltype(words)::value>(static_cast<char*>(item), itemSize); });
}

}  // namespace itemclearing

inline void GCAlloc::clearFreed(void* item, uint8_t& bits) {
    gc_.explicitlyFreed(bits, itemSize_);
    bits = static_cast<uint8_t>((bits & ~ObjectBits::kPermanentBits) | ObjectBits::kFreeSlot |
                                ObjectBits::kFreedExplicitly);
    bytesInUse_ -= itemSize_;
    itemclearing::clearFreedItem(item, itemSize_);
}

inline void GCAlloc::pushFreedOnQuickList(void* item, const GCBlockHeader* block) {
    *static_cast<void**>(item) = quickList_;
    quickList_ = item;
    --quickListUnoccupied_;
    if ((block->flags & GCBlockHeader::kHadWeakRef) == 0) *budget_ += static_cast<int32_t>(itemSize_);
}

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
    clearFreed(item, bits);
    pushFreedOnQuickList(item, block);
    return true;
}

// A small item through freeAtOnce where it can, else through its allocator's slow path (freeAtOnce
// has already tested it); a large object through its allocator's free.
inline void GC::freeObject(void* object) {
    GCPageHeader* header = headerOf(object);
    if (header->bitsShift == LargeObjectHeader::kBitsShift) {
        header->allocator->free(object);
        return;
    }
    auto* allocator = static_cast<GCAlloc*>(header->allocator);
    if (!allocator->freeAtOnce(object)) allocator->freeSlow(object);
}

}  // namespace pelgc
