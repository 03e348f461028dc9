#include "text/fonts/FaceLayout.h"

#include <algorithm>
#include <new>

#include "text/fonts/FontTag.h"
#include "text/fonts/layout/PreparedLookupCache.h"

namespace lumio::fonts {

namespace {

constexpr FontStatus kBadRequest = fontCode(7, FontComponent::FontFaces, FailureKind::InvalidArgument);

}  // namespace

// The feature sets of the latest requests and the lookup lists of the latest feature lists asked of
// them, each replaced in turn, and the prepared lookups of runs shaped without a cache of their own.
struct FaceLayoutCache {
    static constexpr uint32_t kFeatureSets = 8;
    static constexpr uint32_t kLookupLists = 16;

    // A feature set made whole (without a failure), with what it was made for.
    struct KeptFeatureSet {
        const SfntTable* table = nullptr;
        uint32_t script = 0, language = 0;
        bool vertical = false;
        LayoutFeatureSet* set = nullptr;
    };
    // A lookup list made whole from a kept feature set, with the feature tags asked (a copy).
    struct KeptLookupList {
        const LayoutFeatureSet* set = nullptr;
        uint32_t* tags = nullptr;
        uint32_t tagCount = 0;
        LayoutLookupList* list = nullptr;
    };

    explicit FaceLayoutCache(FontAllocator& allocator) : allocator(allocator), lookups(allocator) {}
    ~FaceLayoutCache() {
        for (KeptLookupList& kept : lookupLists) release(kept);
        for (KeptFeatureSet& kept : featureSets) releaseFeatureSet(kept.set);
    }
    FaceLayoutCache(const FaceLayoutCache&) = delete;
    FaceLayoutCache& operator=(const FaceLayoutCache&) = delete;

    void release(KeptLookupList& kept) {
        releaseLookupList(kept.list);
        if (kept.tags) allocator.release(kept.tags);
        kept = {};
    }
    // Releases the lookup lists made from `set`, before the set itself goes.
    void releaseLookupListsOf(const LayoutFeatureSet* set) {
        for (KeptLookupList& kept : lookupLists) {
            if (kept.set == set) release(kept);
        }
    }

    FontAllocator& allocator;
    PreparedLookupCache lookups;
    GlyphClassMemo glyphClasses;
    KeptFeatureSet featureSets[kFeatureSets];
    uint32_t nextFeatureSet = 0;
    KeptLookupList lookupLists[kLookupLists];
    uint32_t nextLookupList = 0;
};

namespace {

// The face's cache, made at its first use; null when it cannot be made (everything is then made
// for each call).
FaceLayoutCache* layoutCacheOf(FontFace& face) {
    if (!face.layoutCache) {
        if (void* memory = face.allocator->allocate(sizeof(FaceLayoutCache))) {
            face.layoutCache = new (memory) FaceLayoutCache(*face.allocator);
        }
    }
    return face.layoutCache;
}

// The face's prepared lookups, for runs shaped without a cache of their own.
PreparedLookupCache* ownLookups(FontFace& face) {
    FaceLayoutCache* cache = layoutCacheOf(face);
    return cache ? &cache->lookups : nullptr;
}

bool makerToolCheck(void* face) { return builtByMakerTool(*static_cast<FontFace*>(face)); }

// The feature set and lookup list of a request, released together.
class LayoutSelection {
public:
    LayoutSelection(FontFace& face, FontStatus* status, uint32_t tableTag, uint32_t script, uint32_t language,
                    const uint32_t* features, uint32_t count) {
        const bool gsub = tableTag == fontTag("GSUB");
        if ((!gsub && tableTag != fontTag("GPOS")) || count == 0) {
            setFontStatus(status, kBadRequest);
            return;
        }
        table_ = gsub ? face.tables.gsub : face.tables.gpos;
        if (!table_) return;
        allocator_ = face.allocator;
        bool vertical = false;
        if (gsub && face.glyphLocations) {
            for (uint32_t i = 0; i < count; ++i) vertical = vertical || features[i] == fontTag("vert");
        }
        set_ = keptFeatureSet(face, script, language, vertical, status);
        if (set_) list_ = keptLookupList(face, features, count);
        if (!set_) set_ = ownSet_ = createFeatureSet(allocator_, status, table_, script, language, vertical);
        if (set_ && !list_) list_ = ownList_ = createLookupList(allocator_, status, *table_, set_, features, count);
    }
    ~LayoutSelection() {
        releaseLookupList(ownList_);
        releaseFeatureSet(ownSet_);
    }
    LayoutSelection(const LayoutSelection&) = delete;
    LayoutSelection& operator=(const LayoutSelection&) = delete;

    [[nodiscard]] SfntTable* table() const { return table_; }
    [[nodiscard]] const LayoutLookupList* list() const { return list_; }
    [[nodiscard]] FontAllocator* allocator() const { return allocator_; }

private:
    // The face's kept set for the request, made and kept when missing; null when the cell holds a
    // failure already (a set made then may stop short, so it is made for this call alone) or the
    // set cannot be made whole.
    const LayoutFeatureSet* keptFeatureSet(FontFace& face, uint32_t script, uint32_t language, bool vertical,
                                           FontStatus* status) {
        FaceLayoutCache* cache = failed(status) ? nullptr : layoutCacheOf(face);
        if (!cache) return nullptr;
        for (const FaceLayoutCache::KeptFeatureSet& kept : cache->featureSets) {
            if (kept.set && kept.table == table_ && kept.script == script && kept.language == language &&
                kept.vertical == vertical) {
                return kept.set;
            }
        }
        FontStatus own = 0;
        LayoutFeatureSet* set = createFeatureSet(allocator_, &own, table_, script, language, vertical);
        if (own != 0) {
            // Made again with the caller's cell, which then records the failure as it always did.
            releaseFeatureSet(set);
            return nullptr;
        }
        FaceLayoutCache::KeptFeatureSet& slot = cache->featureSets[cache->nextFeatureSet];
        cache->nextFeatureSet = (cache->nextFeatureSet + 1) % FaceLayoutCache::kFeatureSets;
        cache->releaseLookupListsOf(slot.set);
        releaseFeatureSet(slot.set);
        slot = {table_, script, language, vertical, set};
        return set;
    }

    // The face's kept lookup list of the kept set set_ for the features, made and kept when missing
    // (the cell holds no failure, as the set is kept); null when it cannot be made whole or kept, so
    // that it is made for this call alone, with the caller's cell.
    const LayoutLookupList* keptLookupList(FontFace& face, const uint32_t* features, uint32_t count) {
        FaceLayoutCache& cache = *face.layoutCache;
        for (const FaceLayoutCache::KeptLookupList& kept : cache.lookupLists) {
            if (kept.list && kept.set == set_ && kept.tagCount == count &&
                std::equal(features, features + count, kept.tags)) {
                return kept.list;
            }
        }
        auto* tags = static_cast<uint32_t*>(allocator_->allocate(sizeof(uint32_t) * count));
        if (!tags) return nullptr;
        FontStatus own = 0;
        LayoutLookupList* list = createLookupList(allocator_, &own, *table_, set_, features, count);
        if (own != 0) {
            releaseLookupList(list);
            allocator_->release(tags);
            return nullptr;
        }
        std::copy(features, features + count, tags);
        FaceLayoutCache::KeptLookupList& slot = cache.lookupLists[cache.nextLookupList];
        cache.nextLookupList = (cache.nextLookupList + 1) % FaceLayoutCache::kLookupLists;
        cache.release(slot);
        slot = {set_, tags, count, list};
        return list;
    }

    SfntTable* table_ = nullptr;
    FontAllocator* allocator_ = nullptr;
    const LayoutFeatureSet* set_ = nullptr;
    LayoutFeatureSet* ownSet_ = nullptr;
    const LayoutLookupList* list_ = nullptr;
    LayoutLookupList* ownList_ = nullptr;
};

}  // namespace

void releaseFaceLayoutCache(FontFace& face) {
    if (!face.layoutCache) return;
    face.layoutCache->~FaceLayoutCache();
    face.allocator->release(face.layoutCache);
    face.layoutCache = nullptr;
}

bool layoutHasScript(FontStatus* status, const FontFace& face, bool isGsub, uint32_t script, uint32_t) {
    SfntTable* table = isGsub ? face.tables.gsub : face.tables.gpos;
    return table && hasScript(status, *table, script);
}

bool layoutHasLookups(FontFace& face, FontStatus* status, uint32_t tableTag, uint32_t script, uint32_t language,
                      const uint32_t* features, uint32_t count) {
    LayoutSelection selection(face, status, tableTag, script, language, features, count);
    return selection.list() && hasLookups(selection.allocator(), status, selection.list());
}

uint32_t applyLayout(FontFace& face, FontStatus* status, uint32_t tableTag, uint32_t script, uint32_t language,
                     const uint32_t* features, uint32_t count, ShapingBuffer& run, ApplyRange range,
                     const LayoutFilterObject* filter, PreparedLookupCache* cache) {
    LayoutSelection selection(face, status, tableTag, script, language, features, count);
    if (!selection.list()) return range.end;
    const bool gsub = tableTag == fontTag("GSUB");
    return applyLookups(face.allocator, status, &run, tableTag, selection.table(), face.tables.gdef,
                        face.firstClassRange, selection.list(), range, filter, gsub ? makerToolCheck : nullptr,
                        gsub ? &face : nullptr, cache ? cache : ownLookups(face));
}

uint16_t glyphClassOf(FontFace& face, FontStatus* status, uint32_t glyph) {
    if (!face.tables.gdef) return kNoClass;
    if (failed(status)) return gdefGlyphClass(*face.tables.gdef, face.firstClassRange, status, glyph);
    FaceLayoutCache* cache = layoutCacheOf(face);
    return keptGlyphClass(cache ? &cache->glyphClasses : nullptr, *face.tables.gdef, face.firstClassRange, status,
                          glyph);
}

int32_t ligatureCarets(FontStatus* status, const FontFace& face, uint32_t glyph, int32_t* outCarets, uint32_t capacity) {
    if (!face.tables.gdef) return 0;
    return readLigatureCarets(status, *face.tables.gdef, glyph, outCarets, capacity);
}

}  // namespace lumio::fonts
