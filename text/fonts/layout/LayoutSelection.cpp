/*
 * Turns a script, a language and a list of feature tags into the ordered lookups to apply from a
 * GSUB or GPOS table. createFeatureSet finds the script and language system and copies its
 * features with their lookup indexes; createLookupList then picks the requested features from that
 * set and resolves their lookups to table offsets. Both results carry the allocator that made them
 * and go back through their own release function. Failures are gathered in the status, and a set
 * or list that is only partly built can be released.
 */
#include "text/fonts/layout/LayoutSelection.h"

#include "text/fonts/FontTag.h"
#include "text/fonts/layout/LayoutCodes.h"

namespace lumio::fonts {

using namespace layout_codes;

namespace {

// A record is a 4-byte tag followed by a 2-byte offset.
constexpr uint32_t kScriptRecordSize = 6;
constexpr uint32_t kFeatureRecordSize = 6;

// The ascending order made here lets createLookupList leave out its own sort when a single feature
// contributes.
void sortAscending(uint16_t* values, uint32_t count) {
    for (uint32_t i = 1; i < count; ++i) {
        uint16_t value = values[i];
        uint32_t j = i;
        for (; j > 0 && values[j - 1] > value; --j) values[j] = values[j - 1];
        values[j] = value;
    }
}

// The lookup indices of the feature at `feature`, allocated; false on failure.
bool readFeatureLookups(FontAllocator& allocator, FontStatus* status, SfntTable& table, uint64_t feature,
                        LayoutFeature& out) {
    uint16_t count = table.readU16(status, feature + 2);
    // No more indices than the table's bytes hold.
    if (count == 0 || failed(status) || feature + 4 + 2 * uint64_t{count} > table.length()) return !failed(status);
    out.lookups = static_cast<uint16_t*>(allocator.allocate(sizeof(uint16_t) * count));
    if (!out.lookups) {
        setFontStatus(status, kFeatureLookupsAllocation);
        return false;
    }
    // The count is set only once the array exists, so a feature whose allocation failed reports no
    // lookups.
    out.lookupCount = count;
    for (uint32_t i = 0; i < count; ++i) out.lookups[i] = table.readU16(status, feature + 4 + 2 * uint64_t{i});
    sortAscending(out.lookups, count);
    return !failed(status);
}

// Appends the first "vert" feature of the feature list when no selected feature is "vert".
void appendVerticalFeature(LayoutFeatureSet& set, FontStatus* status, SfntTable& table, uint32_t featureList) {
    const uint32_t vert = fontTag("vert");
    for (uint32_t i = 0; i < set.featureCount; ++i) {
        if (set.features[i].tag == vert) return;
    }
    uint16_t listCount = table.readU16(status, featureList);
    for (uint32_t i = 0; i < listCount && !failed(status); ++i) {
        uint64_t record = uint64_t{featureList} + 2 + kFeatureRecordSize * i;
        if (table.readU32(status, record) != vert) continue;
        if (set.featureCount == 0xFFFF) {
            setFontStatus(status, kVerticalFeatureCount);
            return;
        }
        void* grown = set.allocator->reallocate(set.features, sizeof(LayoutFeature) * (set.featureCount + 1u));
        // On failure the set still owns the old array, which releaseFeatureSet frees with it.
        if (!grown) {
            setFontStatus(status, kVerticalFeatureGrowth);
            return;
        }
        set.features = static_cast<LayoutFeature*>(grown);
        LayoutFeature& feature = set.features[set.featureCount++];
        // The entry gets valid fields before its lookups are read, because it is already counted
        // and a release after a failed read will look at its pointer.
        feature = LayoutFeature{vert, 0, nullptr};
        (void)readFeatureLookups(*set.allocator, status, table, uint64_t{featureList} + table.readU16(status, record + 4),
                                 feature);
        return;
    }
}

}  // namespace

// The result counts from the start of the script list, so createFeatureSet adds the list's own
// offset. A record with the tag ends the search at once, while "DFLT" is only remembered, as a
// match may still follow it.
uint32_t scriptOffset(SfntTable& table, FontStatus* status, uint32_t scriptList, uint32_t tag, bool useDefault) {
    const uint32_t dflt = fontTag("DFLT");
    uint32_t fallback = 0;
    uint16_t count = table.readU16(status, scriptList);
    for (uint32_t i = 0; i < count && !failed(status); ++i) {
        uint64_t record = uint64_t{scriptList} + 2 + kScriptRecordSize * i;
        uint32_t recordTag = table.readU32(status, record);
        uint16_t offset = table.readU16(status, record + 4);
        if (recordTag == tag) return offset;
        if (recordTag == dflt) fallback = offset;
    }
    return useDefault ? fallback : 0;
}

bool hasScript(FontStatus* status, SfntTable& table, uint32_t script) {
    uint32_t scriptList = table.readU16(status, 4);
    uint16_t count = table.readU16(status, scriptList);
    for (uint32_t i = 0; i < count && !failed(status); ++i) {
        if (table.readU32(status, uint64_t{scriptList} + 2 + kScriptRecordSize * i) == script) return true;
    }
    return false;
}

LayoutFeatureSet* createFeatureSet(FontAllocator* allocator, FontStatus* status, SfntTable* table, uint32_t script,
                                   uint32_t language, bool forceVertical) {
    if (!allocator || !table) {
        setFontStatus(status, kFeatureSetArguments);
        return nullptr;
    }
    // Zeroed memory gives null pointers and zero counts, so the set can be released at whatever
    // step a failure comes.
    auto* set = allocateZeroed<LayoutFeatureSet>(*allocator);
    if (!set) {
        setFontStatus(status, kFeatureSetAllocation);
        return nullptr;
    }
    set->allocator = allocator;
    set->script = script;
    set->language = language;
    uint32_t scriptList = table->readU16(status, 4);
    uint32_t featureList = table->readU16(status, 6);
    set->lookupListOffset = table->readU16(status, 8);
    uint32_t scriptTable = scriptOffset(*table, status, scriptList, script, true);
    uint64_t langSys = 0;
    if (scriptTable != 0) {
        scriptTable += scriptList;
        // The tag "dflt" goes straight to the default language system; a language without a record
        // of its own falls back to it below.
        if (language != fontTag("dflt")) {
            uint16_t count = table->readU16(status, uint64_t{scriptTable} + 2);
            for (uint32_t i = 0; i < count && !failed(status); ++i) {
                uint64_t record = uint64_t{scriptTable} + 4 + 6 * uint64_t{i};
                if (table->readU32(status, record) == language) {
                    langSys = scriptTable + table->readU16(status, record + 4);
                    break;
                }
            }
        }
        if (langSys == 0) {
            // The script table starts with this offset. When it is 0 there is no default, and the
            // set has no features unless "vert" is added.
            uint16_t defaultLangSys = table->readU16(status, scriptTable);
            if (defaultLangSys != 0) langSys = scriptTable + defaultLangSys;
        }
    }
    if (langSys != 0 && !failed(status)) {
        uint16_t count = table->readU16(status, langSys + 4);
        // No more features than the table's bytes can index.
        if (langSys + 6 + 2 * uint64_t{count} > table->length()) count = 0;
        set->featureCount = count;
        if (count > 0) {
            set->features = allocateZeroed<LayoutFeature>(*allocator, count);
            if (!set->features) {
                setFontStatus(status, kFeatureArrayAllocation);
                // featureCount is already set here while features is null, so code using the set
                // has to test the array too, as createLookupList and releaseFeatureSet do.
                return set;
            }
        }
        uint16_t listCount = table->readU16(status, featureList);
        for (uint32_t i = 0; i < count && !failed(status); ++i) {
            uint16_t index = table->readU16(status, langSys + 6 + 2 * uint64_t{i});
            // An index beyond the feature list leaves its zeroed entry in place. Its tag is 0, and
            // createLookupList passes over requested tags of 0, so the entry is not matched.
            if (index >= listCount) continue;
            uint64_t record = uint64_t{featureList} + 2 + kFeatureRecordSize * index;
            LayoutFeature& feature = set->features[i];
            feature.tag = table->readU32(status, record);
            uint16_t offset = table->readU16(status, record + 4);
            if (offset != 0) (void)readFeatureLookups(*allocator, status, *table, uint64_t{featureList} + offset, feature);
        }
    }
    if (forceVertical && !failed(status)) appendVerticalFeature(*set, status, *table, featureList);
    if (failed(status)) {
        releaseFeatureSet(set);
        return nullptr;
    }
    return set;
}

// The lookup arrays go first, then the feature array, then the set itself, whose allocator pointer
// is needed up to the last call.
void releaseFeatureSet(LayoutFeatureSet* set) {
    if (!set) return;
    if (set->features) {
        for (uint32_t i = 0; i < set->featureCount; ++i) {
            if (set->features[i].lookups) set->allocator->release(set->features[i].lookups);
        }
        set->allocator->release(set->features);
    }
    set->allocator->release(set);
}

// Collects a pair of lookup index and tag position for each lookup of the requested features,
// sorts the pairs, then turns the indexes into offsets. A tag the set lacks adds nothing, and when
// no tag adds a lookup the result is a list with count 0, not null.
LayoutLookupList* createLookupList(FontAllocator* allocator, FontStatus* status, SfntTable& table,
                                   const LayoutFeatureSet* featureSet, const uint32_t* tags, uint32_t tagCount) {
    if (!allocator || !featureSet) {
        setFontStatus(status, kLookupListArguments);
        return nullptr;
    }
    auto* list = allocateZeroed<LayoutLookupList>(*allocator);
    if (!list) {
        setFontStatus(status, kLookupListAllocation);
        return nullptr;
    }
    list->allocator = allocator;
    struct Pair {
        uint16_t lookup;
        int32_t feature;
    };
    Pair* pairs = nullptr;
    uint32_t pairCount = 0;
    uint32_t contributors = 0;
    for (uint32_t j = 0; j < tagCount && !failed(status); ++j) {
        if (tags[j] == 0) continue;
        const LayoutFeature* feature = nullptr;
        // The first feature with the tag is taken; later ones with the same tag are not looked at.
        for (uint32_t f = 0; f < featureSet->featureCount && !feature; ++f) {
            if (featureSet->features && featureSet->features[f].tag == tags[j]) feature = &featureSet->features[f];
        }
        if (!feature || feature->lookupCount == 0) continue;
        // A failed growth leaves the earlier block in pairs, which is released at the end.
        void* grown = allocator->reallocate(pairs, sizeof(Pair) * (uint64_t{pairCount} + feature->lookupCount));
        if (!grown) {
            setFontStatus(status, kLookupPairGrowth);
            break;
        }
        pairs = static_cast<Pair*>(grown);
        for (uint32_t k = 0; k < feature->lookupCount; ++k) {
            pairs[pairCount++] = Pair{feature->lookups[k], static_cast<int32_t>(j)};
        }
        ++contributors;
    }
    // One feature's lookups are already ascending. If tag 0 brings lookups 2 and 5 and tag 1
    // brings 2 and 3, sorting gives 2, 2, 3, 5 with tag positions 0, 1, 1, 0. Duplicates stay,
    // side by side, for applyLookups to merge.
    if (contributors > 1) {
        // Stable insertion sort by lookup index.
        for (uint32_t i = 1; i < pairCount; ++i) {
            Pair value = pairs[i];
            uint32_t k = i;
            for (; k > 0 && pairs[k - 1].lookup > value.lookup; --k) pairs[k] = pairs[k - 1];
            pairs[k] = value;
        }
    }
    if (pairCount > 0 && !failed(status)) {
        list->lookupOffsets = static_cast<int32_t*>(allocator->allocate(sizeof(int32_t) * pairCount));
        list->featureIndexes = static_cast<int32_t*>(allocator->allocate(sizeof(int32_t) * pairCount));
        // When only one of the two arrays was allocated, count stays 0 and releaseLookupList frees
        // that one below.
        if (!list->lookupOffsets || !list->featureIndexes) {
            setFontStatus(status, kLookupListArrays);
        } else {
            list->count = pairCount;
            const uint64_t lookupList = featureSet->lookupListOffset;
            for (uint32_t i = 0; i < pairCount; ++i) {
                list->lookupOffsets[i] =
                    static_cast<int32_t>(lookupList + table.readU16(status, lookupList + 2 + 2 * uint64_t{pairs[i].lookup}));
                list->featureIndexes[i] = pairs[i].feature;
            }
        }
    }
    if (pairs) allocator->release(pairs);
    if (failed(status)) {
        releaseLookupList(list);
        return nullptr;
    }
    return list;
}

void releaseLookupList(LayoutLookupList* list) {
    if (!list) return;
    if (list->lookupOffsets) list->allocator->release(list->lookupOffsets);
    if (list->featureIndexes) list->allocator->release(list->featureIndexes);
    list->allocator->release(list);
}

// An empty list gives false without touching the status, while a null argument sets it. The
// allocator is tested but not used.
bool hasLookups(FontAllocator* allocator, FontStatus* status, const LayoutLookupList* list) {
    if (!allocator || !list) {
        setFontStatus(status, kHasLookupsArguments);
        return false;
    }
    return list->count > 0;
}

}  // namespace lumio::fonts
