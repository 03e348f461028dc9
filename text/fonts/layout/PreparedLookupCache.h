#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/layout/LookupContext.h"
#include "text/fonts/layout/LookupGlyphDigest.h"

namespace lumio::fonts {

// The prepared subtables of one lookup of one layout table, and its glyph digest once a run has
// applied it as a lookup of the list (nested lookups need none).
struct CachedLookup {
    const SfntTable* table;
    uint32_t lookup;
    uint32_t subtableCount;
    PreparedSubtable* subtables;
    bool hasDigest;
    LookupGlyphDigests digest;
};

// Lookups prepared once for many runs shaped with the same faces (the runs of one paragraph): each
// lookup's subtables are resolved at its first use, and its coverages read into a digest at its
// first use as a lookup of the list. The
// tables must outlive the cache. It only saves work: when it cannot grow, lookups are prepared
// for each run as without it.
class PreparedLookupCache {
public:
    explicit PreparedLookupCache(FontAllocator& allocator) : allocator_(allocator) {}
    ~PreparedLookupCache();
    PreparedLookupCache(const PreparedLookupCache&) = delete;
    PreparedLookupCache& operator=(const PreparedLookupCache&) = delete;

    // The kept entry of the lookup at `lookup` of the table, or null. An entry moves when the cache
    // grows: its subtables stay where they are, but the entry is valid only until the next keep.
    [[nodiscard]] const CachedLookup* find(const SfntTable* table, uint32_t lookup) const;
    // Keeps a copy of the prepared subtables; null when there is no room.
    const CachedLookup* keep(const SfntTable* table, uint32_t lookup, const PreparedSubtable* subtables,
                             uint32_t subtableCount);
    // Keeps the digest of a kept lookup (nothing when it is not kept).
    void keepDigest(const SfntTable* table, uint32_t lookup, const LookupGlyphDigests& digest);
    // The class of a glyph in the class definition at `classDef` of the table, as classOf reads
    // it, kept once read whole (a damaged definition is read, and reported, at each use). The
    // status must not hold a failure: classOf then answers 0 without reading.
    [[nodiscard]] uint16_t classOf(SfntTable& table, FontStatus* status, uint32_t glyph, uint32_t classDef);

private:
    // A class read whole; an empty slot has no table.
    struct KeptClass {
        const SfntTable* table;
        uint32_t classDef;
        uint32_t glyph;
        uint16_t value;
    };
    static constexpr uint32_t kClassSlots = 512;

    [[nodiscard]] uint32_t slotOf(const SfntTable* table, uint32_t lookup) const;
    bool grow();

    FontAllocator& allocator_;
    CachedLookup* slots_ = nullptr;  // open addressing; a free slot has no table
    uint32_t capacity_ = 0;          // a power of two
    uint32_t count_ = 0;
    KeptClass* classes_ = nullptr;  // kClassSlots by a hash of the definition and glyph, made at first use
};

}  // namespace lumio::fonts
