#pragma once

#include <cstdint>

#include "text/fonts/layout/LayoutSelection.h"
#include "text/fonts/layout/LookupContext.h"

namespace lumio::fonts {

struct ApplyRange {
    uint32_t contextStart;
    uint32_t contextEnd;
    uint32_t first;
    uint32_t end;
};

// Applies every lookup of the list to positions [first, end) of the run, in list order; returns the
// new end (the old end moved by every change in glyph count). A cache keeps the prepared lookups
// for later runs over the same table.
[[nodiscard]] uint32_t applyLookups(FontAllocator* allocator, FontStatus* status, ShapingBuffer* run, uint32_t tableTag,
                                    SfntTable* table, SfntTable* gdef, const FirstClassRange* firstClassRange,
                                    const LayoutLookupList* lookupList, ApplyRange range,
                                    const LayoutFilterObject* filter, VersionCheck versionCheck,
                                    void* versionCheckData, PreparedLookupCache* cache = nullptr);

// The caret positions of a ligature glyph from GDEF: the count, or -1 when the status is set at
// the end. A count above capacity is returned without filling.
int32_t readLigatureCarets(FontStatus* status, SfntTable& gdef, uint32_t glyph, int32_t* outCarets, uint32_t capacity);

}  // namespace lumio::fonts
