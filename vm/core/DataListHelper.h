#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/gc/FixedMalloc.h"
#include "platform/gc/GC.h"
#include "vm/core/ListCookie.h"
#include "vm/core/ListHeapAccess.h"
#include "vm/core/ListLimits.h"

namespace vexcore {

// The storage block of an untraced list, from the non-collected allocator: the length guard padded to
// the width of one entry, then the entries. A block for capacity c is requested with (c + 1) entry
// widths, and its capacity is read back from the allocator's real block size.
template <typename Entry>
struct ListData {
    static_assert(sizeof(Entry) == 4 || sizeof(Entry) == 8, "data list entries are 4 or 8 bytes");

    uint32_t lengthGuard;

    [[nodiscard]] Entry* entries() { return reinterpret_cast<Entry*>(reinterpret_cast<char*>(this) + sizeof(Entry)); }
    [[nodiscard]] size_t blockBytes() const { return pelgc::FixedMalloc::instance()->size(this); }
    [[nodiscard]] uint32_t capacity() const { return static_cast<uint32_t>(blockBytes() / sizeof(Entry) - 1); }
};

// What the shared list algorithm needs from an untraced kind: plain loads, stores and memory moves,
// no barriers and no counts. The header names the collector (or null) that is charged for the
// storage as external memory; blocks are freed as soon as they are given up.
template <typename EntryT, typename HeapAccess = ListHeapAccess>
struct DataListHelper {
    static_assert(std::is_trivially_copyable_v<EntryT>);
    using Entry = EntryT;
    using Heap = HeapAccess;
    using Storage = ListData<Entry>;
    struct GCField {
        explicit GCField(pelgc::GC* charged) : gc(charged) {}
        pelgc::GC* gc;
    };

    [[nodiscard]] static pelgc::GC* gcOf(const GCField& field, const Storage*) { return field.gc; }

    // Storage for capacity entries, in a block or inside an owner: the guard's width and the entries.
    [[nodiscard]] static constexpr uint64_t storageBytes(uint32_t capacity) {
        return (uint64_t{capacity} + 1) * sizeof(Entry);
    }
    // A block of storageBytes(capacity); its real size is charged to the collector.
    [[nodiscard]] static Storage* allocate(pelgc::GC* gc, uint32_t capacity) {
        const uint64_t bytes = storageBytes(capacity);
        if (bytes >= ListLimits::kMaxBlockBytes) ListLimits::tooLarge();
        auto* storage = static_cast<Storage*>(pelgc::fixedMalloc(static_cast<size_t>(bytes), pelgc::FixedMalloc::kZero));
        if (gc != nullptr) Heap::addExternalMemory(gc, storage->blockBytes());
        storage->lengthGuard = listCookie();
        return storage;
    }
    // The block goes back at once; its size is credited back to the collector.
    static void retire(pelgc::GC* gc, Storage* storage) {
        if (gc != nullptr) Heap::removeExternalMemory(gc, storage->blockBytes());
        storage->lengthGuard = listCookie();
        pelgc::fixedFree(storage);
    }

    // retire has freed the block already.
    static void dispose(pelgc::GC*, Storage*) {}

    [[nodiscard]] static uint32_t capacityOf(const Storage* storage) { return storage->capacity(); }
    [[nodiscard]] static Entry* entriesOf(Storage* storage) { return storage->entries(); }
    [[nodiscard, gnu::always_inline]] static uint32_t& guardOf(Storage* storage) { return storage->lengthGuard; }
    static void publish(Storage** field, Storage* storage) { *field = storage; }

    static void store(pelgc::GC*, const void*, Entry* slot, Entry value) { *slot = value; }
    static void storeInit(pelgc::GC*, const void*, Entry* slot, Entry value) { *slot = value; }
    // Dropped entries read as zero (0, 0u, +0.0 or null).
    static void dropRange(pelgc::GC*, const void*, Entry* first, uint32_t count) { std::fill_n(first, count, Entry{}); }
    // Numbers hold nothing, and the block goes back at once.
    static void releaseRange(pelgc::GC*, const void*, Entry*, uint32_t) {}

    static void move(pelgc::GC*, const void*, Storage* storage, uint32_t to, uint32_t from, uint32_t count) {
        Entry* entries = storage->entries();
        std::memmove(entries + to, entries + from, size_t{count} * sizeof(Entry));
        // Vacated entries read as zero, as in the traced kinds.
        if (to > from) std::fill_n(entries + from, std::min(to - from, count), Entry{});
        if (to < from) {
            const uint32_t gap = std::min(from - to, count);
            std::fill_n(entries + from + count - gap, gap, Entry{});
        }
    }
    static void reverse(pelgc::GC*, const void*, Storage* storage, uint32_t count) {
        std::reverse(storage->entries(), storage->entries() + count);
    }

    // Nothing of an untraced list is visible to the marker.
    static void markStorage(pelgc::GC*, const Storage*) {}
    static void markEntries(pelgc::GC*, const Entry*, uint32_t) {}
};

}  // namespace vexcore
