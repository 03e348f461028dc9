/*
 * Keeps prepared lookups in an open-addressed hash table and glyph classes in a fixed array with
 * one candidate slot per key. Lookups enter through keep, are read back through find, and can gain
 * a digest in place through keepDigest. These share slotOf, whose probing ends because keep grows
 * the table before it would be more than half full. Classes have no probing: a newly read class
 * overwrites whatever held its slot.
 */
#include "text/fonts/layout/PreparedLookupCache.h"

#include <cstring>

#include "text/fonts/layout/GlyphClasses.h"

namespace lumio::fonts {

namespace {

constexpr uint32_t kFirstCapacity = 64;

uint32_t hashOf(const SfntTable* table, uint32_t lookup) {
    uint64_t key = reinterpret_cast<uintptr_t>(table) ^ (uint64_t{lookup} << 1);
    key *= 0x9E3779B97F4A7C15u;
    return static_cast<uint32_t>(key >> 32);
}

}  // namespace

PreparedLookupCache::~PreparedLookupCache() {
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (slots_[i].table && slots_[i].subtables) allocator_.release(slots_[i].subtables);
    }
    if (slots_) allocator_.release(slots_);
    if (classes_) allocator_.release(classes_);
}

// Probes linearly to the key's slot or the first free one, so the array must exist and have a free
// slot. The mask wraps from the last slot to 0.
uint32_t PreparedLookupCache::slotOf(const SfntTable* table, uint32_t lookup) const {
    uint32_t slot = hashOf(table, lookup) & (capacity_ - 1);
    while (slots_[slot].table && (slots_[slot].table != table || slots_[slot].lookup != lookup)) {
        slot = (slot + 1) & (capacity_ - 1);
    }
    return slot;
}

const CachedLookup* PreparedLookupCache::find(const SfntTable* table, uint32_t lookup) const {
    // Before the first keep there may be no array to probe, and capacity_ - 1 would wrap around.
    if (count_ == 0) return nullptr;
    const CachedLookup& entry = slots_[slotOf(table, lookup)];
    return entry.table ? &entry : nullptr;
}

bool PreparedLookupCache::grow() {
    const uint64_t capacity = capacity_ == 0 ? kFirstCapacity : uint64_t{capacity_} * 2;
    if (capacity > UINT32_MAX / sizeof(CachedLookup)) return false;
    auto* slots = static_cast<CachedLookup*>(allocator_.allocate(capacity * sizeof(CachedLookup)));
    if (!slots) return false;
    std::memset(static_cast<void*>(slots), 0, capacity * sizeof(CachedLookup));
    CachedLookup* old = slots_;
    const uint32_t oldCapacity = capacity_;
    // slotOf reads slots_ and capacity_, so both must be switched before reinserting. Only the
    // entries move; the subtable blocks they point to stay put.
    slots_ = slots;
    capacity_ = static_cast<uint32_t>(capacity);
    for (uint32_t i = 0; i < oldCapacity; ++i) {
        if (old[i].table) slots_[slotOf(old[i].table, old[i].lookup)] = old[i];
    }
    if (old) allocator_.release(old);
    return true;
}

const CachedLookup* PreparedLookupCache::keep(const SfntTable* table, uint32_t lookup,
                                              const PreparedSubtable* subtables, uint32_t subtableCount) {
    // With 64 slots the 32nd entry still fits, and the 33rd doubles the table first.
    if ((count_ + 1) * 2 > capacity_ && !grow()) return nullptr;
    PreparedSubtable* copy = nullptr;
    if (subtableCount > 0) {
        copy = static_cast<PreparedSubtable*>(allocator_.allocate(sizeof(PreparedSubtable) * subtableCount));
        if (!copy) return nullptr;
        std::memcpy(copy, subtables, sizeof(PreparedSubtable) * subtableCount);
    }
    CachedLookup& entry = slots_[slotOf(table, lookup)];
    entry = {table, lookup, subtableCount, copy, false, LookupGlyphDigests{}};
    ++count_;
    return &entry;
}

void PreparedLookupCache::keepDigest(const SfntTable* table, uint32_t lookup, const LookupGlyphDigests& digest) {
    if (count_ == 0) return;
    CachedLookup& entry = slots_[slotOf(table, lookup)];
    if (!entry.table) return;
    entry.hasDigest = true;
    entry.digest = digest;
}

uint16_t PreparedLookupCache::classOf(SfntTable& table, FontStatus* status, uint32_t glyph, uint32_t classDef) {
    if (!classes_) {
        classes_ = static_cast<KeptClass*>(allocator_.allocate(kClassSlots * sizeof(KeptClass)));
        if (classes_) std::memset(static_cast<void*>(classes_), 0, kClassSlots * sizeof(KeptClass));
    }
    // The shift leaves 9 bits, so slots run from 0 to 511 and match kClassSlots.
    const uint32_t slot = ((classDef * 0x9E3779B1u) ^ (glyph * 0x85EBCA6Bu)) >> 23;
    if (classes_) {
        const KeptClass& kept = classes_[slot];
        if (kept.table == &table && kept.classDef == classDef && kept.glyph == glyph) return kept.value;
    }
    // A status of its own shows whether this read failed, so that only a successful one is stored.
    FontStatus own = 0;
    const uint16_t value = fonts::classOf(table, &own, glyph, classDef);
    if (own != 0) {
        setFontStatus(status, own);
    } else if (classes_) {
        classes_[slot] = {&table, classDef, glyph, value};
    }
    return value;
}

}  // namespace lumio::fonts
