#pragma once

#include <cstdint>

#include "text/fonts/SfntTable.h"

namespace lumio::fonts {

struct LayoutFeature {
    uint32_t tag;
    uint16_t lookupCount;
    uint16_t* lookups;  // ascending; null when the feature has none
};

// The features of one script and language system of a GSUB or GPOS table.
struct LayoutFeatureSet {
    uint32_t lookupListOffset;
    uint32_t script;
    uint32_t language;
    uint16_t featureCount;
    LayoutFeature* features;
    FontAllocator* allocator;
};

// The lookups to apply for a list of requested feature tags, in ascending lookup order, each with
// the index of the requested tag that brought it.
struct LayoutLookupList {
    uint32_t count;
    int32_t* lookupOffsets;
    int32_t* featureIndexes;
    FontAllocator* allocator;
};

// Whether the script list has a record with exactly that tag.
[[nodiscard]] bool hasScript(FontStatus* status, SfntTable& table, uint32_t script);
// Offset of the script table with that tag; with useDefault, the last "DFLT" record when none
// matches; 0 otherwise.
[[nodiscard]] uint32_t scriptOffset(SfntTable& table, FontStatus* status, uint32_t scriptList, uint32_t tag,
                                    bool useDefault);

[[nodiscard]] LayoutFeatureSet* createFeatureSet(FontAllocator* allocator, FontStatus* status, SfntTable* table,
                                                 uint32_t script, uint32_t language, bool forceVertical);
void releaseFeatureSet(LayoutFeatureSet* set);
[[nodiscard]] LayoutLookupList* createLookupList(FontAllocator* allocator, FontStatus* status, SfntTable& table,
                                                 const LayoutFeatureSet* featureSet, const uint32_t* tags,
                                                 uint32_t tagCount);
void releaseLookupList(LayoutLookupList* list);
[[nodiscard]] bool hasLookups(FontAllocator* allocator, FontStatus* status, const LayoutLookupList* list);

}  // namespace lumio::fonts
