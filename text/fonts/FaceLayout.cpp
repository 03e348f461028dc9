#include "text/fonts/FaceLayout.h"

#include <new>

#include "text/fonts/FontTag.h"
#include "text/fonts/layout/PreparedLookupCache.h"

namespace lumio::fonts {

namespace {

constexpr FontStatus kBadRequest = fontCode(7, FontComponent::FontFaces, FailureKind::InvalidArgument);

// The face's own prepared lookups, made at their first use; null when they cannot be made, and
// the lookups are then prepared for each run.
PreparedLookupCache* facePreparedLookups(FontFace& face) {
    if (!face.preparedLookups) {
        if (void* memory = face.allocator->allocate(sizeof(PreparedLookupCache))) {
            face.preparedLookups = new (memory) PreparedLookupCache(*face.allocator);
        }
    }
    return face.preparedLookups;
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
        set_ = createFeatureSet(allocator_, status, table_, script, language, vertical);
        if (set_) list_ = createLookupList(allocator_, status, *table_, set_, features, count);
    }
    ~LayoutSelection() {
        releaseLookupList(list_);
        releaseFeatureSet(set_);
    }
    LayoutSelection(const LayoutSelection&) = delete;
    LayoutSelection& operator=(const LayoutSelection&) = delete;

    [[nodiscard]] SfntTable* table() const { return table_; }
    [[nodiscard]] const LayoutLookupList* list() const { return list_; }
    [[nodiscard]] FontAllocator* allocator() const { return allocator_; }

private:
    SfntTable* table_ = nullptr;
    FontAllocator* allocator_ = nullptr;
    LayoutFeatureSet* set_ = nullptr;
    LayoutLookupList* list_ = nullptr;
};

}  // namespace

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
                        gsub ? &face : nullptr, cache ? cache : facePreparedLookups(face));
}

int32_t ligatureCarets(FontStatus* status, const FontFace& face, uint32_t glyph, int32_t* outCarets, uint32_t capacity) {
    if (!face.tables.gdef) return 0;
    return readLigatureCarets(status, *face.tables.gdef, glyph, outCarets, capacity);
}

}  // namespace lumio::fonts
