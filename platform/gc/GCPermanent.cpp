// The permanent objects of GC: data that lives as long as the collector is kept out of the marks' work.
// A permanent object is black whenever no mark rescans it, so that marking stops at it and no sweep
// frees it (clearing marks leaves it black). Objects turn permanent all at once, so each of them refers
// to permanent objects only and no mark needs to scan it (kUnscanned). The barriers watch stores into
// such an object at all times: the first one lists it, and every later mark scans the listed objects
// from its start, so that what a store put there stays alive although no other scan reaches it. The
// header of a block (or large object) that holds permanent objects says so, so that outside marking
// the barriers look at no other container's bits.

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"

namespace pelgc {

namespace {

// A live object turns permanent and unscanned; a counted one's count goes sticky, so that counting
// never frees it.
void makePermanent(void* object, uint8_t& bits, bool referenceCounted) {
    bits |= ObjectBits::kPermanentBits | ObjectBits::kMarked;
    GCPageHeader::of(object)->holdsPermanent = 1;
    if (!referenceCounted) return;
    uint32_t& word = RCObject::countWord(object);
    if (word != 0) word |= RCObject::kStickyFlag;
}

[[nodiscard]] bool isLive(uint8_t bits) {
    return (bits & ObjectBits::kFreeSlot) != ObjectBits::kFreeSlot && (bits & ObjectBits::kFreedExplicitly) == 0;
}

}  // namespace

void GC::makeLiveObjectsPermanent() {
    // Only once a collection has run to its end is every object that is not free alive.
    // A collection cannot run inside a slice or a reap (collect returns at once): no sweep ends then.
    if (collectionDisabled_) return;
    const uint32_t sweepsBefore = sweeps_;
    collect(true, false);
    if (sweeps_ == sweepsBefore || marking_) return;
    // Every live object is permanent from here on, those of an earlier call too.
    std::size_t bytes = 0;
    forEachAllocator([&bytes](GCAlloc& allocator) {
        const bool counted = allocator.referenceCounted();
        const uint32_t itemSize = allocator.itemSize();
        allocator.forEachItem([counted, itemSize, &bytes](void* item, uint8_t& bits) {
            if (!isLive(bits)) return;
            makePermanent(item, bits, counted);
            bytes += itemSize;
        });
    });
    largeAllocator_->forEachObject([&bytes](void* object, LargeObjectHeader& header) {
        if (!isLive(header.flags)) return;
        makePermanent(object, header.flags, header.common.referenceCounted != 0);
        bytes += header.common.itemSize;
    });
    permanentBytes_ = bytes;
    // Every object listed before refers to permanent objects only now.
    if (!hasPermanentObjects_) scannedPermanents_.init(heap_);
    scannedPermanents_.clear();
    scanEveryPermanent_ = false;
    hasPermanentObjects_ = true;
}

void GC::forgetPermanentObjects() {
    if (!hasPermanentObjects_) return;
    const auto forget = [](void*, uint8_t& bits) { bits &= static_cast<uint8_t>(~ObjectBits::kPermanentBits); };
    forEachAllocator([&forget](GCAlloc& allocator) { allocator.forEachItem(forget); });
    largeAllocator_->forEachObject([&forget](void* object, LargeObjectHeader& header) { forget(object, header.flags); });
    hasPermanentObjects_ = false;
    permanentBytes_ = 0;
}

void GC::listForScans(const void* container, uint8_t& bits) {
    bits &= static_cast<uint8_t>(~ObjectBits::kUnscanned);
    // Without room for the entry, every mark from now on looks for the permanent objects to scan.
    if (!scannedPermanents_.push(reinterpret_cast<uintptr_t>(container))) scanEveryPermanent_ = true;
}

void GC::queuePermanentScans() {
    if (!hasPermanentObjects_) return;
    // A permanent object stores were made into is black here; an entry whose object was freed since (its
    // slot free or taken by another object, its page given back) is passed over.
    const auto queueIfListed = [this](void* object, uint8_t& bits) {
        if ((bits & (ObjectBits::kPermanentBits | ObjectBits::kFreeSlot)) == (ObjectBits::kPermanent | ObjectBits::kMarked)) {
            marker_.queueBlackForRescan(object, bits);
        }
    };
    if (scanEveryPermanent_) {
        forEachAllocator([&queueIfListed](GCAlloc& allocator) {
            if (allocator.containsPointers()) allocator.forEachItem(queueIfListed);
        });
        largeAllocator_->forEachObject([&queueIfListed](void* object, LargeObjectHeader& header) {
            if (header.common.containsPointers != 0) queueIfListed(object, header.flags);
        });
        return;
    }
    scannedPermanents_.walkDownTo(nullptr, [this, &queueIfListed](const uintptr_t* entry) {
        if (void* object = findBeginning(reinterpret_cast<const void*>(*entry), true); object != nullptr) {
            queueIfListed(object, objectBits(object));
        }
        return false;
    });
}

}  // namespace pelgc
