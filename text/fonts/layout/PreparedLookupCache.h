#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/layout/LookupContext.h"
#include "text/fonts/layout/LookupGlyphDigest.h"

namespace lumio::fonts {

// The prepared subtables and glyph digest of one lookup of one layout table.
struct CachedLookup {
    const SfntTable* table;
    uint32_t lookup;
    uint32_t subtableCount;
    PreparedSubtable* subtables;
    LookupGlyphDigest digest;
};

// Lookups prepared once for many runs shaped with the same faces (the runs of one paragraph): each
// lookup's subtables are resolved and its coverages read into a digest at its first use. The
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
    // Keeps a copy of the prepared subtables and the digest; null when there is no room.
    const CachedLookup* keep(const SfntTable* table, uint32_t lookup, const PreparedSubtable* subtables,
                             uint32_t subtableCount, const LookupGlyphDigest& digest);

private:
    [[nodiscard]] uint32_t slotOf(const SfntTable* table, uint32_t lookup) const;
    bool grow();

    FontAllocator& allocator_;
    CachedLookup* slots_ = nullptr;  // open addressing; a free slot has no table
    uint32_t capacity_ = 0;          // a power of two
    uint32_t count_ = 0;
};

}  // namespace lumio::fonts
