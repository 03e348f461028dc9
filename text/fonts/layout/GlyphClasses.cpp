/*
 * Looks up glyphs in coverage tables and class definitions by binary search. The searches are
 * templates over a reader: when all the records are loaded they read the bytes directly, otherwise
 * they go through the table's checked reads. coverageIndex and classOf choose the search by table
 * format and report an unknown format through the status. gdefGlyphClass puts a cached first range
 * in front of classOf to spare table reads for the glyphs it covers.
 */
#include "text/fonts/layout/GlyphClasses.h"

#include "text/fonts/layout/LayoutCodes.h"

namespace lumio::fonts {

using namespace layout_codes;

namespace {

// Reads of 16-bit values for the searches below. Records that lie wholly inside the table are read
// directly, without a bounds test per read; the others through the table's checked reads. Both
// searches stop at a failure already recorded, so the two answer alike.
class CheckedReads {
public:
    CheckedReads(SfntTable& table, FontStatus* status) : table_(table), status_(status) {}
    [[nodiscard]] uint16_t operator()(uint64_t offset) const { return table_.readU16(status_, offset); }
    [[nodiscard]] bool failed() const { return fonts::failed(status_); }

private:
    SfntTable& table_;
    FontStatus* status_;
};

// Takes the same table offsets as CheckedReads, but only those inside the loaded records may be
// asked for. Its reads cannot fail, so the status is sampled once, at construction.
class DirectReads {
public:
    // `bytes` holds the table's bytes from `origin` on.
    DirectReads(const uint8_t* bytes, uint64_t origin, const FontStatus* status)
        : bytes_(bytes - origin), failed_(fonts::failed(status)) {}
    [[nodiscard]] uint16_t operator()(uint64_t offset) const {
        // Values are stored high byte first: 0x01, 0x02 reads as 258.
        return static_cast<uint16_t>((bytes_[offset] << 8) | bytes_[offset + 1]);
    }
    [[nodiscard]] bool failed() const { return failed_; }

private:
    const uint8_t* bytes_;
    bool failed_;
};

// Binary search over 6-byte range records (start, end, value) from `records`: the value of the
// range holding glyph, with the range start, or false.
template <typename Reads>
bool searchRanges(const Reads& read, uint32_t glyph, uint64_t records, uint32_t count, uint16_t& start,
                  uint16_t& value) {
    int64_t low = 0;
    // Signed, so that a count of 0 gives -1 and the loop does not run; the same happens when glyph
    // lies below the first range.
    int64_t high = int64_t{count} - 1;
    while (low <= high && !read.failed()) {
        int64_t mid = low + (high - low) / 2;
        uint64_t record = records + 6 * static_cast<uint64_t>(mid);
        uint16_t first = read(record);
        uint16_t last = read(record + 2);
        // Relies on ranges sorted by glyph and not overlapping. With 10-20, 30-40 and 50-60, glyph
        // 35 hits the middle record at once, while glyph 45 moves low to the third and then ends
        // with no match.
        if (glyph < first) {
            high = mid - 1;
        } else if (glyph > last) {
            low = mid + 1;
        } else {
            start = first;
            value = read(record + 4);
            return !read.failed();
        }
    }
    return false;
}

bool findRange(SfntTable& table, FontStatus* status, uint32_t glyph, uint64_t records, uint32_t count,
               uint16_t& start, uint16_t& value) {
    // One test for the whole record array replaces a bounds check on every read; a null result
    // selects the checked path.
    if (const uint8_t* bytes = table.loadedBytes(records, 6 * uint64_t{count})) {
        return searchRanges(DirectReads(bytes, records, status), glyph, records, count, start, value);
    }
    return searchRanges(CheckedReads(table, status), glyph, records, count, start, value);
}

// Binary search over the glyph array of a format-1 coverage from `glyphs`: the glyph's index, or
// kNotCovered.
template <typename Reads>
uint16_t searchGlyphs(const Reads& read, uint32_t glyph, uint64_t glyphs, uint32_t count) {
    int64_t low = 0;
    int64_t high = int64_t{count} - 1;
    while (low <= high && !read.failed()) {
        int64_t mid = low + (high - low) / 2;
        uint16_t found = read(glyphs + 2 * static_cast<uint64_t>(mid));
        // The value may come from a failed read that happens to equal glyph, hence the test before
        // it is accepted.
        if (found == glyph) return read.failed() ? kNotCovered : static_cast<uint16_t>(mid);
        if (found < glyph) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return kNotCovered;
}

}  // namespace

FirstClassRange* createFirstClassRange(FontAllocator& allocator, FontStatus* status, SfntTable& gdef) {
    uint16_t classDef = gdef.readU16(status, 4);
    // A null result is not necessarily an error: a missing class definition, another format or an
    // empty range list leaves the status untouched, and lookups then use the table alone.
    if (classDef == 0 || failed(status)) return nullptr;
    if (gdef.readU16(status, classDef) != 2 || gdef.readU16(status, uint64_t{classDef} + 2) == 0) return nullptr;
    uint16_t start = gdef.readU16(status, uint64_t{classDef} + 4);
    uint16_t end = gdef.readU16(status, uint64_t{classDef} + 6);
    uint16_t glyphClass = gdef.readU16(status, uint64_t{classDef} + 8);
    if (failed(status)) return nullptr;
    // Allocated after all reads have succeeded, so no earlier exit has anything to release. The
    // range remembers its allocator, which must outlive it for releaseFirstClassRange to work.
    auto* range = allocateZeroed<FirstClassRange>(allocator);
    if (!range) {
        setFontStatus(status, kFirstClassRangeAllocation);
        return nullptr;
    }
    *range = {&allocator, start, end, glyphClass};
    return range;
}

void releaseFirstClassRange(FirstClassRange* range) {
    if (range) range->allocator->release(range);
}

uint16_t coverageIndex(SfntTable& table, FontStatus* status, uint32_t glyph, uint32_t coverageOffset) {
    uint64_t coverage = coverageOffset;
    uint16_t format = table.readU16(status, coverage);
    uint16_t count = table.readU16(status, coverage + 2);
    if (failed(status)) return kNotCovered;
    if (format == 1) {
        if (const uint8_t* bytes = table.loadedBytes(coverage + 4, 2 * uint64_t{count})) {
            return searchGlyphs(DirectReads(bytes, coverage + 4, status), glyph, coverage + 4, count);
        }
        return searchGlyphs(CheckedReads(table, status), glyph, coverage + 4, count);
    }
    if (format == 2) {
        uint16_t start = 0;
        uint16_t startIndex = 0;
        if (!findRange(table, status, glyph, coverage + 4, count, start, startIndex)) return kNotCovered;
        // The record's value is the index of its first glyph: a range starting at glyph 30 with
        // index 5 puts glyph 33 at index 8.
        return static_cast<uint16_t>(startIndex + glyph - start);
    }
    setFontStatus(status, kCoverageFormat);
    return kNotCovered;
}

uint16_t classOf(SfntTable& table, FontStatus* status, uint32_t glyph, uint32_t classDefOffset) {
    uint64_t classDef = classDefOffset;
    uint16_t format = table.readU16(status, classDef);
    if (failed(status)) return 0;
    if (format == 1) {
        uint16_t start = table.readU16(status, classDef + 2);
        uint16_t count = table.readU16(status, classDef + 4);
        // Glyphs outside the array have class 0, which is no failure. The sum is formed in 32
        // bits, so a start near 65535 does not wrap.
        if (glyph < start || glyph >= uint32_t{start} + count || failed(status)) return 0;
        // One class per glyph from start on: with start 30, glyph 32 is read at classDef + 10.
        uint16_t value = table.readU16(status, classDef + 6 + 2 * uint64_t{glyph - start});
        return failed(status) ? 0 : value;
    }
    if (format == 2) {
        uint16_t count = table.readU16(status, classDef + 2);
        uint16_t start = 0;
        uint16_t value = 0;
        return findRange(table, status, glyph, classDef + 4, count, start, value) ? value : 0;
    }
    setFontStatus(status, kClassFormat);
    return 0;
}

uint16_t gdefGlyphClass(SfntTable& gdef, const FirstClassRange* range, FontStatus* status, uint32_t glyph) {
    // The range must come from this same gdef, or be null to skip the shortcut. Glyphs outside it
    // take the full search.
    if (range && range->start <= glyph && glyph <= range->end) return range->glyphClass;
    uint16_t classDef = gdef.readU16(status, 4);
    return classDef == 0 ? 0 : classOf(gdef, status, glyph, classDef);
}

}  // namespace lumio::fonts
