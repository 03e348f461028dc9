/*
 * Decides which glyphs a lookup passes over and keeps the positions a rule has matched. isSkipped
 * weighs the lookup flags against the glyph's GDEF class, which comes through a small memo, and
 * asks further questions only of marks. The two searches step over skipped glyphs in either
 * direction, so matching sees just the glyphs the lookup cares about. PositionList starts in
 * inline storage and moves to the context's allocator when that is full.
 */
#include "text/fonts/layout/LookupContext.h"

#include "text/fonts/layout/LayoutCodes.h"
#include "text/fonts/layout/PreparedLookupCache.h"

namespace lumio::fonts {

using namespace layout_codes;

uint16_t glyphClass(const LookupContext& context, uint32_t glyph) {
    if (!context.gdef) return kNoClass;
    return keptGlyphClass(context.classMemo, *context.gdef, context.firstClassRange, context.status, glyph);
}

uint16_t keptGlyphClass(GlyphClassMemo* classMemo, SfntTable& gdef, const FirstClassRange* range, FontStatus* status,
                        uint32_t glyph) {
    // A slot holds one glyph, and a later glyph with the same remainder takes it over, so the
    // whole glyph number is compared before the class is used. Glyphs above kLastKept, and calls
    // without a memo, go to the table each time.
    GlyphClassMemo* memo = glyph <= GlyphClassMemo::kLastKept ? classMemo : nullptr;
    const uint32_t slot = glyph % GlyphClassMemo::kSlots;
    if (memo && memo->glyphs[slot] == glyph) return memo->classes[slot];
    FontStatus own = 0;
    uint16_t value = gdefGlyphClass(gdef, range, &own, glyph);
    setFontStatus(status, own);
    // Only classes read whole are kept, so that a damaged table is reported at each use.
    if (memo && own == 0) {
        memo->glyphs[slot] = glyph;
        memo->classes[slot] = value;
    }
    return value;
}

uint16_t classInTable(const LookupContext& context, uint32_t glyph, uint32_t classDef) {
    // Once the status is set, the cache is passed by and the table is read directly.
    if (!context.cache || failed(context.status)) return classOf(*context.table, context.status, glyph, classDef);
    return context.cache->classOf(*context.table, context.status, glyph, classDef);
}

namespace {

// Whether a mark passes the lookup's mark filtering set and mark attachment type.
bool markIsSkipped(const LookupContext& context, FontStatus* status, uint32_t glyph) {
    SfntTable& gdef = *context.gdef;
    if (context.lookupFlags & kUseMarkFilteringSet) {
        // A failed read of the offset counts as 0, which skips the mark.
        uint16_t sets = gdef.readU16(status, 12);
        if (sets == 0) return true;
        uint16_t setIndex = context.markFilteringSet;
        if (gdef.readU16(status, sets) != 1 || setIndex >= gdef.readU16(status, uint64_t{sets} + 2)) {
            setFontStatus(status, kMarkGlyphSets);
            return true;
        }
        uint32_t coverage = sets + gdef.readU32(status, uint64_t{sets} + 4 + 4 * uint64_t{setIndex});
        if (coverageIndex(gdef, status, glyph, coverage) == kNotCovered) return true;
    }
    // The high byte of the flags is the attachment type: 0x0200 lets only marks of class 2
    // through, and 0 sets no limit. When GDEF has no such class table, a mark has class 0 and is
    // skipped.
    uint16_t attachmentType = context.lookupFlags >> 8;
    if (attachmentType != 0) {
        uint16_t classDef = gdef.readU16(status, 10);
        uint16_t markClass = classDef == 0 ? 0 : classOf(gdef, status, glyph, classDef);
        return markClass != attachmentType;
    }
    return false;
}

}  // namespace

bool isSkipped(const LookupContext& context, uint32_t position) {
    if (!context.gdef || (context.lookupFlags & kSkippingFlags) == 0) return false;
    uint32_t glyph = context.run->glyphAt(position);
    switch (glyphClass(context, glyph)) {
        case kLigatureGlyph:
            return (context.lookupFlags & kIgnoreLigatures) != 0;
        case kBaseGlyph:
            return (context.lookupFlags & kIgnoreBaseGlyphs) != 0;
        case kMarkGlyph: {
            if (context.lookupFlags & kIgnoreMarks) return true;
            FontStatus own = 0;
            bool skipped = markIsSkipped(context, &own, glyph);
            setFontStatus(context.status, own);
            return skipped;
        }
        default:
            return false;
    }
}

bool filterAllows(const LookupContext& context, const uint32_t* positions, uint32_t count) {
    if (!context.filter) return true;
    return context.filter(context.filterContext, *context.run, positions, count, context.featureIndexes,
                          context.featureIndexCount) != 0;
}

int64_t nextUnskipped(const LookupContext& context, uint32_t from, uint32_t limit) {
    // limit is exclusive here, and the 64-bit counter keeps from + 1 from wrapping to 0.
    for (uint64_t p = uint64_t{from} + 1; p < limit; ++p) {
        if (!isSkipped(context, static_cast<uint32_t>(p))) return static_cast<int64_t>(p);
    }
    return -1;
}

int64_t previousUnskipped(const LookupContext& context, uint32_t from, uint32_t limit) {
    // limit is inclusive here. The signed counter can reach -1, so the loop also ends when limit
    // is 0.
    for (int64_t p = int64_t{from} - 1; p >= int64_t{limit}; --p) {
        if (!isSkipped(context, static_cast<uint32_t>(p))) return p;
    }
    return -1;
}

PositionList::~PositionList() {
    // Storage other than inline_ implies an allocator, as push() grows only with one.
    if (data_ != inline_) context_.allocator->release(data_);
}

bool PositionList::push(uint32_t position) {
    if (count_ == capacity_) {
        uint64_t capacity = uint64_t{capacity_} * 2;
        void* grown = nullptr;
        // The inline array cannot be reallocated, so the first growth allocates a block and copies
        // the positions below, while later ones leave the copying to reallocate. On failure the
        // list keeps its earlier positions and storage.
        if (context_.allocator && capacity <= UINT32_MAX / sizeof(uint32_t)) {
            grown = data_ == inline_ ? context_.allocator->allocate(capacity * sizeof(uint32_t))
                                     : context_.allocator->reallocate(data_, capacity * sizeof(uint32_t));
        }
        if (!grown) {
            setFontStatus(context_.status, kRulePositionsAllocation);
            return false;
        }
        if (data_ == inline_) {
            for (uint32_t i = 0; i < count_; ++i) static_cast<uint32_t*>(grown)[i] = inline_[i];
        }
        data_ = static_cast<uint32_t*>(grown);
        capacity_ = static_cast<uint32_t>(capacity);
    }
    data_[count_++] = position;
    return true;
}

}  // namespace lumio::fonts
