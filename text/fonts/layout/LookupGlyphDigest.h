#pragma once

#include <cstdint>

#include "text/fonts/SfntTable.h"
#include "text/fonts/layout/LookupContext.h"

namespace lumio::fonts {

// A bit for each glyph id modulo 512 that a lookup's coverage tables name: a glyph whose bit is
// clear starts no match of the lookup, so the coverage searches at it can be skipped. A table that
// cannot be read sets every bit, leaving the decision (and the report of the damage) to the search.
// Coverage records are read within a budget, which they use up; coverages that do not fit set every
// bit, and nothing more is read once every bit is set.
class LookupGlyphDigest {
public:
    void addAll();
    // Adds every glyph of the coverage table at `coverageOffset` of the layout table.
    void addCoverage(SfntTable& table, uint32_t coverageOffset, uint64_t& budget);
    // Adds the glyphs the prepared subtables of one lookup may start at, a coverage they share read
    // once; every glyph when a subtable is not understood or its coverage was not found.
    void addSubtables(SfntTable& table, const PreparedSubtable* subtables, uint32_t count, uint64_t& budget);

    [[nodiscard]] bool mayCover(uint32_t glyph) const {
        const uint32_t bit = glyph & (kBits - 1);
        return (bits_[bit >> 6] >> (bit & 63)) & 1;
    }

private:
    static constexpr uint32_t kBits = 512;
    static constexpr uint32_t kWords = kBits / 64;

    void addRange(uint32_t first, uint32_t last);
    // Sets bits [from, to], both below kBits.
    void setBits(uint32_t from, uint32_t to);
    [[nodiscard]] bool full() const;

    uint64_t bits_[kWords] = {};
};

}  // namespace lumio::fonts
