#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GC.h"
#include "platform/gc/GCAllocFree.h"
#include "vm/core/TracedListData.h"

namespace vexcore {

// What the shared list algorithm needs from a traced kind: storage in a collected block, found again
// through the block's page, published into the header through the heap's barrier, left to the
// collector when given up while the list lives and freed at once when the list goes outside a sweep
// (dispose). The header holds the list's view of its block (see TracedListData), which the operations
// on the block itself turn into the block. Kind supplies the entry type, the heap access, and the store, drop, release and mark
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
        return pelgc::GC::headerOf(Storage::blockOf(storage))->gc;
    }
    [[nodiscard]] static Storage* allocate(pelgc::GC* gc, uint32_t capacity) { return Storage::create(gc, capacity); }
    [[nodiscard]] static uint32_t capacityOf(const Storage* storage) { return Storage::capacityOf(storage); }
    [[nodiscard]] static Entry* entriesOf(Storage* storage) { return Storage::entriesOf(storage); }
    [[nodiscard, gnu::always_inline]] static uint32_t& guardOf(Storage* storage) { return Storage::guardOf(storage); }

    static void publish(Storage** field, Storage* storage) { Heap::writeBarrierNoContainer(field, storage); }
    // A given-up block keeps no entries alive: its own guard becomes the guard of length 0 at head 0,
    // and the collector reclaims it. The view keeps its header word, which dispose reads.
    static void retire(pelgc::GC*, Storage* storage) {
        Storage* block = Storage::blockOf(storage);
        block->lengthGuard = listCookie();
        block->head = 0;
    }
    // The given-up block of a list that goes: only the list referred to it, so it is freed at once,
    // where its memory is reused while still in the cache. In a sweep it is left alone: its list's
    // owner dies there, and so does the block, unless a stack word kept it.
    static void dispose(pelgc::GC* gc, Storage* storage) {
        if (!gc->isSweeping()) pelgc::GC::freeObject(Storage::blockOf(storage));
    }

    // The stores name the collected object that holds the entries (the storage block, or the owner of
    // entries kept inside it), which the barrier turns grey again.
    static void store(pelgc::GC* gc, const void* container, Entry* slot, Entry value) {
        Kind::store(gc, container, slot, value);
    }
    [[gnu::always_inline]] static void storeInit(pelgc::GC* gc, const void* container, Entry* slot, Entry value) {
        Kind::storeInit(gc, container, slot, value);
    }
    static void dropRange(pelgc::GC* gc, const void* container, Entry* first, uint32_t count) {
        Kind::dropRange(gc, container, first, count);
    }
    // The entries of storage the list gives up: what they hold loses its references, and the entries
    // may stay as they are, since nothing reads them again. A kind without a rule of its own for this
    // drops them as usual.
    [[gnu::always_inline]] static void releaseRange(pelgc::GC* gc, const void* container, Entry* first, uint32_t count) {
        if constexpr (requires { Kind::releaseRange(gc, container, first, count); }) {
            Kind::releaseRange(gc, container, first, count);
        } else {
            Kind::dropRange(gc, container, first, count);
        }
    }

    // Entries [from, from + count) of storage, which lies inside container, move to [to, to + count)
    // in one barriered move of the container's slots; vacated slots read 0.
    static void move(pelgc::GC* gc, const void* container, Storage* storage, uint32_t to, uint32_t from,
                     uint32_t count) {
        const size_t entries = entriesOffsetIn(container, storage);
        Heap::moveSlots(gc, const_cast<void*>(container), entries + size_t{to} * 8, entries + size_t{from} * 8, count,
                        true);
    }
    static void reverse(pelgc::GC* gc, const void* container, Storage* storage, uint32_t count) {
        Heap::reverseSlots(gc, const_cast<void*>(container), entriesOffsetIn(container, storage), count);
    }

    // The front of the entries: the slots below element 0, which hold nothing that counts. Each
    // answers the list's new view. Taking count entries off the front (already dropped) moves element
    // 0 up by count, moving no entry; putting count back below it moves element 0 down, the slots it
    // takes then holding nothing; closing the gap moves the length entries down to the first slot in
    // one barriered move, with the vacated slots zeroed.
    [[nodiscard]] static uint32_t headOf(const Storage* storage) { return Storage::headOf(storage); }
    [[nodiscard]] static Storage* advanceHead(Storage* storage, uint32_t count) {
        return Storage::moveTo(storage, Storage::headOf(storage) + count);
    }
    [[nodiscard]] static Storage* lowerHead(Storage* storage, uint32_t count) {
        return Storage::moveTo(storage, Storage::headOf(storage) - count);
    }
    [[nodiscard]] static Storage* closeHead(pelgc::GC* gc, const void* container, Storage* storage, uint32_t length) {
        const size_t entries = entriesOffsetIn(container, storage);
        const size_t first = entries - size_t{Storage::headOf(storage)} * sizeof(Entry);
        // The view's header word is cleared first: the entries may move over it.
        Storage* const block = Storage::moveTo(storage, 0);
        Heap::moveSlots(gc, const_cast<void*>(container), first, entries, length, true);
        return block;
    }
    // Every slot of the block, below element 0 or not.
    [[nodiscard]] static uint32_t slotCountOf(const Storage* storage) { return Storage::blockOf(storage)->slotCount(); }
    // The collected block (the container of its entries).
    [[nodiscard]] static const void* blockOf(const Storage* storage) { return Storage::blockOf(storage); }

    // Header trace: owners that are exactly traced mark their lists' storage blocks (a released list
    // has none).
    static void markStorage(pelgc::GC* gc, const Storage* storage) {
        if (storage != nullptr) Heap::traceObject(gc, Storage::blockOf(storage));
    }
    // Entries kept inside their owner are marked with it, one by one.
    static void markEntries(pelgc::GC* gc, const Entry* entries, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) Kind::mark(gc, entries[i]);
    }

    // Storage laid out inside an owner for capacity entries: the block's layout, not a collected block.
    [[nodiscard]] static constexpr uint64_t storageBytes(uint32_t capacity) {
        return Storage::kEntriesOffset + size_t{capacity} * sizeof(Entry);
    }

private:
    // The byte offset of element 0 in container.
    [[nodiscard]] static size_t entriesOffsetIn(const void* container, const Storage* storage) {
        return static_cast<size_t>(reinterpret_cast<const char*>(Storage::entriesOf(storage)) -
                                   static_cast<const char*>(container));
    }
};

}  // namespace vexcore
