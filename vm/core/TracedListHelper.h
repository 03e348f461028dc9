#pragma once

#include <cstdint>

#include "platform/gc/GC.h"
#include "vm/core/TracedListData.h"

namespace vexcore {

// What the shared list algorithm needs from a traced kind: storage in a collected block, found again
// through the block's page, published into the header through the heap's barrier, left to the
// collector when given up while the list lives and freed at once when the list goes outside a sweep
// (dispose). Kind supplies the entry type, the heap access, and the store, drop, release and mark
// rules of its entries.
template <typename Kind>
struct TracedListHelper {
    using Entry = typename Kind::Entry;
    using Heap = typename Kind::Heap;
    using Storage = TracedListData<Kind>;
    // A traced header holds no collector of its own: the storage block knows it.
    struct GCField {
        explicit GCField(pelgc::GC*) {}
    };

    [[nodiscard]] static pelgc::GC* gcOf(const GCField&, const Storage* storage) {
        return pelgc::GC::headerOf(storage)->gc;
    }
    [[nodiscard]] static Storage* allocate(pelgc::GC* gc, uint32_t capacity) { return Storage::create(gc, capacity); }
    [[nodiscard]] static uint32_t capacityOf(const Storage* storage) { return storage->capacity(); }
    [[nodiscard]] static Entry* entriesOf(Storage* storage) { return storage->entries(); }

    static void publish(Storage** field, Storage* storage) { Heap::writeBarrierNoContainer(field, storage); }
    // A given-up block keeps no entries alive: its guard becomes the guard of length 0, and the
    // collector reclaims it.
    static void retire(pelgc::GC*, Storage* storage) { storage->lengthGuard = listCookie(); }
    // The given-up block of a list that goes: only the list referred to it, so it is freed at once,
    // where its memory is reused while still in the cache. In a sweep it is left alone: its list's
    // owner dies there, and so does the block, unless a stack word kept it.
    static void dispose(pelgc::GC* gc, Storage* storage) {
        if (!gc->isSweeping()) pelgc::GC::freeObject(storage);
    }

    static void store(pelgc::GC* gc, Storage* storage, Entry* slot, Entry value) { Kind::store(gc, storage, slot, value); }
    static void storeInit(pelgc::GC* gc, Storage* storage, Entry* slot, Entry value) {
        Kind::storeInit(gc, storage, slot, value);
    }
    static void dropRange(pelgc::GC* gc, Storage* storage, Entry* first, uint32_t count) {
        Kind::dropRange(gc, storage, first, count);
    }
    // The entries of storage the list gives up: what they hold loses its references, and the entries
    // may stay as they are, since nothing reads them again. A kind without a rule of its own for this
    // drops them as usual.
    static void releaseRange(pelgc::GC* gc, Storage* storage, Entry* first, uint32_t count) {
        if constexpr (requires { Kind::releaseRange(gc, storage, first, count); }) {
            Kind::releaseRange(gc, storage, first, count);
        } else {
            Kind::dropRange(gc, storage, first, count);
        }
    }

    // Entries [from, from + count) move to [to, to + count) in one barriered move; vacated slots read 0.
    static void move(pelgc::GC* gc, Storage* storage, uint32_t to, uint32_t from, uint32_t count) {
        Heap::moveSlots(gc, storage, Storage::kEntriesOffset + size_t{to} * 8, Storage::kEntriesOffset + size_t{from} * 8,
                        count, true);
    }
    static void reverse(pelgc::GC* gc, Storage* storage, uint32_t count) {
        Heap::reverseSlots(gc, storage, Storage::kEntriesOffset, count);
    }

    // Header trace: owners that are exactly traced mark their lists' storage blocks.
    static void markStorage(pelgc::GC* gc, const Storage* storage) { Heap::traceObject(gc, storage); }
};

}  // namespace vexcore
