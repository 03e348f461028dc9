#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/gc/GC.h"
#include "platform/gc/GCObject.h"
#include "vm/core/ListCookie.h"
#include "vm/core/ListLimits.h"

namespace vexcore {

// The storage block of a traced list: one collected object per list, zero-filled, marked as holding
// pointers and as exactly traced, so that the marker calls trace() below instead of scanning it.
// Layout: the virtual table, the length guard (length XOR the list cookie), then 8-byte entries.
// The capacity is not stored: it is whatever the allocator's real block size holds.
//
// Kind supplies the entry type and how one entry is marked (Kind::Entry, Kind::mark).
template <typename Kind>
class TracedListData final : public pelgc::GCObject {
public:
    using Entry = typename Kind::Entry;
    static_assert(sizeof(Entry) == 8, "traced list entries are one word");

    static constexpr size_t kEntriesOffset = 16;
    static constexpr uint32_t kAllocationFlags =
        pelgc::GC::kZero | pelgc::GC::kContainsPointers | pelgc::GC::kExactlyTraced;
    // The marker is handed a long list in slices of this many entries.
    static constexpr uint32_t kTraceSlice = 250;

    // A fresh block with room for at least capacity entries and the guard of an empty list.
    [[nodiscard]] static TracedListData* create(pelgc::GC* gc, uint32_t capacity) {
        const uint64_t entryBytes = uint64_t{capacity} * sizeof(Entry);
        if (kEntriesOffset + entryBytes >= ListLimits::kMaxBlockBytes) ListLimits::tooLarge();
        void* memory = gc->allocExtra(kEntriesOffset, static_cast<size_t>(entryBytes), kAllocationFlags);
        auto* data = ::new (memory) TracedListData();
        data->lengthGuard = listCookie();
        return data;
    }

    [[nodiscard]] uint32_t capacity() const {
        return static_cast<uint32_t>((pelgc::GC::headerOf(this)->itemSize - kEntriesOffset) / sizeof(Entry));
    }
    [[nodiscard]] Entry* entries() { return reinterpret_cast<Entry*>(reinterpret_cast<char*>(this) + kEntriesOffset); }
    [[nodiscard]] const Entry* entries() const {
        return reinterpret_cast<const Entry*>(reinterpret_cast<const char*>(this) + kEntriesOffset);
    }

    // Marks the entries [250 * cursor, 250 * cursor + 250) of the length the guard records, and
    // answers whether entries remain beyond that slice. The guard copy is trusted here: a block that
    // was given up carries the guard of length 0 and marks nothing.
    bool trace(pelgc::GC* gc, size_t cursor) override {
        const uint64_t length = lengthGuard ^ listCookie();
        const uint64_t first = uint64_t{cursor} * kTraceSlice;
        if (first >= length) return false;
        const uint64_t end = first + kTraceSlice < length ? first + kTraceSlice : length;
        const Entry* slots = entries();
        for (uint64_t i = first; i < end; ++i) Kind::mark(gc, slots[i]);
        return end < length;
    }

    uint32_t lengthGuard = 0;
};

}  // namespace vexcore
