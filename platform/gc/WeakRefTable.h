#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

class GCWeakRef;

// The collector's table from object address to its one GCWeakRef: open addressing over 16-byte entries
// {reference, key}, key 0 marking an empty entry and key 1 a removed one. The table stays at most three
// quarters used, removed entries included, so that every probe ends; it shrinks when fewer than a fifth
// of its entries are live, never below 16 entries.
class WeakRefTable {
public:
    static constexpr uint32_t kMinimumCapacity = 16;

    WeakRefTable() = default;
    WeakRefTable(const WeakRefTable&) = delete;
    WeakRefTable& operator=(const WeakRefTable&) = delete;
    ~WeakRefTable();

    // Storage for the minimum capacity (out-of-memory abort when there is none).
    void init();

    [[nodiscard]] GCWeakRef* find(const void* key) const;
    // Adds or replaces; growing may not fail.
    void put(const void* key, GCWeakRef* reference);
    // The removed reference, or null when the key had none. With shrink, a sparse table shrinks.
    GCWeakRef* remove(const void* key, bool shrink);
    // Shrinks a sparse table when storage can be had.
    void shrinkIfSparse();

    // visit(key, reference) for every live entry, in table order; visit may remove the entry it is given.
    template <typename Visit>
    void forEach(Visit&& visit);

    [[nodiscard]] uint32_t capacity() const { return capacity_; }
    [[nodiscard]] uint32_t liveCount() const { return used_ - removed_; }

    // The probe every operation uses: the entry holding key, or the first empty one on its path.
    [[nodiscard]] static uint32_t findSlot(uintptr_t key, const void* entries, uint32_t capacity);

private:
    struct Entry {
        GCWeakRef* value;
        uintptr_t key;
    };
    static constexpr uintptr_t kEmpty = 0;
    static constexpr uintptr_t kRemoved = 1;

    // Rebuilds the table for its live entries (double when more than half full, half when sparse);
    // false, changing nothing, when storage that may fail could not be had.
    bool resize(bool mayFail);

    Entry* entries_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t used_ = 0;  // including removed entries
    uint32_t removed_ = 0;
};

template <typename Visit>
void WeakRefTable::forEach(Visit&& visit) {
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (entries_[i].key > kRemoved) visit(reinterpret_cast<void*>(entries_[i].key), entries_[i].value);
    }
}

}  // namespace pelgc
