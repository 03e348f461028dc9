#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/gc/GC.h"
#include "platform/gc/GCObject.h"
#include "vm/core/ListCookie.h"
#include "vm/core/ListLimits.h"

namespace vexcore {

// The storage block of a traced list: one collected object per list, zero-filled, marked as holding
// pointers and as exactly traced, so that the marker calls trace() below instead of scanning it.
// Layout: the virtual table, a header word (the length guard, length XOR the list cookie, and the
// head), then 8-byte slots. The capacity is not stored: it is whatever the allocator's real block size
// holds.
//
// The list's element 0 is slot head: a list that takes entries off its front moves the head instead
// of its entries. The list does not point at the block but at its view, the address head slots above
// it, laid out as a block whose first slot is element 0: its entries() are the list's entries and its
// header word, the slot below element 0 once the head is above 0, holds the list's guard and the head
// again. So a read of an element or of the guard through the view loads what it loaded with no head;
// only the operations that need the block itself (its size, its collector, the barrier's container,
// freeing) find it from the view's head (blockOf()). The block's own header word keeps the head too, and
// the guard while the head is 0, for trace(). The slots below the view's header word hold nothing, as
// those beyond the length; the header word holds no entry and is zeroed before the head comes down
// over it.
//
// Kind supplies the entry type and how one entry is marked (Kind::Entry, Kind::mark).
template <typename Kind>
class TracedListData final : public pelgc::GCObject {
public:
    using Entry = typename Kind::Entry;
    static_assert(sizeof(Entry) == 8, "traced list entries are one word");

    static constexpr size_t kEntriesOffset = 16;
    static constexpr size_t kHeaderWordOffset = 8;
    static constexpr size_t kHeadOffset = kHeaderWordOffset + sizeof(uint32_t);
    static constexpr uint32_t kAllocationFlags =
        pelgc::GC::kZero | pelgc::GC::kContainsPointers | pelgc::GC::kExactlyTraced;
    // The marker is handed a long list in slices of this many slots.
    static constexpr uint32_t kTraceSlice = 250;

    // A fresh block with room for at least capacity entries and the guard of an empty list; its own
    // view (head 0).
    [[nodiscard]] static TracedListData* create(pelgc::GC* gc, uint32_t capacity) {
        const uint64_t entryBytes = uint64_t{capacity} * sizeof(Entry);
        if (kEntriesOffset + entryBytes >= ListLimits::kMaxBlockBytes) ListLimits::tooLarge();
        void* memory = gc->allocExtra(kEntriesOffset, static_cast<size_t>(entryBytes), kAllocationFlags);
        auto* data = ::new (memory) TracedListData();
        data->lengthGuard = listCookie();
        return data;
    }

    // ---- Through the view ------------------------------------------------------------------------
    // A view is no object (only its header word and entries are laid out as a block's), so these take
    // it as an address and read it by offsets, never as a member of one.

    // The block the view lies in.
    [[nodiscard]] static TracedListData* blockOf(TracedListData* view) {
        return reinterpret_cast<TracedListData*>(reinterpret_cast<char*>(view) - size_t{headOf(view)} * sizeof(Entry));
    }
    [[nodiscard]] static const TracedListData* blockOf(const TracedListData* view) {
        return blockOf(const_cast<TracedListData*>(view));
    }
    // The slot of element 0 in the block.
    [[nodiscard]] static uint32_t headOf(const TracedListData* view) {
        uint32_t head;
        std::memcpy(&head, reinterpret_cast<const char*>(view) + kHeadOffset, sizeof head);
        return head;
    }
    // The list's length guard.
    [[nodiscard]] static uint32_t& guardOf(TracedListData* view) {
        return *reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(view) + kHeaderWordOffset);
    }
    [[nodiscard]] static const uint32_t& guardOf(const TracedListData* view) {
        return *reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(view) + kHeaderWordOffset);
    }
    // Element 0 on.
    [[nodiscard]] static Entry* entriesOf(TracedListData* view) {
        return reinterpret_cast<Entry*>(reinterpret_cast<char*>(view) + kEntriesOffset);
    }
    [[nodiscard]] static const Entry* entriesOf(const TracedListData* view) {
        return reinterpret_cast<const Entry*>(reinterpret_cast<const char*>(view) + kEntriesOffset);
    }
    // The room from element 0 on.
    [[nodiscard]] static uint32_t capacityOf(const TracedListData* view) {
        return blockOf(view)->slotCount() - headOf(view);
    }

    // The view with element 0 count slots further up (the entries below it already dropped, their
    // slots zeroed), or down (the slots it then takes hold nothing but this view's header word, which
    // is zeroed), or at the block's first slot (moveTo(view, 0), before the entries move down over the cleared
    // header word); the block
    // and the new view record the head, and the new view the guard.
    [[nodiscard]] static TracedListData* moveTo(TracedListData* view, uint32_t newHead) {
        char* const base = reinterpret_cast<char*>(blockOf(view));
        const uint32_t guard = guardOf(view);
        // The header word is written and cleared bytewise: as a slot it was (or will be) an entry.
        if (headOf(view) != 0) std::memset(reinterpret_cast<char*>(view) + kHeaderWordOffset, 0, sizeof(Entry));
        char* const moved = base + size_t{newHead} * sizeof(Entry);
        const uint32_t word[2] = {guard, newHead};
        std::memcpy(moved + kHeaderWordOffset, word, sizeof word);
        std::memcpy(base + kHeadOffset, &newHead, sizeof newHead);
        return reinterpret_cast<TracedListData*>(moved);
    }

    // ---- Of the block ----------------------------------------------------------------------------

    // Every slot of the block, below the head or not.
    [[nodiscard]] uint32_t slotCount() const {
        return static_cast<uint32_t>((pelgc::GC::headerOf(this)->itemSize - kEntriesOffset) / sizeof(Entry));
    }
    [[nodiscard]] Entry* slots() { return entriesOf(this); }
    [[nodiscard]] const Entry* slots() const { return entriesOf(this); }
    // Element 0 on, of a block that is its list's view (head 0).
    [[nodiscard]] Entry* entries() { return entriesOf(this); }
    [[nodiscard]] const Entry* entries() const { return entriesOf(this); }
    // The list's view of the block.
    [[nodiscard]] const TracedListData* view() const {
        return reinterpret_cast<const TracedListData*>(reinterpret_cast<const char*>(this) +
                                                       size_t{head} * sizeof(Entry));
    }

    // Marks the live entries among the slots [250 * cursor, 250 * cursor + 250), the length the view's
    // guard records from the head on, and answers whether live entries remain beyond that slice.
    // Slices count from the block's first slot, so that an entry taken off the front (the head moves,
    // no entry does) shifts no entry into a slice already marked. The guard copy is trusted here: a
    // block that was given up carries the guard of length 0 at head 0 and marks nothing.
    bool trace(pelgc::GC* gc, size_t cursor) override {
        const uint64_t end = uint64_t{head} + (guardOf(view()) ^ listCookie());
        const uint64_t sliceStart = uint64_t{cursor} * kTraceSlice;
        if (sliceStart >= end) return false;
        const uint64_t first = sliceStart > head ? sliceStart : head;
        const uint64_t last = sliceStart + kTraceSlice < end ? sliceStart + kTraceSlice : end;
        const Entry* all = slots();
        for (uint64_t i = first; i < last; ++i) Kind::mark(gc, all[i]);
        return last < end;
    }

    // The header word: of a view, the list's guard and the head; of the block, the head (and the
    // guard while the head is 0).
    uint32_t lengthGuard = 0;
    uint32_t head = 0;
};

}  // namespace vexcore
