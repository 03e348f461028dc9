/*
 * Runs a list of OpenType layout lookups over a range of a glyph run, and reads ligature caret
 * positions from GDEF. For each distinct lookup, applyLookups reads the header, prepares the
 * subtables or takes them from the cache, builds a digest of the glyphs the lookup may start at,
 * and then walks the range, trying the subtables where the digest and the skip test let a glyph
 * through. applyNestedLookups does similar work for the records of one matched rule, on a copy of
 * the context. Changes in glyph count move the ends of the range, so later steps work on the
 * current run.
 */
#include "text/fonts/layout/LayoutApply.h"

#include <algorithm>

#include "text/fonts/FontTag.h"
#include "text/fonts/layout/LayoutCodes.h"
#include "text/fonts/layout/LookupGlyphDigest.h"
#include "text/fonts/layout/PreparedLookupCache.h"

namespace lumio::fonts {

using namespace layout_codes;

namespace {

// GPOS lookup types 4 to 6 attach marks to bases, ligatures and other marks, so they can do
// nothing in a range without marks.
constexpr uint16_t kFirstMarkAttachmentType = 4;
constexpr uint16_t kLastMarkAttachmentType = 6;

struct LookupHeader {
    uint16_t type;
    uint16_t flags;
    uint16_t subtableCount;
    uint16_t markFilteringSet;
};

LookupHeader readLookupHeader(SfntTable& table, FontStatus* status, uint64_t lookup) {
    LookupHeader header{table.readU16(status, lookup), table.readU16(status, lookup + 2),
                        table.readU16(status, lookup + 4), kNoMarkFilteringSet};
    // The field follows the array of subtable offsets, so its place depends on the count: with 3
    // subtables it is at lookup + 6 + 6 = lookup + 12.
    if (header.flags & kUseMarkFilteringSet) {
        header.markFilteringSet = table.readU16(status, lookup + 6 + 2 * uint64_t{header.subtableCount});
    }
    return header;
}

uint32_t subtableOffset(SfntTable& table, FontStatus* status, uint32_t lookup, uint32_t k) {
    uint16_t offset = table.readU16(status, uint64_t{lookup} + 6 + 2 * uint64_t{k});
    return offset == 0 ? 0 : lookup + offset;
}

// The subtables of one lookup, prepared once: taken from the context's cache when an earlier run
// kept them, else prepared up to kInline in place, more through the allocator (or, when that
// fails, prepared again at each position) and kept in the cache.
class PreparedLookup {
public:
    PreparedLookup(const LookupContext& context, uint32_t lookup, const LookupHeader& header)
        : context_(context), lookup_(lookup), header_(header) {
        if (context.cache && useKept(context.cache->find(context.table, lookup))) return;
        if (header.subtableCount > kInline) {
            heap_ = static_cast<PreparedSubtable*>(context.allocator->allocate(sizeof(PreparedSubtable) * header.subtableCount));
        }
        PreparedSubtable* prepared = ownSubtables();
        // Without memory nothing is prepared or kept, and subtables() returns null, which digest()
        // and applyAt() both handle.
        if (!prepared) return;
        for (uint32_t k = 0; k < header.subtableCount; ++k) {
            // Each subtable is handed the one prepared before it, so the loop has to run in
            // ascending order.
            prepared[k] = prepare(k, k > 0 ? &prepared[k - 1] : nullptr);
        }
        // When the cache returns an entry, the object switches to the kept subtables; when it
        // returns none, kept_ stays false and its own subtables remain in use.
        if (context.cache) (void)useKept(context.cache->keep(context.table, lookup, prepared, header.subtableCount));
    }
    ~PreparedLookup() {
        if (heap_) context_.allocator->release(heap_);
    }
    PreparedLookup(const PreparedLookup&) = delete;
    PreparedLookup& operator=(const PreparedLookup&) = delete;

    // The glyphs the lookup may start at, over a range of `positions`. The coverages are read
    // within a budget of records, every glyph beyond it: for a kept lookup a fixed one, as its
    // digest serves every later run, and it is kept with the lookup; else one costing less than the
    // coverage searches it may save at the positions (a read a record against a search of several
    // reads per subtable).
    [[nodiscard]] LookupGlyphDigests digest(uint32_t positions) {
        if (kept_ && keptHasDigest_) return keptDigest_;
        constexpr uint64_t kKeptReads = 16384;
        constexpr uint64_t kReadsPerSearch = 4;
        LookupGlyphDigests digest;
        const PreparedSubtable* prepared = subtables();
        if (!prepared) {
            digest.addAll();
            return digest;
        }
        // For a lookup that is not kept, 50 positions and 3 subtables give 50 * 3 * 4 = 600
        // records. The product is taken in 64 bits so that a long run cannot wrap it.
        const uint64_t budget = kept_ ? kKeptReads : uint64_t{positions} * header_.subtableCount * kReadsPerSearch;
        digest.addSubtables(*context_.table, prepared, header_.subtableCount, budget);
        if (kept_) context_.cache->keepDigest(context_.table, lookup_, digest);
        return digest;
    }

    // Tries the subtables in order at context.position until one applies.
    SubtableResult applyAt(LookupContext& context) {
        const PreparedSubtable* prepared = subtables();
        for (uint32_t k = 0; k < header_.subtableCount; ++k) {
            SubtableResult result = applySubtable(context, prepared ? prepared[k] : prepare(k, nullptr));
            if (result.applied) return result;
        }
        return {};
    }

private:
    static constexpr uint32_t kInline = 16;

    PreparedSubtable* ownSubtables() { return header_.subtableCount <= kInline ? inline_ : heap_; }
    const PreparedSubtable* subtables() { return kept_ ? keptSubtables_ : ownSubtables(); }
    // Takes the kept subtables and a copy of the digest, when there is one (the entry itself moves
    // when the cache grows, as a nested lookup may make it do); false when there is no entry.
    bool useKept(const CachedLookup* entry) {
        if (!entry) return false;
        kept_ = true;
        keptSubtables_ = entry->subtables;
        keptHasDigest_ = entry->hasDigest;
        keptDigest_ = entry->digest;
        return true;
    }
    PreparedSubtable prepare(uint32_t k, const PreparedSubtable* previous) const {
        FontStatus own = 0;
        return prepareSubtable(context_, header_.type, subtableOffset(*context_.table, &own, lookup_, k), previous);
    }

    const LookupContext& context_;
    uint32_t lookup_;
    LookupHeader header_;
    bool kept_ = false;
    const PreparedSubtable* keptSubtables_ = nullptr;
    bool keptHasDigest_ = false;
    LookupGlyphDigests keptDigest_;
    PreparedSubtable inline_[kInline];
    PreparedSubtable* heap_ = nullptr;
};

// Only growth counts as failed here: a change of 0 or less passes even when a status is already
// set. The run has a status of its own, so both are looked at.
bool growthFailed(const LookupContext& context, int32_t change) {
    return change > 0 && (failed(context.status) || context.run->status() != 0);
}

bool hasMarkCandidate(const ShapingBuffer& run, uint32_t first, uint32_t end) {
    for (uint32_t p = first; p < end; ++p) {
        if (!run.isNotMark(p)) return true;
    }
    return false;
}

}  // namespace

// Carries out the records of a matched rule in their stored order. The positions must not be
// empty, since the first and last of them bound the nested range. The caller's own range and flags
// stay as they were; it learns of the shift through the result.
SubtableResult applyNestedLookups(LookupContext& context, uint32_t recordCount, uint64_t recordsOffset,
                                  const PositionList& positions) {
    SfntTable& table = *context.table;
    FontStatus* status = context.status;
    LookupContext nested = context;
    const uint32_t last = positions[positions.count() - 1];
    nested.first = positions[0];
    nested.end = last + 1;
    const uint64_t lookupList = table.readU16(status, 8);
    int32_t total = 0;
    for (uint32_t r = 0; r < recordCount; ++r) {
        uint64_t record = recordsOffset + 4 * uint64_t{r};
        uint16_t sequenceIndex = table.readU16(status, record);
        uint16_t lookupIndex = table.readU16(status, record + 2);
        uint32_t lookup = static_cast<uint32_t>(lookupList + table.readU16(status, lookupList + 2 + 2 * uint64_t{lookupIndex}));
        LookupHeader header = readLookupHeader(table, status, lookup);
        nested.lookupFlags = header.flags;
        nested.markFilteringSet = header.markFilteringSet;
        // A record beyond the match ends the loop, but changes already made remain and are counted
        // in the result.
        if (sequenceIndex >= positions.count()) {
            setFontStatus(status, kNestedRecordBeyond);
            break;
        }
        // The position as matched: later records do not see the shifts made by earlier ones.
        nested.position = positions[sequenceIndex];
        // Earlier records may have shortened the run, so the position is tested against the glyph
        // count before isSkipped reads a glyph there. The skip test goes by the nested lookup's
        // flags, set above.
        if (nested.position >= nested.run->glyphCount() || isSkipped(nested, nested.position) ||
            header.subtableCount == 0) {
            continue;
        }
        PreparedLookup prepared(nested, lookup, header);
        SubtableResult result = prepared.applyAt(nested);
        if (!result.applied || result.change == 0) continue;
        nested.end = static_cast<uint32_t>(int64_t{nested.end} + result.change);
        nested.contextEnd = static_cast<uint32_t>(int64_t{nested.contextEnd} + result.change);
        total += result.change;
        if (growthFailed(nested, result.change)) break;
    }
    // The rule counts as applied even when no record changed anything. With positions 4, 5 and 6
    // and a total of -2, the next position is 6 + 1 - 2 = 5.
    return {true, static_cast<uint32_t>(int64_t{last} + 1 + total), total};
}

uint32_t applyLookups(FontAllocator* allocator, FontStatus* status, ShapingBuffer* run, uint32_t tableTag,
                      SfntTable* table, SfntTable* gdef, const FirstClassRange* firstClassRange,
                      const LayoutLookupList* lookupList, ApplyRange range, const LayoutFilterObject* filter,
                      VersionCheck versionCheck, void* versionCheckData, PreparedLookupCache* cache) {
    const bool gsub = tableTag == fontTag("GSUB");
    // gdef, filter and cache may be null: then no glyph is skipped, no filter is asked and no
    // prepared lookup is kept.
    if (!allocator || !status || !run || !table || !lookupList || (!gsub && tableTag != fontTag("GPOS"))) {
        setFontStatus(status, kApplyArguments);
        return range.end;
    }
    LookupContext context{};
    context.run = run;
    context.filterContext = filter ? filter->context : nullptr;
    context.filter = filter ? filter->filter : nullptr;
    context.isGsub = gsub;
    context.table = table;
    context.status = status;
    context.gdef = gdef;
    context.firstClassRange = firstClassRange;
    context.versionCheck = gsub ? versionCheck : nullptr;
    context.versionCheckData = gsub ? versionCheckData : nullptr;
    context.contextStart = range.contextStart;
    context.contextEnd = range.contextEnd;
    context.first = range.first;
    context.end = range.end;
    context.allocator = allocator;
    context.cache = cache;
    // One memo of glyph classes serves all lookups of this call; nested contexts are copies and
    // share it through the pointer.
    GlyphClassMemo classMemo;
    context.classMemo = &classMemo;
    int markCandidates = -1;  // not yet tested
    for (uint32_t i = 0; i < lookupList->count;) {
        // A lookup that two requested features share is applied once.
        uint32_t runEnd = i + 1;
        while (runEnd < lookupList->count && lookupList->lookupOffsets[runEnd] == lookupList->lookupOffsets[i]) ++runEnd;
        const uint32_t lookup = static_cast<uint32_t>(lookupList->lookupOffsets[i]);
        // Equal offsets are neighbours because the list is sorted by lookup. With offsets 100,
        // 100, 240 and feature indexes 0, 2, 1, the lookup at 100 is applied once and the filter
        // is given both indexes, 0 and 2.
        context.featureIndexes = lookupList->featureIndexes + i;
        context.featureIndexCount = runEnd - i;
        i = runEnd;
        FontStatus own = 0;
        LookupHeader header = readLookupHeader(*table, &own, lookup);
        setFontStatus(status, own);
        // The separate status tells this lookup's failure from an earlier one, so only a lookup
        // whose header cannot be read is passed over.
        if (own != 0) continue;
        context.lookupFlags = header.flags;
        context.markFilteringSet = header.markFilteringSet;
        if (!gsub && header.type >= kFirstMarkAttachmentType && header.type <= kLastMarkAttachmentType) {
            // Positioning does not replace glyphs, so one scan answers for all later mark lookups,
            // and it is made only when the first of them turns up.
            if (markCandidates < 0) markCandidates = hasMarkCandidate(*run, context.first, context.end) ? 1 : 0;
            if (markCandidates == 0) continue;
        }
        PreparedLookup prepared(context, lookup, header);
        const LookupGlyphDigests digest = prepared.digest(context.end - context.first);
        if (header.subtableCount == 0) continue;
        uint32_t position = context.first;
        while (position < context.end && position < run->glyphCount()) {
            // Positions whose glyph the digest refuses are passed in a loop of their own, a bit
            // read each; the skip test may read the glyph's class.
            const uint32_t limit = std::min(context.end, run->glyphCount());
            while (position < limit && !digest.mayCover(run->glyphAt(position))) ++position;
            if (position == limit) break;
            if (isSkipped(context, position)) {
                ++position;
                continue;
            }
            context.position = position;
            SubtableResult result = prepared.applyAt(context);
            if (!result.applied) {
                ++position;
                continue;
            }
            // The walk resumes where the result says, and both ends follow the change: an end of
            // 10 becomes 8 when three glyphs join into one.
            position = result.next;
            context.end = static_cast<uint32_t>(int64_t{context.end} + result.change);
            context.contextEnd = static_cast<uint32_t>(int64_t{context.contextEnd} + result.change);
            if (growthFailed(context, result.change)) {
                // The failed growth is taken back from the end, 12 - 2 = 10 for a change of 2, and
                // the remaining lookups are not run.
                return static_cast<uint32_t>(int64_t{context.end} - result.change);
            }
        }
    }
    return context.end;
}

int32_t readLigatureCarets(FontStatus* status, SfntTable& gdef, uint32_t glyph, int32_t* outCarets, uint32_t capacity) {
    uint16_t caretList = gdef.readU16(status, 8);
    if (caretList == 0) return failed(status) ? -1 : 0;
    // The glyph count is read as signed, so 0 and values from 32768 up both count as an empty
    // list.
    if (static_cast<int16_t>(gdef.readU16(status, uint64_t{caretList} + 2)) <= 0) return failed(status) ? -1 : 0;
    uint32_t coverage = caretList + gdef.readU16(status, caretList);
    uint16_t index = coverageIndex(gdef, status, glyph, coverage);
    if (index == kNotCovered) return failed(status) ? -1 : 0;
    uint64_t ligGlyph = uint64_t{caretList} + gdef.readU16(status, uint64_t{caretList} + 4 + 2 * uint64_t{index});
    uint16_t count = gdef.readU16(status, ligGlyph);
    // A null outCarets asks for the count alone, after which a caller can come back with enough
    // room.
    if (count > capacity || !outCarets) return failed(status) ? -1 : count;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t caret = ligGlyph + gdef.readU16(status, ligGlyph + 2 + 2 * uint64_t{i});
        uint16_t format = gdef.readU16(status, caret);
        // Formats 1 and 3 both hold a coordinate right after the format. Format 2 names a contour
        // point instead, so it is reported and its slot gets 0, while the other carets are still
        // read.
        if (format != 1 && format != 3) {
            setFontStatus(status, kCaretFormat);
            outCarets[i] = 0;
            continue;
        }
        outCarets[i] = gdef.readS16(status, caret + 2);
    }
    return failed(status) ? -1 : count;
}

}  // namespace lumio::fonts
