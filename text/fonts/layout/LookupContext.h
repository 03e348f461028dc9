#pragma once

#include <cstdint>

#include "text/fonts/SfntTable.h"
#include "text/fonts/layout/GlyphClasses.h"
#include "text/fonts/layout/ShapingBuffer.h"

namespace lumio::fonts {

// The caller's veto on a match: called with the positions a lookup is about to change; 0 refuses.
using LayoutFilter = int (*)(void* filterContext, ShapingBuffer& run, const uint32_t* positions, uint32_t count,
                             const int32_t* featureIndexes, uint32_t featureIndexCount);
struct LayoutFilterObject {
    void* context = nullptr;
    LayoutFilter filter = nullptr;
};

// The face's font-tool version test, consulted by chained coverage rules of substitutions.
using VersionCheck = bool (*)(void* data);

// Lookup flags.
constexpr uint16_t kRightToLeftFlag = 0x0001;
constexpr uint16_t kIgnoreBaseGlyphs = 0x0002;
constexpr uint16_t kIgnoreLigatures = 0x0004;
constexpr uint16_t kIgnoreMarks = 0x0008;
constexpr uint16_t kUseMarkFilteringSet = 0x0010;
constexpr uint16_t kSkippingFlags = 0xFF1E;
constexpr uint16_t kNoMarkFilteringSet = 0xFFFF;

class PreparedLookupCache;

// GDEF glyph classes already found, by glyph id modulo 256: while one lookup list is applied, and
// for the whole life of a face's layout cache. Only font glyph ids (up to 0xFFFF) are kept, so an
// empty slot's mark never matches a glyph looked up.
struct GlyphClassMemo {
    static constexpr uint32_t kSlots = 256;
    static constexpr uint32_t kLastKept = 0xFFFF;
    static constexpr uint32_t kEmpty = ~uint32_t{0};
    uint32_t glyphs[kSlots];
    uint16_t classes[kSlots] = {};

    GlyphClassMemo() {
        for (uint32_t& glyph : glyphs) glyph = kEmpty;
    }
};

// The state of one lookup application; nested lookups work on a copy.
struct LookupContext {
    ShapingBuffer* run;
    void* filterContext;
    LayoutFilter filter;
    bool isGsub;
    SfntTable* table;
    FontStatus* status;
    SfntTable* gdef;
    const FirstClassRange* firstClassRange;
    void* versionCheckData;
    VersionCheck versionCheck;
    uint32_t position;
    uint16_t coverageIndex;
    uint32_t contextStart;
    uint32_t contextEnd;
    uint32_t first;
    uint32_t end;
    uint32_t subtable;
    uint16_t lookupFlags;
    uint16_t markFilteringSet;
    const int32_t* featureIndexes;
    uint32_t featureIndexCount;
    FontAllocator* allocator;
    PreparedLookupCache* cache;  // lookups prepared for earlier runs, or null
    GlyphClassMemo* classMemo;   // or null
};

// What applying one subtable did: whether it applied, where the loop goes on, and the change in
// the run's glyph count.
struct SubtableResult {
    bool applied = false;
    uint32_t next = 0;
    int32_t change = 0;

    // A destructor of its own makes a result be returned through the caller's memory, one field at
    // a time. Returned in two registers, it is put together in memory from narrower stores and read
    // back whole, and that read waits for the stores to retire at every return of every handler.
    ~SubtableResult() {}
};

[[nodiscard]] uint16_t glyphClass(const LookupContext& context, uint32_t glyph);
// The GDEF glyph class of glyph, through the memo when there is one (or null). It is read with a
// cell of its own, whose failure is passed on to `status`; only classes read whole are kept, so
// that a damaged table is reported at each use.
[[nodiscard]] uint16_t keptGlyphClass(GlyphClassMemo* memo, SfntTable& gdef, const FirstClassRange* range,
                                      FontStatus* status, uint32_t glyph);
// The class of a glyph in a class definition of the context's table, through the context's cache
// when it has one.
[[nodiscard]] uint16_t classInTable(const LookupContext& context, uint32_t glyph, uint32_t classDef);
// Whether the lookup flags hide the glyph at position from matching.
[[nodiscard]] bool isSkipped(const LookupContext& context, uint32_t position);
// The caller's filter on positions; true when there is none.
[[nodiscard]] bool filterAllows(const LookupContext& context, const uint32_t* positions, uint32_t count);

// The next position after `from` that is not skipped and below `limit`, or -1.
[[nodiscard]] int64_t nextUnskipped(const LookupContext& context, uint32_t from, uint32_t limit);
// The previous position before `from` that is not skipped and not below `limit`, or -1.
[[nodiscard]] int64_t previousUnskipped(const LookupContext& context, uint32_t from, uint32_t limit);

// The next position after `from` below `limit` that is not skipped and either fits (the test
// of the value the lookup names there) or is not a joiner, or -1: a joiner the lookup does not
// name is passed over.
template <typename Fits>
[[nodiscard]] int64_t nextFitting(const LookupContext& context, uint32_t from, uint32_t limit, Fits fits) {
    int64_t next = nextUnskipped(context, from, limit);
    while (next >= 0 && context.run->isJoiner(static_cast<uint32_t>(next)) && !fits(static_cast<uint32_t>(next)))
        next = nextUnskipped(context, static_cast<uint32_t>(next), limit);
    return next;
}
// The same backwards, not below `limit`.
template <typename Fits>
[[nodiscard]] int64_t previousFitting(const LookupContext& context, uint32_t from, uint32_t limit, Fits fits) {
    int64_t previous = previousUnskipped(context, from, limit);
    while (previous >= 0 && context.run->isJoiner(static_cast<uint32_t>(previous)) &&
           !fits(static_cast<uint32_t>(previous)))
        previous = previousUnskipped(context, static_cast<uint32_t>(previous), limit);
    return previous;
}

// Positions of a match: up to 64 in place, more through the context's allocator.
class PositionList {
public:
    explicit PositionList(const LookupContext& context) : context_(context) {}
    ~PositionList();
    PositionList(const PositionList&) = delete;
    PositionList& operator=(const PositionList&) = delete;
    // False (with a status) when the list cannot grow.
    [[nodiscard]] bool push(uint32_t position);
    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] const uint32_t* data() const { return data_; }
    [[nodiscard]] uint32_t operator[](uint32_t i) const { return data_[i]; }
    void clear() { count_ = 0; }

private:
    static constexpr uint32_t kInline = 64;
    const LookupContext& context_;
    uint32_t inline_[kInline];
    uint32_t* data_ = inline_;
    uint32_t count_ = 0;
    uint32_t capacity_ = kInline;
};

// A subtable resolved once per lookup application: extensions followed, the handler chosen and the
// coverage located, so that each position costs only the coverage search and the handler.
enum class SubtableHandler : uint8_t {
    Unsupported, Single, Sequence, Alternate, Ligature, Context, Chained, SinglePos, Pair, Cursive, Mark
};
struct PreparedSubtable {
    // Slices of 1024 glyphs cut the whole glyph range in 64.
    static constexpr uint8_t kWholeRangeSliceShift = 10;

    uint32_t offset;
    uint32_t coverage;  // from the layout table; for coverage rules their first input's, 0 when unread
    uint16_t firstCovered, lastCovered;  // the coverage's glyph range, read once
    uint16_t type;
    uint16_t format;
    SubtableHandler handler;
    // The glyph range cut from firstCovered in 64 slices of 2^sliceShift glyphs, and a bit for each
    // slice that holds a covered glyph: a glyph in a gap of the coverage is refused without a search.
    uint8_t sliceShift = kWholeRangeSliceShift;
    uint64_t coveredSlices = ~uint64_t{0};

    // False when the coverage cannot hold the glyph; true when its search must tell.
    [[nodiscard]] bool mayCover(uint32_t glyph) const {
        if (glyph < firstCovered || glyph > lastCovered) return false;
        return (coveredSlices >> ((glyph - firstCovered) >> sliceShift)) & 1;
    }
};

// The subtable at `offset`; `previous`, the lookup's subtable before it (or null), lends its
// coverage range when the two share a coverage.
[[nodiscard]] PreparedSubtable prepareSubtable(const LookupContext& context, uint16_t lookupType, uint32_t offset,
                                               const PreparedSubtable* previous);
// One prepared subtable at context.position.
[[nodiscard]] SubtableResult applySubtable(LookupContext& context, const PreparedSubtable& subtable);
// The lookup records of a matched rule over its matched input positions.
[[nodiscard]] SubtableResult applyNestedLookups(LookupContext& context, uint32_t recordCount, uint64_t recordsOffset,
                                                const PositionList& positions);

// Handlers, each at context.position with coverageIndex set (format-3 rules excepted).
[[nodiscard]] SubtableResult applySingleSubstitution(LookupContext& context, uint16_t format);
[[nodiscard]] SubtableResult applySequenceSubstitution(LookupContext& context);
[[nodiscard]] SubtableResult applyAlternateSubstitution(LookupContext& context);
[[nodiscard]] SubtableResult applyLigatureSubstitution(LookupContext& context);
[[nodiscard]] SubtableResult applyContextRules(LookupContext& context, uint16_t format, bool chained);
// The first input coverage of the coverage rule at `subtable`, which every match starts with; 0 when
// any part of the rule's header cannot be read, so that the rule's own reading reports the damage.
[[nodiscard]] uint32_t coverageRuleFirstInput(SfntTable& table, uint32_t subtable, bool chained);
[[nodiscard]] SubtableResult applySingleAdjustment(LookupContext& context, uint16_t format);
[[nodiscard]] SubtableResult applyPairAdjustment(LookupContext& context, uint16_t format);
[[nodiscard]] SubtableResult applyCursiveAttachment(LookupContext& context);
[[nodiscard]] SubtableResult applyMarkAttachment(LookupContext& context, uint16_t lookupType);

}  // namespace lumio::fonts
