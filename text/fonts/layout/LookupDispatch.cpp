#include <algorithm>

#include "text/fonts/layout/LayoutCodes.h"
#include "text/fonts/layout/LookupContext.h"

namespace lumio::fonts {

using namespace layout_codes;

namespace {

constexpr uint16_t kGsubExtension = 7;
constexpr uint16_t kGposExtension = 9;

// The supported lookup types of each table with their highest supported subtable format.
struct LookupKind {
    bool gsub;
    uint16_t type;
    uint16_t maxFormat;
    SubtableHandler handler;
};
constexpr LookupKind kLookupKinds[] = {
    {true, 1, 2, SubtableHandler::Single},     {true, 2, 1, SubtableHandler::Sequence},
    {true, 3, 1, SubtableHandler::Alternate},  {true, 4, 1, SubtableHandler::Ligature},
    {true, 5, 3, SubtableHandler::Context},    {true, 6, 3, SubtableHandler::Chained},
    {false, 1, 2, SubtableHandler::SinglePos}, {false, 2, 2, SubtableHandler::Pair},
    {false, 3, 1, SubtableHandler::Cursive},   {false, 4, 1, SubtableHandler::Mark},
    {false, 5, 1, SubtableHandler::Mark},      {false, 6, 1, SubtableHandler::Mark},
    {false, 7, 3, SubtableHandler::Context},   {false, 8, 3, SubtableHandler::Chained},
};

SubtableHandler handlerFor(bool gsub, uint16_t type, uint16_t format) {
    for (const LookupKind& kind : kLookupKinds) {
        if (kind.gsub == gsub && kind.type == type) {
            return format >= 1 && format <= kind.maxFormat ? kind.handler : SubtableHandler::Unsupported;
        }
    }
    return SubtableHandler::Unsupported;
}

// Coverages of more records than this keep the whole glyph range: reading them costs more than the
// searches the range may save.
constexpr uint32_t kRangeRecords = 1024;

// Calls visit(first, last) for each record of the coverage table at `coverage`, a glyph of format 1
// as a range of one (a range whose end lies before its start holds no glyph and is passed over);
// false when the table cannot be read or has more than kRangeRecords records.
template <typename Visit>
bool visitCoverageRanges(SfntTable& table, uint64_t coverage, Visit visit) {
    FontStatus own = 0;
    const uint16_t format = table.readU16(&own, coverage);
    const uint16_t count = table.readU16(&own, coverage + 2);
    if (own != 0 || count > kRangeRecords || (format != 1 && format != 2)) return false;
    const uint64_t recordSize = format == 1 ? 2 : 6;
    for (uint32_t i = 0; i < count && own == 0; ++i) {
        const uint64_t record = coverage + 4 + recordSize * i;
        const uint16_t first = table.readU16(&own, record);
        const uint16_t last = format == 1 ? first : table.readU16(&own, record + 2);
        if (first <= last) visit(uint32_t{first}, uint32_t{last});
    }
    return own == 0;
}

// The lowest and highest glyph a coverage table names, and the slices of that range its glyphs
// lie in: its search finds no glyph outside them, whatever the order of its records. A table that
// cannot be read, or has more than kRangeRecords records, keeps the whole glyph range, leaving the
// decision to the search.
void coveredRange(SfntTable& table, PreparedSubtable& prepared) {
    uint32_t lowest = 0xFFFF;
    uint32_t highest = 0;
    const bool read = visitCoverageRanges(table, prepared.coverage, [&](uint32_t first, uint32_t last) {
        lowest = std::min(lowest, first);
        highest = std::max(highest, last);
    });
    if (!read || lowest > highest) return;
    uint8_t shift = 0;
    while (((highest - lowest) >> shift) >= 64) ++shift;
    uint64_t slices = 0;
    (void)visitCoverageRanges(table, prepared.coverage, [&](uint32_t first, uint32_t last) {
        const uint32_t from = (first - lowest) >> shift;
        const uint32_t to = (last - lowest) >> shift;
        slices |= (~uint64_t{0} << from) & (~uint64_t{0} >> (63 - to));
    });
    prepared.firstCovered = static_cast<uint16_t>(lowest);
    prepared.lastCovered = static_cast<uint16_t>(highest);
    prepared.sliceShift = shift;
    prepared.coveredSlices = slices;
}

bool isCoverageRule(const PreparedSubtable& subtable) {
    return (subtable.handler == SubtableHandler::Context || subtable.handler == SubtableHandler::Chained) &&
           subtable.format == 3;
}

SubtableResult dispatchSubtable(LookupContext& context, const PreparedSubtable& subtable) {
    if (subtable.handler == SubtableHandler::Unsupported) {
        setFontStatus(context.status, kUnsupportedLookup);
        return {};
    }
    // Mark attachment starts only at a mark candidate.
    if (subtable.handler == SubtableHandler::Mark && context.run->isNotMark(context.position)) return {};
    context.subtable = subtable.offset;
    uint32_t glyph = context.run->glyphAt(context.position);
    if (!subtable.mayCover(glyph)) return {};
    if (isCoverageRule(subtable)) {
        if (subtable.coverage != 0 &&
            coverageIndex(*context.table, context.status, glyph, subtable.coverage) == kNotCovered) {
            return {};
        }
        return applyContextRules(context, subtable.format, subtable.handler == SubtableHandler::Chained);
    }
    context.coverageIndex = coverageIndex(*context.table, context.status, glyph, subtable.coverage);
    if (context.coverageIndex == kNotCovered || failed(context.status)) return {};
    switch (subtable.handler) {
        case SubtableHandler::Single:
            return applySingleSubstitution(context, subtable.format);
        case SubtableHandler::Sequence:
            return applySequenceSubstitution(context);
        case SubtableHandler::Alternate:
            return applyAlternateSubstitution(context);
        case SubtableHandler::Ligature:
            return applyLigatureSubstitution(context);
        case SubtableHandler::Context:
            return applyContextRules(context, subtable.format, false);
        case SubtableHandler::Chained:
            return applyContextRules(context, subtable.format, true);
        case SubtableHandler::SinglePos:
            return applySingleAdjustment(context, subtable.format);
        case SubtableHandler::Pair:
            return applyPairAdjustment(context, subtable.format);
        case SubtableHandler::Cursive:
            return applyCursiveAttachment(context);
        case SubtableHandler::Mark:
            return applyMarkAttachment(context, subtable.type);
        case SubtableHandler::Unsupported:
            break;
    }
    return {};
}

}  // namespace

PreparedSubtable prepareSubtable(const LookupContext& context, uint16_t lookupType, uint32_t offset,
                                 const PreparedSubtable* previous) {
    SfntTable& table = *context.table;
    // Reads with a cell of their own: a damaged subtable is simply unsupported.
    FontStatus own = 0;
    PreparedSubtable prepared{offset, 0, 0, 0xFFFF, lookupType, table.readU16(&own, offset),
                              SubtableHandler::Unsupported};
    // An extension names the real type and moves to its subtable; it never leads to another.
    if (lookupType == (context.isGsub ? kGsubExtension : kGposExtension)) {
        if (prepared.format != 1) return prepared;
        prepared.type = table.readU16(&own, uint64_t{offset} + 2);
        prepared.offset = offset + table.readU32(&own, uint64_t{offset} + 4);
        prepared.format = table.readU16(&own, prepared.offset);
        if (prepared.type == kGsubExtension || prepared.type == kGposExtension) return prepared;
    }
    if (own != 0) return prepared;
    prepared.handler = handlerFor(context.isGsub, prepared.type, prepared.format);
    if (isCoverageRule(prepared)) {
        prepared.coverage =
            coverageRuleFirstInput(table, prepared.offset, prepared.handler == SubtableHandler::Chained);
    } else if (prepared.handler != SubtableHandler::Unsupported) {
        prepared.coverage = prepared.offset + table.readU16(&own, uint64_t{prepared.offset} + 2);
        if (own != 0) prepared.handler = SubtableHandler::Unsupported;
    }
    if (prepared.coverage == 0) return prepared;
    // Subtables that share a coverage share its range.
    if (previous && previous->coverage == prepared.coverage) {
        prepared.firstCovered = previous->firstCovered;
        prepared.lastCovered = previous->lastCovered;
        prepared.sliceShift = previous->sliceShift;
        prepared.coveredSlices = previous->coveredSlices;
    } else {
        coveredRange(table, prepared);
    }
    return prepared;
}

SubtableResult applySubtable(LookupContext& context, const PreparedSubtable& subtable) {
    // The subtable reads with a cell of its own: its decisions see only its own failures, and the
    // first of them is passed on to the caller's cell.
    FontStatus* outer = context.status;
    FontStatus own = 0;
    context.status = &own;
    SubtableResult result = dispatchSubtable(context, subtable);
    context.status = outer;
    if (own != 0) setFontStatus(outer, own);
    return result;
}

}  // namespace lumio::fonts
