/*
 * Maps character codes to glyph indices through a font's cmap table. A directory is built from the
 * encoding records, a record is chosen by platform and encoding, and createSubtable turns it into
 * an object holding the subtable's bytes, a reader over them, the lookup function for its format
 * and counts read once from its header. Lookups use offsets from the subtable's start and give 0
 * where a code has no glyph. Variation sequences (format 14) take a separate path through
 * createVariationSubtable and lookupVariation. A subtable goes on using the directory's cmap table
 * and allocator, so both must outlive it.
 */
#include "text/fonts/CharacterMap.h"

namespace lumio::fonts {

namespace {

constexpr auto kMaps = FontComponent::CharacterMaps;
// Also set when createSubtable gets a record index out of range.
constexpr FontStatus kNullArgument = fontCode(1, kMaps, FailureKind::InvalidArgument);
constexpr FontStatus kDirectoryAllocation = fontCode(2, kMaps, FailureKind::Allocation);
constexpr FontStatus kBadDirectory = fontCode(3, kMaps, FailureKind::InvalidData);
constexpr FontStatus kEncodingRecordAllocation = fontCode(4, kMaps, FailureKind::Allocation);
constexpr FontStatus kUnsupportedFormat = fontCode(5, kMaps, FailureKind::UnsupportedFormat);
constexpr FontStatus kSubtableAllocation = fontCode(6, kMaps, FailureKind::Allocation);
constexpr FontStatus kSubtableBeyondTable = fontCode(7, kMaps, FailureKind::TableUnavailable);

// Platform u16, encoding u16 and subtable offset u32.
constexpr uint32_t kEncodingRecordSize = 8;

// Binary search over sorted ranges: the first index in [low, high] whose range end (as readEnd
// gives it) is not below code, or -1.
template <typename ReadEnd>
int64_t firstEndingAtOrAfter(int64_t low, int64_t high, uint32_t code, ReadEnd readEnd) {
    // The range ends must ascend, and an empty window gives -1. With ends 90, 122, 255 and code
    // 100, the middle end 122 qualifies, then 90 does not, so the answer is index 1. The range
    // found may still start above the code, which callers have to test.
    int64_t found = -1;
    while (low <= high) {
        int64_t mid = low + (high - low) / 2;
        if (readEnd(mid) >= code) {
            found = mid;
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    return found;
}

// The search window of a code in a map whose values[1] and values[2] hold the index of the last
// range starting below 128 and the last starting at or below 255.
struct Window {
    int64_t low, high;
};
// Narrows the search for low codes. With ranges starting at 32, 160 and 8192, values[1] is 0 and
// values[2] is 1: code 65 searches index 0 alone, 200 searches 0 to 1, and 9000 searches 1 to 2.
// Windows share their border range because a range starting below 128 may reach past it.
Window windowFor(const CmapSubtable& subtable, uint32_t code, uint32_t rangeCount) {
    if (code < 128) return {0, subtable.values[1]};
    if (code <= 255) return {subtable.values[1], subtable.values[2]};
    return {subtable.values[2], int64_t{rangeCount} - 1};
}

// Reads of a map's search arrays: directly from the table's bytes when the arrays lie wholly
// inside it (no bounds test per read), else through the table's checked reads. The answers are
// the same either way.
class SearchReads {
public:
    // The arrays are the `size` bytes from `first`.
    SearchReads(SfntTable& table, FontStatus* status, uint64_t first, uint64_t size) : table_(table), status_(status) {
        const uint8_t* arrays = table.loadedBytes(first, size);
        // Moved back by `first`, so that both kinds of read take the same offsets from the table's
        // start. Null sends the reads through the table.
        bytes_ = arrays ? arrays - first : nullptr;
    }
    [[nodiscard]] uint16_t u16(uint64_t offset) const {
        if (!bytes_) return table_.readU16(status_, offset);
        const uint8_t* p = bytes_ + offset;
        // Font data is big-endian whatever the host.
        return static_cast<uint16_t>((p[0] << 8) | p[1]);
    }
    [[nodiscard]] uint32_t u32(uint64_t offset) const {
        if (!bytes_) return table_.readU32(status_, offset);
        const uint8_t* p = bytes_ + offset;
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    }

private:
    // Borrowed: the object lives for one lookup and must not outlive the table.
    SfntTable& table_;
    FontStatus* status_;
    const uint8_t* bytes_ = nullptr;  // the table's first byte, when the arrays are inside it
};

uint16_t lookupFormat0(const CmapSubtable& subtable, FontStatus* status, uint32_t code) {
    // One glyph byte per code follows the 6-byte header.
    return code > 255 ? 0 : subtable.reader->readU8(status, 6 + uint64_t{code});
}

// Mixed one-byte and two-byte codes: 256 keys from offset 6 lead to subheaders from offset 518. A
// key is a byte offset (eight times the subheader's index), so it is added unscaled.
uint16_t lookupFormat2(const CmapSubtable& subtable, FontStatus* status, uint32_t code) {
    SfntTable& t = *subtable.reader;
    uint32_t lo = code & 0xFF;
    uint16_t key = t.readU16(status, 6 + 2 * uint64_t{lo});
    // A one-byte code whose key is 0 selects by itself; otherwise the high byte does. Code 0x8140
    // selects with 0x81 and then looks up 0x40 in that subheader's range.
    uint32_t selecting = (key != 0 || code > 0xFF) ? (code >> 8) & 0xFF : code;
    uint64_t s = t.readU16(status, 6 + 2 * uint64_t{selecting});
    uint16_t firstCode = t.readU16(status, 518 + s);
    uint16_t entryCount = t.readU16(status, 520 + s);
    int16_t idDelta = t.readS16(status, 522 + s);
    uint16_t idRangeOffset = t.readU16(status, 524 + s);
    if (lo < firstCode || lo >= uint32_t{firstCode} + entryCount || failed(status)) return 0;
    // idRangeOffset counts from its own position, 524 + s.
    uint16_t glyph = t.readU16(status, s + 524 + idRangeOffset + 2 * uint64_t{lo - firstCode});
    if (glyph == 0 || failed(status)) return 0;
    // The delta is added modulo 65536, and only to a nonzero glyph, so 0 keeps meaning "missing".
    return static_cast<uint16_t>(glyph + idDelta);
}

uint16_t lookupFormat4(const CmapSubtable& subtable, FontStatus* status, uint32_t code) {
    if (code > 0xFFFF) return 0;
    SfntTable& t = *subtable.reader;
    const uint32_t segments = subtable.values[0];
    const uint64_t ends = 14;
    // Two padding bytes separate the end codes from the start codes. With 3 segments the four
    // arrays begin at 14, 22, 28 and 34.
    const uint64_t starts = ends + 2 * uint64_t{segments} + 2;
    const uint64_t deltas = starts + 2 * uint64_t{segments};
    const uint64_t rangeOffsets = deltas + 2 * uint64_t{segments};
    Window window = windowFor(subtable, code, segments);
    // Covers the four parallel arrays but not the glyph array after them, which is why the glyph
    // itself is read through the table.
    const SearchReads read(t, status, ends, rangeOffsets + 2 * uint64_t{segments} - ends);
    int64_t i = firstEndingAtOrAfter(window.low, window.high, code,
                                     [&](int64_t k) { return uint32_t{read.u16(ends + 2 * k)}; });
    if (i < 0 || failed(status)) return 0;
    uint16_t start = read.u16(starts + 2 * i);
    // The code lies in the gap before the segment found.
    if (code < start) return 0;
    uint16_t delta = read.u16(deltas + 2 * i);
    uint64_t rangeOffsetAt = rangeOffsets + 2 * i;
    uint16_t rangeOffset = read.u16(rangeOffsetAt);
    if (failed(status)) return 0;
    // Wraps modulo 65536, which lets a delta act as negative: code 65 with delta 65507 gives
    // 65572, which is glyph 36.
    if (rangeOffset == 0) return static_cast<uint16_t>(code + delta);
    // The range offset is in bytes from its own entry, so the entry's address is part of the sum.
    uint16_t glyph = t.readU16(status, rangeOffsetAt + rangeOffset + 2 * uint64_t{code - start});
    if (glyph == 0 || failed(status)) return 0;
    return static_cast<uint16_t>(glyph + delta);
}

uint16_t lookupFormat6(const CmapSubtable& subtable, FontStatus* status, uint32_t code) {
    uint32_t first = subtable.values[0];
    // The first test keeps the subtraction from wrapping below zero, and comparing the difference
    // avoids adding first and count.
    if (code < first || code - first >= subtable.values[1]) return 0;
    return subtable.reader->readU16(status, 10 + 2 * uint64_t{code - first});
}

// Groups of 12 bytes (start, end, start glyph) from `groups`.
uint16_t lookupGroups(const CmapSubtable& subtable, FontStatus* status, uint32_t code, uint64_t groups,
                      Window window) {
    // Groups past the window are never read, so the span stops at its last one. A map without
    // groups can have high -1, which gives size 0 and a search that finds nothing.
    const SearchReads read(*subtable.reader, status, groups, window.high >= 0 ? 12 * uint64_t(window.high + 1) : 0);
    int64_t i = firstEndingAtOrAfter(window.low, window.high, code,
                                     [&](int64_t k) { return read.u32(groups + 12 * k + 4); });
    if (i < 0 || failed(status)) return 0;
    uint32_t start = read.u32(groups + 12 * i);
    uint32_t startGlyph = read.u32(groups + 12 * i + 8);
    if (code < start || failed(status)) return 0;
    // Glyphs run in step with the codes: a group starting at 0x4E00 with glyph 1000 maps 0x4E05 to
    // 1005. The result is cut to 16 bits.
    return static_cast<uint16_t>(startGlyph + (code - start));
}

uint16_t lookupFormat8(const CmapSubtable& subtable, FontStatus* status, uint32_t code) {
    // The groups follow a 12-byte header, 8192 bytes of flags and the group count at 8204. No
    // windows are computed for this format, so the search covers all groups.
    return lookupGroups(subtable, status, code, 8208, {0, int64_t{subtable.values[0]} - 1});
}

uint16_t lookupFormat10(const CmapSubtable& subtable, FontStatus* status, uint32_t code) {
    uint32_t first = subtable.values[0];
    // The same trimmed array as format 6, with 32-bit first code and count.
    if (code < first || code - first >= subtable.values[1]) return 0;
    return subtable.reader->readU16(status, 20 + 2 * uint64_t{code - first});
}

uint16_t lookupFormat12(const CmapSubtable& subtable, FontStatus* status, uint32_t code) {
    return lookupGroups(subtable, status, code, 16, windowFor(subtable, code, subtable.values[0]));
}

// Gives variation subtables a callable lookup, since they map no code by itself.
uint16_t lookupNothing(const CmapSubtable&, FontStatus*, uint32_t) { return 0; }

// The last range starting below 128 and the last starting at or below 255 (0 when none).
template <typename ReadStart>
void fillWindows(CmapSubtable& subtable, FontStatus* status, uint32_t count, ReadStart readStart) {
    // Relies on ranges sorted by start: the scan ends at the first start above 255, so long maps
    // cost little. A failed read also ends it, and createSubtable then discards the subtable.
    uint32_t lastBelow128 = 0;
    uint32_t last128to255 = 0;
    bool startsIn128to255 = false;
    for (uint32_t i = 0; i < count && !failed(status); ++i) {
        uint32_t start = readStart(i);
        if (start < 128) lastBelow128 = i;
        if (start <= 255) {
            last128to255 = i;
            startsIn128to255 = startsIn128to255 || start >= 128;
        }
        if (start > 255) break;
    }
    subtable.values[1] = lastBelow128;
    // Without a start in 128 to 255, the middle window shrinks to the one range that may reach up
    // from below 128.
    subtable.values[2] = startsIn128to255 ? last128to255 : lastBelow128;
}

struct FormatInfo {
    uint16_t format;
    bool longLength;  // u32 length at offset 4, else u16 at offset 2
    uint16_t (*lookup)(const CmapSubtable&, FontStatus*, uint32_t);
};

// Format 14 is absent, so createSubtable reports it as unsupported.
constexpr FormatInfo kFormats[] = {
    {0, false, lookupFormat0}, {2, false, lookupFormat2},  {4, false, lookupFormat4},  {6, false, lookupFormat6},
    {8, true, lookupFormat8},  {10, true, lookupFormat10}, {12, true, lookupFormat12},
};

// Sets the format's counts from the subtable header.
void readFormatValues(CmapSubtable& subtable, FontStatus* status, uint16_t format) {
    SfntTable& t = *subtable.reader;
    switch (format) {
        case 4: {
            // The header stores twice the segment count.
            uint32_t segments = t.readU16(status, 6) / 2;
            subtable.values[0] = segments;
            // Must agree with the start of the start codes in lookupFormat4.
            uint64_t starts = 14 + 2 * uint64_t{segments} + 2;
            fillWindows(subtable, status, segments, [&](uint32_t i) { return uint32_t{t.readU16(status, starts + 2 * i)}; });
            break;
        }
        case 6:
            subtable.values[0] = t.readU16(status, 6);
            subtable.values[1] = t.readU16(status, 8);
            break;
        case 8:
            subtable.values[0] = t.readU32(status, 8204);
            break;
        case 10:
            subtable.values[0] = t.readU32(status, 12);
            subtable.values[1] = t.readU32(status, 16);
            break;
        case 12: {
            uint32_t groups = t.readU32(status, 12);
            subtable.values[0] = groups;
            fillWindows(subtable, status, groups, [&](uint32_t i) { return t.readU32(status, 16 + 12 * uint64_t{i}); });
            break;
        }
        // Formats 0 and 2 need no counts; their values stay zero from the allocation.
        default:
            break;
    }
}

CmapSubtable* makeSubtable(CmapDirectory& directory, FontStatus* status, uint32_t offset, uint64_t length,
                           uint16_t (*lookup)(const CmapSubtable&, FontStatus*, uint32_t)) {
    // Returns null without setting the status, so callers must test the pointer too.
    if (length == 0) return nullptr;
    FontAllocator& allocator = *directory.allocator;
    auto* subtable = allocateZeroed<CmapSubtable>(allocator);
    if (!subtable) {
        setFontStatus(status, kSubtableAllocation);
        return nullptr;
    }
    // The allocator, table and span are set before the first step that can fail, because
    // destroySubtable uses them.
    subtable->lookup = lookup;
    subtable->allocator = &allocator;
    subtable->cmap = directory.cmap;
    subtable->offset = offset;
    subtable->span = TableSpan{nullptr, length, offset, nullptr};
    directory.cmap->acquireSpan(status, subtable->span);
    // A span can come back shorter than asked for; a subtable cut off by the table's end is
    // refused.
    if (failed(status) || subtable->span.length < length) {
        setFontStatus(status, kSubtableBeyondTable);
        destroySubtable(subtable);
        return nullptr;
    }
    subtable->length = static_cast<uint32_t>(length);
    // The reader's offset 0 is the subtable's first byte, which is what the lookups count from.
    subtable->reader = SfntTable::createMemoryTable(allocator, status, subtable->span.data, length);
    if (!subtable->reader) {
        destroySubtable(subtable);
        return nullptr;
    }
    return subtable;
}

bool validIndex(const CmapDirectory& directory, int32_t index) {
    // Refuses the -1 that findSubtable returns when nothing matches.
    return index >= 0 && static_cast<uint32_t>(index) < directory.recordCount;
}

}  // namespace

CmapDirectory* createCmapDirectory(FontAllocator& allocator, FontStatus* status, SfntTable* cmap) {
    if (!cmap) {
        setFontStatus(status, kNullArgument);
        return nullptr;
    }
    uint16_t version = cmap->readU16(status, 0);
    uint32_t count = cmap->readU16(status, 2);
    if (failed(status)) return nullptr;
    // Never more records than the table's bytes can hold.
    if (version != 0 || count == 0 || uint64_t{count} * kEncodingRecordSize + 4 > cmap->length()) {
        setFontStatus(status, kBadDirectory);
        return nullptr;
    }
    auto* directory = allocateZeroed<CmapDirectory>(allocator);
    if (!directory) {
        setFontStatus(status, kDirectoryAllocation);
        return nullptr;
    }
    // Set first, since destroyCmapDirectory releases through it when a later step fails. The cmap
    // table is borrowed and is not released there.
    directory->allocator = &allocator;
    directory->cmap = cmap;
    directory->records = allocateZeroed<CmapRecord>(allocator, count);
    if (!directory->records) {
        setFontStatus(status, kEncodingRecordAllocation);
        destroyCmapDirectory(directory);
        return nullptr;
    }
    directory->recordCount = count;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t record = 4 + kEncodingRecordSize * uint64_t{i};
        CmapRecord& r = directory->records[i];
        r.platform = cmap->readU16(status, record);
        r.encoding = cmap->readU16(status, record + 2);
        r.offset = cmap->readU32(status, record + 4);
        // The format is the first field of the subtable. The status is tested once after the loop,
        // so one failed read rejects the whole directory.
        r.format = cmap->readU16(status, r.offset);
    }
    if (failed(status)) {
        destroyCmapDirectory(directory);
        return nullptr;
    }
    return directory;
}

void destroyCmapDirectory(CmapDirectory* directory) {
    if (!directory) return;
    // The records are null when their allocation failed.
    if (directory->records) directory->allocator->release(directory->records);
    directory->allocator->release(directory);
}

int32_t findSubtable(const CmapDirectory& directory, FontStatus*, uint16_t platform, uint16_t encoding) {
    // Searches from the end, so of duplicate records the last one wins.
    for (int64_t i = int64_t{directory.recordCount} - 1; i >= 0; --i) {
        const CmapRecord& r = directory.records[i];
        if (r.platform == platform && r.encoding == encoding) return static_cast<int32_t>(i);
    }
    return -1;
}

CmapSubtable* createSubtable(CmapDirectory& directory, FontStatus* status, int32_t index) {
    if (!validIndex(directory, index)) {
        setFontStatus(status, kNullArgument);
        return nullptr;
    }
    const CmapRecord& record = directory.records[index];
    for (const FormatInfo& info : kFormats) {
        if (info.format != record.format) continue;
        // The 32-bit formats have a reserved field after the format number, which moves the length
        // to offset 4.
        uint64_t length = info.longLength ? directory.cmap->readU32(status, uint64_t{record.offset} + 4)
                                          : directory.cmap->readU16(status, uint64_t{record.offset} + 2);
        if (failed(status)) return nullptr;
        CmapSubtable* subtable = makeSubtable(directory, status, record.offset, length, info.lookup);
        if (!subtable) return nullptr;
        readFormatValues(*subtable, status, info.format);
        // A failed header read would leave wrong counts or windows, so the subtable is given up.
        if (failed(status)) {
            destroySubtable(subtable);
            return nullptr;
        }
        return subtable;
    }
    setFontStatus(status, kUnsupportedFormat);
    return nullptr;
}

CmapSubtable* createVariationSubtable(CmapDirectory& directory, FontStatus* status, int32_t index) {
    // A bad index or another format gives null with the status untouched; callers see an absent
    // map, not an error.
    if (!validIndex(directory, index) || directory.records[index].format != 14) return nullptr;
    const CmapRecord& record = directory.records[index];
    // Format 14 has no reserved field, so its 32-bit length is at offset 2.
    uint64_t length = directory.cmap->readU32(status, uint64_t{record.offset} + 2);
    if (failed(status)) return nullptr;
    return makeSubtable(directory, status, record.offset, length, lookupNothing);
}

void destroySubtable(CmapSubtable* subtable) {
    if (!subtable) return;
    // The reader goes before the span whose bytes it was created over.
    releaseTable(subtable->reader);
    subtable->cmap->releaseSpan(subtable->span);
    subtable->allocator->release(subtable);
}

// Finds the selector's record by a linear scan, then tries its default ranges before its explicit
// mappings. Both list offsets count from the subtable's start, and 0 means the list is absent.
VariationResult lookupVariation(const CmapSubtable& variations, FontStatus* status, uint32_t base, uint32_t selector) {
    SfntTable& t = *variations.reader;
    constexpr uint64_t kSelectorRecordSize = 11;
    uint32_t count = t.readU32(status, 6);
    for (uint32_t i = 0; i < count && !failed(status); ++i) {
        // Records follow the 10-byte header: selector u24, then two u32 offsets.
        uint64_t record = 10 + kSelectorRecordSize * i;
        if (t.readU24(status, record) != selector) continue;
        uint32_t defaults = t.readU32(status, record + 3);
        uint32_t nonDefaults = t.readU32(status, record + 7);
        if (defaults != 0) {
            // Ranges of (start u24, additional count u8).
            uint32_t ranges = t.readU32(status, defaults);
            int64_t k = firstEndingAtOrAfter(0, int64_t{ranges} - 1, base, [&](int64_t j) {
                uint64_t range = uint64_t{defaults} + 4 + 4 * j;
                // The range's last code: start 0x4E00 with an additional count of 3 covers 0x4E00
                // to 0x4E03.
                return t.readU24(status, range) + t.readU8(status, range + 3);
            });
            if (k >= 0 && !failed(status) && t.readU24(status, uint64_t{defaults} + 4 + 4 * k) <= base) {
                // The base's ordinary glyph applies, so no glyph index is given.
                return {VariationAnswer::DefaultGlyph, 0};
            }
        }
        if (nonDefaults != 0) {
            // Mappings of (code point u24, glyph u16).
            uint32_t mappings = t.readU32(status, nonDefaults);
            // A mapping acts as a range of one code; the search lands on the first code not below
            // base, hence the equality test after it.
            int64_t k = firstEndingAtOrAfter(0, int64_t{mappings} - 1, base, [&](int64_t j) {
                return t.readU24(status, uint64_t{nonDefaults} + 4 + 5 * j);
            });
            // Meaningless when k is -1, but then the k >= 0 test stops it from being read.
            uint64_t mapping = uint64_t{nonDefaults} + 4 + 5 * k;
            if (k >= 0 && !failed(status) && t.readU24(status, mapping) == base) {
                uint16_t glyph = t.readU16(status, mapping + 3);
                if (!failed(status)) return {VariationAnswer::Glyph, glyph};
            }
        }
        // The matching selector has been dealt with, so later records are not looked at.
        break;
    }
    // An unknown selector, an unlisted base and a failed read all end in this default result; the
    // status tells the failure apart.
    return {};
}

}  // namespace lumio::fonts
