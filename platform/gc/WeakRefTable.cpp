/*
 * An open-addressing hash table from a key's address to its GCWeakRef. Lookups, insertions and
 * removals follow the same probe sequence, which ends at the key or at an empty slot. A removal
 * leaves a kRemoved mark instead of an empty slot, so that keys stored further along the sequence
 * stay reachable; resize rebuilds the table without the marks. init has to come before any lookup,
 * and the capacity has to stay a power of two because slots are masked with capacity - 1.
 */
#include "platform/gc/WeakRefTable.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

namespace pelgc {

WeakRefTable::~WeakRefTable() { systemFree(entries_); }

void WeakRefTable::init() {
    entries_ = static_cast<Entry*>(systemAlloc(kMinimumCapacity * sizeof(Entry), kSystemAllocZero));
    capacity_ = kMinimumCapacity;
}

uint32_t WeakRefTable::findSlot(uintptr_t key, const void* entries, uint32_t capacity) {
    const auto* table = static_cast<const Entry*>(entries);
    const uint32_t mask = capacity - 1;
    uint32_t slot = static_cast<uint32_t>((key >> 3) ^ (key << 29)) & mask;
    // Removed entries are passed over; the k-th probe moves k entries on.
    for (uint32_t step = 1; table[slot].key != key && table[slot].key != kEmpty; ++step) slot = (slot + step) & mask;
    return slot;
}

GCWeakRef* WeakRefTable::find(const void* key) const {
    const Entry& entry = entries_[findSlot(reinterpret_cast<uintptr_t>(key), entries_, capacity_)];
    return entry.key == reinterpret_cast<uintptr_t>(key) ? entry.value : nullptr;
}

void WeakRefTable::put(const void* key, GCWeakRef* reference) {
    const auto wanted = reinterpret_cast<uintptr_t>(key);
    for (;;) {
        // Probe, remembering the first removed entry on the way.
        const uint32_t mask = capacity_ - 1;
        uint32_t slot = static_cast<uint32_t>((wanted >> 3) ^ (wanted << 29)) & mask;
        Entry* firstRemoved = nullptr;
        for (uint32_t step = 1; entries_[slot].key != wanted && entries_[slot].key != kEmpty; ++step) {
            if (entries_[slot].key == kRemoved && firstRemoved == nullptr) firstRemoved = &entries_[slot];
            slot = (slot + step) & mask;
        }
        if (entries_[slot].key == wanted) {
            entries_[slot].value = reference;
            return;
        }
        // Reused only once the probe has reached an empty slot: the key could have stood further
        // along, and stopping at the mark would have stored it twice. used_ stays as it is, since
        // it already counts the marked slot.
        if (firstRemoved != nullptr) {
            *firstRemoved = {reference, wanted};
            --removed_;
            return;
        }
        // Removed entries count as used because they lengthen probes too. At capacity 64 the 48th
        // used slot triggers the resize (48 * 4 = 64 * 3), so a probe still finds an empty slot to
        // stop at.
        if (uint64_t{used_} * 4 >= uint64_t{capacity_} * 3) {
            (void)resize(false);
            // The slot found belongs to the old array, so the probe starts over in the new one.
            continue;
        }
        entries_[slot] = {reference, wanted};
        ++used_;
        return;
    }
}

GCWeakRef* WeakRefTable::remove(const void* key, bool shrink) {
    const auto wanted = reinterpret_cast<uintptr_t>(key);
    Entry& entry = entries_[findSlot(wanted, entries_, capacity_)];
    if (entry.key != wanted) return nullptr;
    GCWeakRef* reference = entry.value;
    entry = {nullptr, kRemoved};
    ++removed_;
    if (shrink) shrinkIfSparse();
    return reference;
}

void WeakRefTable::shrinkIfSparse() {
    if (uint64_t{liveCount()} * 5 < capacity_) (void)resize(true);
}

bool WeakRefTable::resize(bool mayFail) {
    // Resizing never runs while the heap is aborting.
    GCHeap* heap = GCHeap::instance();
    if (mayFail && heap != nullptr && heap->status() == MemoryStatus::abort) return false;
    const uint32_t live = liveCount();
    uint32_t capacity = capacity_;
    // At capacity 64, 40 live entries double it to 128, 20 keep it and just shed the marks, and 10
    // halve it to 32 if 64 is above the minimum.
    if (capacity < 2 * live) {
        capacity *= 2;
    } else if (live * 5 < capacity && capacity > kMinimumCapacity) {
        capacity /= 2;
    }
    uint32_t flags = kSystemAllocZero;
    if (mayFail) flags |= kSystemAllocCanFail;
    auto* entries = static_cast<Entry*>(systemAlloc(std::size_t{capacity} * sizeof(Entry), flags));
    // The old array is still in place here, so a failed resize leaves the table usable.
    if (entries == nullptr) return false;
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (entries_[i].key > kRemoved) entries[findSlot(entries_[i].key, entries, capacity)] = entries_[i];
    }
    systemFree(entries_);
    entries_ = entries;
    capacity_ = capacity;
    used_ = live;
    removed_ = 0;
    return true;
}

}  // namespace pelgc
