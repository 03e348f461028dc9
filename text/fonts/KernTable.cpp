/*
 * Reads the kern table's subtable headers once into small records, then answers pair lookups from
 * those records and the table's bytes. createKernTable accepts both header layouts and marks a
 * subtable it cannot use with data 0, which kernValue skips. Lookup is a binary search for format
 * 0 and a class-array read for format 2, and the results are added up. The KernTable borrows the
 * SfntTable, which must outlive it.
 */
#include "text/fonts/KernTable.h"

namespace lumio::fonts {

namespace {

constexpr FontStatus kVersion = fontCode(75, FontComponent::KerningTable, FailureKind::InvalidData);
constexpr FontStatus kObjectAllocation = fontCode(91, FontComponent::KerningTable, FailureKind::Allocation);
constexpr FontStatus kSubtableRecordAllocation = fontCode(99, FontComponent::KerningTable, FailureKind::Allocation);
static_assert(kVersion == 4920071 && kObjectAllocation == 5968641 && kSubtableRecordAllocation == 6492929);

constexpr uint32_t kPairRecordSize = 6;
constexpr uint32_t kSmallestSubtable = 6;

// Reads one subtable header at p; returns the subtable's length.
uint32_t readSubtable(FontStatus* status, SfntTable& kern, bool twoWordHeader, uint32_t p, KernSubtable& sub) {
    uint32_t length = 0;
    // Both header layouts keep the coverage word at offset 4, though they place the format in
    // opposite bytes of it.
    uint16_t coverage = kern.readU16(status, uint64_t{p} + 4);
    sub.start = static_cast<int32_t>(p);
    if (twoWordHeader) {
        length = kern.readU32(status, p);
        sub.format = coverage & 0xFF;
        sub.data = static_cast<int32_t>(p + 8);
        // The two top bits mark vertical and cross-stream kerning, and the last word is a
        // variation tuple index. A subtable with one of these set is left out of plain horizontal
        // kerning.
        if ((coverage & 0x8000) || (coverage & 0x4000) || kern.readU16(status, uint64_t{p} + 6) != 0) sub.data = 0;
    } else {
        length = kern.readU16(status, uint64_t{p} + 2);
        sub.format = coverage >> 8;
        // Horizontal, not minimum values, not cross-stream.
        sub.data = (coverage & 7) == 1 ? static_cast<int32_t>(p + 6) : 0;
    }
    sub.lastPair = -1;
    if (sub.data != 0 && sub.format == 0) {
        // The last index is the pair count minus one; an empty list gives -1, so the search loop
        // never starts.
        sub.lastPair = static_cast<int32_t>(kern.readU16(status, static_cast<uint32_t>(sub.data))) - 1;
        // Skips the pair count and three search helper words. For a subtable at 4 with the short
        // header, data goes from 10 to 18, where the first pair lies.
        sub.data += 8;
    } else if (sub.format != 2) {
        sub.data = 0;
    }
    return length;
}

// Relies on the pairs being sorted by their combined glyph key; a pair that is not found gives 0.
int32_t formatZeroValue(FontStatus* status, SfntTable& kern, const KernSubtable& sub, uint32_t key) {
    int32_t low = 0;
    int32_t high = sub.lastPair;
    while (low <= high && !failed(status)) {
        int32_t mid = low + (high - low) / 2;
        // A record is two 16-bit glyph indexes, read together as one 32-bit key, followed by the
        // signed value at offset 4.
        uint64_t pair = uint64_t{static_cast<uint32_t>(sub.data)} + kPairRecordSize * uint64_t{static_cast<uint32_t>(mid)};
        uint32_t found = kern.readU32(status, pair);
        if (found == key) return kern.readS16(status, pair + 4);
        if (found < key) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return 0;
}

// The offset a class table gives glyph, or -1 when the glyph lies outside it.
int64_t classOffset(FontStatus* status, SfntTable& kern, uint64_t classTable, uint32_t glyph) {
    uint16_t first = kern.readU16(status, classTable);
    uint16_t count = kern.readU16(status, classTable + 2);
    if (glyph < first || glyph >= uint32_t{first} + count) return -1;
    // The stored class values are already byte offsets, so they are added without scaling.
    return kern.readU16(status, classTable + 4 + 2 * uint64_t{glyph - first});
}

int32_t formatTwoValue(FontStatus* status, SfntTable& kern, const KernSubtable& sub, uint32_t left, uint32_t right) {
    uint64_t start = static_cast<uint32_t>(sub.start);
    uint64_t data = static_cast<uint32_t>(sub.data);
    int64_t leftOffset = classOffset(status, kern, start + kern.readU16(status, data + 2), left);
    int64_t rightOffset = classOffset(status, kern, start + kern.readU16(status, data + 4), right);
    if (leftOffset < 0 || rightOffset < 0 || failed(status)) return 0;
    // The left offset already includes the distance from the subtable's start to the value array,
    // so the sum is counted from start, not from data.
    return kern.readS16(status, start + static_cast<uint64_t>(leftOffset + rightOffset));
}

}  // namespace

KernTable* createKernTable(FontAllocator& allocator, FontStatus* status, SfntTable& kern) {
    uint32_t first = kern.readU32(status, 0);
    uint32_t count = 0;
    uint32_t position = 0;
    // The long layout opens with a 32-bit version 1.0 and a 32-bit count. The short one has a
    // 16-bit version 0 and a 16-bit count, so its first 32 bits equal the count: 0x00000002 means
    // two subtables.
    bool twoWordHeader = first == 0x00010000;
    if (twoWordHeader) {
        count = kern.readU32(status, 4);
        position = 8;
    } else if (first > 0xFFFF) {
        setFontStatus(status, kVersion);
        return nullptr;
    } else {
        count = first;
        position = 4;
    }
    if (count == 0 || failed(status)) return nullptr;
    // No more subtables than the table's bytes can hold.
    uint64_t fit = kern.length() / kSmallestSubtable;
    // The count comes from the font, so this bounds the allocation below: a 60-byte table gets at
    // most 10 records.
    if (count > fit) count = static_cast<uint32_t>(fit);
    if (count == 0) return nullptr;
    auto* table = allocateZeroed<KernTable>(allocator);
    if (!table) {
        setFontStatus(status, kObjectAllocation);
        return nullptr;
    }
    table->allocator = &allocator;
    table->table = &kern;
    table->subtables = allocateZeroed<KernSubtable>(allocator, count);
    if (!table->subtables) {
        setFontStatus(status, kSubtableRecordAllocation);
        // The record was zeroed, so releaseKernTable sees a null subtables pointer and frees just
        // the table object.
        releaseKernTable(table);
        return nullptr;
    }
    table->subtableCount = count;
    bool usable = false;
    for (uint32_t i = 0; i < count && !failed(status); ++i) {
        uint32_t length = readSubtable(status, kern, twoWordHeader, position, table->subtables[i]);
        usable = usable || table->subtables[i].data != 0;
        position += length;
    }
    if (!usable || failed(status)) {
        releaseKernTable(table);
        return nullptr;
    }
    return table;
}

int32_t kernValue(FontStatus* status, const KernTable& kernTable, uint32_t left, uint32_t right) {
    // Reads go through a cell of their own so that an earlier failure does not stop the search.
    FontStatus own = 0;
    int32_t sum = 0;
    // The key matches the big-endian order of a stored pair: left 36 and right 55 give 0x00240037.
    uint32_t key = (left << 16) | (right & 0xFFFF);
    for (uint32_t i = 0; i < kernTable.subtableCount; ++i) {
        const KernSubtable& sub = kernTable.subtables[i];
        if (sub.data == 0) continue;
        if (sub.format == 0) {
            sum += formatZeroValue(&own, *kernTable.table, sub, key);
        } else if (sub.format == 2) {
            sum += formatTwoValue(&own, *kernTable.table, sub, left, right);
        }
    }
    // Passes on the first read failure, while the sum keeps what earlier subtables gave.
    setFontStatus(status, own);
    return sum;
}

void releaseKernTable(KernTable* kernTable) {
    if (!kernTable) return;
    if (kernTable->subtables) kernTable->allocator->release(kernTable->subtables);
    kernTable->allocator->release(kernTable);
}

}  // namespace lumio::fonts
