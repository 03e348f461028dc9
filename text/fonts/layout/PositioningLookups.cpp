/*
 * Applies positioning subtables to the run: value adjustments for one glyph or a pair, cursive
 * joins, and marks attached to an earlier glyph. Each handler starts from the coverage index
 * already found for the current glyph, locates its partner glyph if it needs one, and follows
 * table offsets to value records or anchors. Reads share the context's status cell, which is
 * tested after a group of reads rather than after each. The caller's filter is asked before the
 * run is changed, so a refused match leaves it as it was.
 */
#include "text/fonts/layout/LayoutCodes.h"
#include "text/fonts/layout/LookupContext.h"

namespace lumio::fonts {

using namespace layout_codes;

namespace {

constexpr uint16_t kMarkToLigature = 5;
constexpr uint16_t kMarkToMark = 6;

// Bytes of a value record: two per set bit of the low eight format bits, counted in place (the
// baseline instruction set has no population count, and the library's routine is a call).
uint32_t valueRecordSize(uint16_t format) {
    // The bits are summed in pairs, then in fours, then together: format 0x0005 has two bits set
    // and gives 4 bytes. Device offset bits count too, although those fields are not read, because
    // the size is also the stride to the next record.
    uint32_t bits = format & 0xFFu;
    bits -= (bits >> 1) & 0x55u;
    bits = (bits & 0x33u) + ((bits >> 2) & 0x33u);
    return 2 * ((bits + (bits >> 4)) & 0x0Fu);
}

// Adds the placement and advance fields of the value record at `record` to the glyph at position;
// device table offsets are not read.
void applyValueRecord(LookupContext& context, uint16_t format, uint64_t record, uint32_t position) {
    int32_t values[4] = {0, 0, 0, 0};
    uint64_t at = record;
    // Only fields whose bit is set take up space, so `at` moves on for those alone: with format
    // 0x0004 the first two bytes of the record land in values[2].
    for (int field = 0; field < 4; ++field) {
        if (format & (1u << field)) {
            values[field] = context.table->readS16(context.status, at);
            at += 2;
        }
    }
    // Tested once all fields are read, so a record cut short by the table's end changes nothing
    // rather than adding some of its fields.
    if (failed(context.status)) return;
    if (values[0] != 0 || values[1] != 0 || values[2] != 0 || values[3] != 0) {
        context.run->addAdjustment(position, values[0], values[1], values[2], values[3]);
    }
}

// The value records of the first of `count` pairs from `pairs` whose second glyph is `glyph`, or 0.
// A set that lies wholly inside the table is read directly, without a bounds test per pair.
uint64_t pairRecord(SfntTable& t, FontStatus* status, uint64_t pairs, uint16_t count, uint64_t pairSize,
                    uint32_t glyph) {
    if (failed(status)) return 0;
    // Both searches are linear and stop at the first match, so a repeated second glyph uses its
    // earliest record. The result points past the two-byte glyph id, at the first value record,
    // and so is never 0 for a match.
    if (const uint8_t* bytes = t.loadedBytes(pairs, pairSize * count)) {
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* pair = bytes + pairSize * i;
            if (static_cast<uint32_t>((pair[0] << 8) | pair[1]) == glyph) return pairs + pairSize * i + 2;
        }
        return 0;
    }
    for (uint32_t i = 0; i < count && !failed(status); ++i) {
        const uint64_t pair = pairs + pairSize * i;
        if (t.readU16(status, pair) == glyph) return pair + 2;
    }
    return 0;
}

struct Anchor {
    int32_t x, y;
};

// The anchor table's point; false for an unsupported format.
bool readAnchor(LookupContext& context, uint64_t anchor, Anchor& out) {
    // Only the format and the two coordinates are read; whatever formats 2 and 3 hold beyond them
    // has no effect here.
    uint16_t format = context.table->readU16(context.status, anchor);
    if (format < 1 || format > 3) {
        setFontStatus(context.status, kAnchorFormat);
        return false;
    }
    out = {context.table->readS16(context.status, anchor + 2), context.table->readS16(context.status, anchor + 4)};
    return !failed(context.status);
}

// Moves mark Q so that its anchor meets the anchor of P, counting the advances between them.
void attachMark(ShapingBuffer& run, uint32_t p, uint32_t q, Anchor a, Anchor b) {
    // The offset Q already has cancels out when dx is added back below, so a later attachment
    // replaces an earlier one instead of adding to it.
    int32_t dx = a.x + run.xOffsetOf(p) - b.x - run.xOffsetOf(q);
    int32_t dy = a.y + run.yOffsetOf(p) - b.y - run.yOffsetOf(q);
    // An odd bidi level means right to left. With anchors at x 300 on P and 100 on Q, no offsets,
    // and advances of 600 for P and 0 for Q, left to right subtracts P's advance and gives Q an x
    // offset of -400; right to left adds the advances after P up to Q and gives 200.
    if (run.bidiLevelOf(p) & 1) {
        for (uint32_t i = p + 1; i <= q; ++i) {
            dx += run.xAdvanceOf(i);
            dy += run.yAdvanceOf(i);
        }
    } else {
        for (uint32_t i = p; i < q; ++i) {
            dx -= run.xAdvanceOf(i);
            dy -= run.yAdvanceOf(i);
        }
    }
    run.setPosition(q, run.xOffsetOf(q) + dx, run.yOffsetOf(q) + dy, run.xAdvanceOf(q), run.yAdvanceOf(q));
}

// Joins the exit of P to the entry of Q.
void attachCursive(ShapingBuffer& run, uint32_t p, uint32_t q, Anchor a, Anchor b) {
    int32_t xoP = run.xOffsetOf(p), yoP = run.yOffsetOf(p), xaP = run.xAdvanceOf(p), yaP = run.yAdvanceOf(p);
    int32_t xoQ = run.xOffsetOf(q), yoQ = run.yOffsetOf(q), xaQ = run.xAdvanceOf(q), yaQ = run.yAdvanceOf(q);
    // Horizontally, the glyph on the left is cut to end at its anchor and the one on the right is
    // shifted to begin at its own. Left to right, without offsets, an exit at x 500 makes P's
    // advance 500, and an entry at x 20 turns Q's advance of 600 into 580 with an offset of -20.
    // Right to left the roles swap, so P is the one shifted.
    if (run.bidiLevelOf(p) & 1) {
        run.setPosition(p, -a.x, -a.y, xaP - (xoP + a.x), yaP - a.y - yoP);
        run.setPosition(q, xoQ, yoQ, xoQ + b.x, yoQ + b.y);
    } else {
        run.setPosition(p, xoP, yoP, xoP + a.x, a.y - yoP);
        run.setPosition(q, -b.x, -b.y, xaQ - (xoQ + b.x), yaQ - (yoQ + b.y));
    }
}

// `attached` is the glyph that depends on the other, either P or Q. The second flag covers
// everything after P up to Q, including skipped glyphs in between, but not P itself.
void markAttached(ShapingBuffer& run, uint32_t attached, uint32_t p, uint32_t q) {
    run.setUnattached(attached, false);
    for (uint32_t i = p + 1; i <= q; ++i) run.setInAttachment(i, true);
}

}  // namespace

SubtableResult applySingleAdjustment(LookupContext& context, uint16_t format) {
    SfntTable& t = *context.table;
    const uint64_t subtable = context.subtable;
    uint16_t valueFormat = t.readU16(context.status, subtable + 4);
    // Format 1 has one record for all covered glyphs; format 2 has one per coverage index. With
    // 4-byte records, index 3 is at 8 + 12 = 20 bytes into the subtable.
    uint64_t record = format == 1 ? subtable + 6
                                  : subtable + 8 + uint64_t{valueRecordSize(valueFormat)} * context.coverageIndex;
    uint32_t position = context.position;
    if (failed(context.status) || !filterAllows(context, &position, 1)) return {};
    applyValueRecord(context, valueFormat, record, position);
    return {true, position + 1, 0};
}

SubtableResult applyPairAdjustment(LookupContext& context, uint16_t format) {
    SfntTable& t = *context.table;
    FontStatus* status = context.status;
    const uint64_t subtable = context.subtable;
    int64_t second = nextUnskipped(context, context.position, context.end);
    if (second < 0) return {};
    uint32_t secondGlyph = context.run->glyphAt(static_cast<uint32_t>(second));
    uint16_t format1 = t.readU16(status, subtable + 4);
    uint16_t format2 = t.readU16(status, subtable + 6);
    uint32_t size1 = valueRecordSize(format1);
    uint32_t size2 = valueRecordSize(format2);
    uint64_t record = 0;
    if (format == 1) {
        // Format 1 lists second glyphs by id, in a pair set chosen by the first glyph's coverage
        // index. Each pair is a glyph id followed by both value records, hence the 2 in the
        // stride.
        uint64_t pairSet = subtable + t.readU16(status, subtable + 10 + 2 * uint64_t{context.coverageIndex});
        uint16_t count = t.readU16(status, pairSet);
        const uint64_t pairSize = 2 + uint64_t{size1} + size2;
        record = pairRecord(t, status, pairSet + 2, count, pairSize, secondGlyph);
    } else {
        uint16_t class1 = classInTable(context, context.run->glyphAt(context.position),
                                       static_cast<uint32_t>(subtable + t.readU16(status, subtable + 8)));
        uint16_t class2 =
            classInTable(context, secondGlyph, static_cast<uint32_t>(subtable + t.readU16(status, subtable + 10)));
        uint16_t class1Count = t.readU16(status, subtable + 12);
        uint16_t class2Count = t.readU16(status, subtable + 14);
        // A class outside its count names no record: nothing applies.
        if (class1 >= class1Count || class2 >= class2Count) return {};
        // The records form a matrix with a row for each first class. With 2 bytes per entry and 5
        // second classes, classes 2 and 3 select entry 2 * 5 + 3 = 13, at 16 + 26 = 42 bytes.
        record = subtable + 16 + (uint64_t{size1} + size2) * (uint64_t{class1} * class2Count + class2);
    }
    if (record == 0 || failed(status)) return {};
    uint32_t positions[2] = {context.position, static_cast<uint32_t>(second)};
    if (!filterAllows(context, positions, 2)) return {};
    if (format1 != 0) applyValueRecord(context, format1, record, positions[0]);
    if (format2 != 0) applyValueRecord(context, format2, record + size1, positions[1]);
    // When the second glyph has no value record, the loop goes on at that glyph, so it can be the
    // first of the next pair. Otherwise it is used up and passed over.
    return {true, format2 != 0 ? positions[1] + 1 : positions[1], 0};
}

SubtableResult applyCursiveAttachment(LookupContext& context) {
    SfntTable& t = *context.table;
    FontStatus* status = context.status;
    const uint64_t subtable = context.subtable;
    int64_t next = nextUnskipped(context, context.position, context.end);
    if (next < 0) return {};
    uint32_t q = static_cast<uint32_t>(next);
    // The next glyph is looked up in the same coverage as the current one, since one record array
    // holds both the entry and the exit of each covered glyph.
    uint16_t nextIndex =
        coverageIndex(t, status, context.run->glyphAt(q), static_cast<uint32_t>(subtable + t.readU16(status, subtable + 2)));
    if (nextIndex == kNotCovered) return {};
    // Each record is four bytes, entry offset first: index 2 has its entry at 14 and its exit at
    // 16. An offset of 0 means the glyph has no such anchor, and then nothing is joined.
    uint16_t exit = t.readU16(status, subtable + 8 + 4 * uint64_t{context.coverageIndex});
    uint16_t entry = t.readU16(status, subtable + 6 + 4 * uint64_t{nextIndex});
    Anchor a{}, b{};
    uint32_t positions[2] = {context.position, q};
    if (exit != 0 && entry != 0 && readAnchor(context, subtable + exit, a) && readAnchor(context, subtable + entry, b) &&
        filterAllows(context, positions, 2)) {
        attachCursive(*context.run, context.position, q, a, b);
        // The right-to-left lookup flag, not the bidi level, chooses which of the two counts as
        // the attached one.
        markAttached(*context.run, (context.lookupFlags & kRightToLeftFlag) ? context.position : q, context.position, q);
    }
    // Cursive subtables never count as applied: the lookup's other subtables still get their turn.
    return {};
}

SubtableResult applyMarkAttachment(LookupContext& context, uint16_t lookupType) {
    SfntTable& t = *context.table;
    FontStatus* status = context.status;
    ShapingBuffer& run = *context.run;
    const uint64_t subtable = context.subtable;
    const uint32_t mark = context.position;
    // The glyph the mark attaches to: the previous unskipped glyph (passing over marks unless the
    // mark attaches to a mark).
    int64_t found = -1;
    // The counter is signed so that the loop can end below position 0 when the context starts
    // there. Without a GDEF table glyph classes are not consulted, and the nearest unskipped glyph
    // is taken whatever it is.
    for (int64_t p = int64_t{mark} - 1; p >= int64_t{context.contextStart}; --p) {
        if (isSkipped(context, static_cast<uint32_t>(p))) continue;
        if (lookupType != kMarkToMark && context.gdef && glyphClass(context, run.glyphAt(static_cast<uint32_t>(p))) == kMarkGlyph) {
            continue;
        }
        found = p;
        break;
    }
    if (found < 0) return {};
    const uint32_t base = static_cast<uint32_t>(found);
    uint16_t baseIndex = coverageIndex(t, status, run.glyphAt(base), static_cast<uint32_t>(subtable + t.readU16(status, subtable + 4)));
    if (baseIndex == kNotCovered) return {};
    // Marks stack only when they belong to the same ligature component; otherwise a mark over one
    // part of a ligature could be attached to a mark over another.
    if (lookupType == kMarkToMark && run.componentIndexOf(base) != run.componentIndexOf(mark)) return {};
    uint16_t classCount = t.readU16(status, subtable + 6);
    uint64_t markArray = subtable + t.readU16(status, subtable + 8);
    uint16_t markClass = t.readU16(status, markArray + 2 + 4 * uint64_t{context.coverageIndex});
    uint16_t markAnchor = t.readU16(status, markArray + 4 + 4 * uint64_t{context.coverageIndex});
    uint64_t baseArray = subtable + t.readU16(status, subtable + 10);
    uint64_t anchorTable = baseArray;
    uint64_t componentIndex = 0;
    // A ligature has an anchor table of its own with one row per component, so the mark's
    // component picks the row. For the other types all bases share one table, whose row is the
    // base's coverage index.
    if (lookupType == kMarkToLigature) {
        anchorTable = baseArray + t.readU16(status, baseArray + 2 + 2 * uint64_t{baseIndex});
        componentIndex = run.componentIndexOf(mark);
    } else {
        componentIndex = baseIndex;
    }
    // Each row has one anchor offset per mark class. With 3 classes, row 1 and class 2 select
    // entry 5, at 2 + 10 = 12 bytes into the anchor table.
    uint16_t baseAnchor = t.readU16(status, anchorTable + 2 + 2 * (markClass + uint64_t{classCount} * componentIndex));
    if (failed(status)) return {};
    SubtableResult matched{true, mark + 1, 0};
    Anchor a{}, b{};
    uint32_t positions[2] = {base, mark};
    // A missing or unreadable anchor still reports the subtable as applied, with nothing moved and
    // the filter not asked. A refusal by the filter, in contrast, reports it as not applied.
    if (markAnchor == 0 || baseAnchor == 0) return matched;
    if (!readAnchor(context, anchorTable + baseAnchor, a) || !readAnchor(context, markArray + markAnchor, b)) return matched;
    if (!filterAllows(context, positions, 2)) return {};
    attachMark(run, base, mark, a, b);
    markAttached(run, mark, base, mark);
    return matched;
}

}  // namespace lumio::fonts
