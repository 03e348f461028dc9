/*
 * Fills the bit set that tells whether a glyph can start a match of a lookup. Work passes from the
 * lookup's subtables to their coverage tables, then to glyph ranges and at last to bits in 64-bit
 * words. Bits are only ever added: a surplus bit costs a needless search, while a missing one
 * would lose a match, so every doubtful case ends with all bits set.
 */
#include "text/fonts/layout/LookupGlyphDigest.h"

namespace lumio::fonts {

void LookupGlyphDigest::addAll() {
    for (uint64_t& word : bits_) word = ~uint64_t{0};
}

bool LookupGlyphDigest::full() const {
    uint64_t all = ~uint64_t{0};
    for (uint64_t word : bits_) all &= word;
    return all == ~uint64_t{0};
}

void LookupGlyphDigest::setBits(uint32_t from, uint32_t to) {
    const uint32_t firstWord = from >> 6;
    const uint32_t lastWord = to >> 6;
    // Bits 60 to 70 give a head of bits 60-63 in word 0 and a tail of bits 0-6 in word 1. Both
    // shift counts stay within 0-63, as a shift by 64 would be undefined.
    const uint64_t head = ~uint64_t{0} << (from & 63);
    const uint64_t tail = ~uint64_t{0} >> (63 - (to & 63));
    if (firstWord == lastWord) {
        bits_[firstWord] |= head & tail;
        return;
    }
    bits_[firstWord] |= head;
    for (uint32_t word = firstWord + 1; word < lastWord; ++word) bits_[word] = ~uint64_t{0};
    bits_[lastWord] |= tail;
}

void LookupGlyphDigest::addRange(uint32_t first, uint32_t last) {
    // A span of 512 or more values reaches every bit. Below that it wraps at most once: 500 to 520
    // sets bits 500-511 and 0-8.
    if (last - first + 1 >= kBits) {
        addAll();
        return;
    }
    const uint32_t from = first & (kBits - 1);
    const uint32_t to = last & (kBits - 1);
    if (from <= to) {
        setBits(from, to);
    } else {  // the range wraps past the last bit
        setBits(from, kBits - 1);
        setBits(0, to);
    }
}

void LookupGlyphDigest::addCoverage(SfntTable& table, uint32_t coverageOffset, uint64_t& budget) {
    if (full()) return;
    FontStatus own = 0;
    const uint64_t coverage = coverageOffset;
    const uint16_t format = table.readU16(&own, coverage);
    const uint16_t count = table.readU16(&own, coverage + 2);
    // The whole count must fit the budget before any record is read, so the decrement in the loop
    // cannot pass below zero.
    if (own != 0 || (format != 1 && format != 2) || count > budget) {
        addAll();
        return;
    }
    // Whether every bit is set is asked once per kFullTestEvery records.
    constexpr uint32_t kFullTestEvery = 32;
    const uint64_t recordSize = format == 1 ? 2 : 6;
    for (uint32_t i = 0; i < count && own == 0; ++i) {
        if (i % kFullTestEvery == kFullTestEvery - 1 && full()) break;
        --budget;
        const uint64_t record = coverage + 4 + recordSize * i;
        const uint16_t first = table.readU16(&own, record);
        if (format == 1) {
            const uint32_t bit = (uint32_t{first} >> shift_) & (kBits - 1);
            bits_[bit >> 6] |= uint64_t{1} << (bit & 63);
            continue;
        }
        const uint16_t last = table.readU16(&own, record + 2);
        // Shifting both ends keeps every group the range touches: glyphs 40 to 100 with a shift of
        // 5 set bits 1 to 3.
        if (first <= last) addRange(uint32_t{first} >> shift_, uint32_t{last} >> shift_);
    }
    // A failure midway leaves the remaining glyphs unknown, so the bits gathered so far cannot be
    // used to refuse any.
    if (own != 0) addAll();
}

void LookupGlyphDigest::addSubtables(SfntTable& table, const PreparedSubtable* subtables, uint32_t count,
                                     uint64_t& budget) {
    // The coverages already read, by a hash of their offset.
    constexpr uint32_t kSeenSlots = 64;
    uint32_t seen[kSeenSlots] = {};
    // Tested for all subtables before any coverage is read, since one failure fills the digest
    // anyway. It also keeps offset 0 out of `seen`, where 0 marks an empty slot.
    for (uint32_t k = 0; k < count; ++k) {
        if (subtables[k].handler == SubtableHandler::Unsupported || subtables[k].coverage == 0) {
            addAll();
            return;
        }
    }
    for (uint32_t k = 0; k < count && !full(); ++k) {
        const PreparedSubtable& subtable = subtables[k];
        // The top six bits of the product choose one of 64 slots. Coverages that collide displace
        // each other, so one may be read again; that sets the same bits but draws on the budget
        // twice.
        uint32_t& slot = seen[(subtable.coverage * 0x9E3779B1u) >> 26];
        if (slot == subtable.coverage) continue;
        slot = subtable.coverage;
        addCoverage(table, subtable.coverage, budget);
    }
}

}  // namespace lumio::fonts
