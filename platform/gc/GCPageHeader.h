#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

class GC;
class GCAllocBase;

// Bits of the per-object bits byte.
namespace ObjectBits {
inline constexpr uint8_t kMarked = 0x01;
inline constexpr uint8_t kQueued = 0x02;
inline constexpr uint8_t kFinalizable = 0x04;
inline constexpr uint8_t kHasWeakRef = 0x08;
inline constexpr uint8_t kExactlyTraced = 0x10;
inline constexpr uint8_t kFreedExplicitly = 0x20;
// Marked and queued together on a small-block item: the slot is free.
inline constexpr uint8_t kFreeSlot = kMarked | kQueued;
// The object lives as long as its collector (GC::makeLiveObjectsPermanent): no sweep frees it, and it
// is black whenever no mark rescans it.
inline constexpr uint8_t kPermanent = 0x40;
// A permanent object that refers to permanent objects only: no mark scans it. The first store into it
// clears the bit and lists it for a scan in every later mark.
inline constexpr uint8_t kUnscanned = 0x80;
inline constexpr uint8_t kPermanentBits = kPermanent | kUnscanned;
// The bits byte of a live object once a sweep or an abandoned mark clears its marks: white, or black
// when it is permanent.
[[nodiscard]] constexpr uint8_t clearedMarks(uint8_t bits) {
    return static_cast<uint8_t>((bits & ~kFreeSlot) | ((bits & kPermanent) != 0 ? kMarked : 0));
}
// The allocation flags (finalizable, exactly traced) that a fresh object carries into its bits byte.
inline constexpr uint8_t kFromAllocationFlags = kFinalizable | kExactlyTraced;
}  // namespace ObjectBits

// The header at the start of every page that begins a collected block, small or large. Marking reads
// it without knowing which kind of block it is: the bits byte of the object at address a is
// bits[(a & 0xFFF) >> bitsShift].
struct GCPageHeader {
    uint8_t holdsPermanent;  // 1 once an object of the block (or the large object) was made permanent
    uint8_t bitsShift;
    uint8_t containsPointers;  // 0: the objects hold no collected pointers and are never scanned
    uint8_t referenceCounted;  // 1: the objects carry the reference-count word
    uint32_t itemSize;         // the whole usable size for a large object
    GC* gc;
    GCAllocBase* allocator;  // its free operation releases one object of this block
    GCPageHeader* next;      // next block of the same allocator
    uint8_t* bits;

    [[nodiscard]] uint8_t& bitsOf(const void* object) const {
        return bits[(reinterpret_cast<uintptr_t>(object) & 0xFFF) >> bitsShift];
    }

    [[nodiscard]] static GCPageHeader* of(const void* object) {
        return reinterpret_cast<GCPageHeader*>(reinterpret_cast<uintptr_t>(object) & ~uintptr_t{0xFFF});
    }
};

// A small-object block: one page of equal items after this header (and, for some allocators, after
// the bits array that follows it). The fields that a free and the sweep's test of a dead object's
// referent read (the common header's, the flags and the parity) share the page's first cache line with
// the common header, so that each of those reads waits on that line and the bits byte's only.
struct GCBlockHeader {
    // Flags byte: the block waits for a lazy sweep; an item of the block has been given a weak reference.
    static constexpr uint8_t kAwaitingSweep = 0x01;
    static constexpr uint8_t kHadWeakRef = 0x02;

    GCPageHeader common;
    uint16_t freeCount;
    uint8_t flags;
    uint8_t parity;       // bit 0 is compared with the collector's mark parity by the sweep
    GCBlockHeader* prev;  // previous block of the allocator, in creation order
    void* firstFree;      // the block's own free list, threaded through each item's first word
    GCBlockHeader* prevWithFree;
    GCBlockHeader* nextWithFree;
    char* firstItem;

    [[nodiscard]] GCBlockHeader* nextBlock() const { return reinterpret_cast<GCBlockHeader*>(common.next); }
};

// A large object's first page: the object starts right after this header.
struct LargeObjectHeader {
    // Second flags byte: the marker scans the object in pieces.
    static constexpr uint8_t kScannedInPieces = 0x01;

    GCPageHeader common;
    uint8_t flags;  // the object's bits byte, named by common.bits
    uint8_t flags2;

    [[nodiscard]] void* object() { return reinterpret_cast<char*>(this) + kSize; }

    static constexpr uint32_t kSize = 48;
    // A large object owns its whole first page's bits byte.
    static constexpr uint8_t kBitsShift = 12;
};

static_assert(sizeof(GCPageHeader) == 40);
static_assert(sizeof(GCBlockHeader) == 88);
static_assert(offsetof(GCBlockHeader, parity) < 64 && offsetof(GCBlockHeader, flags) < 64);
static_assert(sizeof(LargeObjectHeader) <= LargeObjectHeader::kSize);
static_assert(offsetof(LargeObjectHeader, flags) == sizeof(GCPageHeader));

}  // namespace pelgc
