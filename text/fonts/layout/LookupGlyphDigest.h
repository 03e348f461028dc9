#pragma once

#include <cstdint>

#include "text/fonts/SfntTable.h"
#include "text/fonts/layout/LookupContext.h"

namespace lumio::fonts {

// A bit for each glyph id (shifted right by `shift`) modulo 512 that a lookup's coverage tables
// name: a glyph whose bit is clear starts no match of the lookup, so the coverage searches at it
// can be skipped. A table that cannot be read sets every bit, leaving the decision (and the report
// of the damage) to the search. Coverage records are read within a budget, which they use up;
// coverages that do not fit set every bit, and nothing more is read once every bit is set.
class LookupGlyphDigest {
public:
    explicit LookupGlyphDigest(uint32_t shift = 0) : shift_(shift) {}

    void addAll();
    // Adds every glyph of the coverage table at `coverageOffset` of the layout table.
    void addCoverage(SfntTable& table, uint32_t coverageOffset, uint64_t& budget);
    // Adds the glyphs the prepared subtables of one lookup may start at, a coverage they share read
    // once; every glyph when a subtable is not understood or its coverage was not found.
    void addSubtables(SfntTable& table, const PreparedSubtable* subtables, uint32_t count, uint64_t& budget);

    [[nodiscard]] bool mayCover(uint32_t glyph) const {
        const uint32_t bit = (glyph >> shift_) & (kBits - 1);
        return (bits_[bit >> 6] >> (bit & 63)) & 1;
    }

private:
    static constexpr uint32_t kBits = 512;
    static constexpr uint32_t kWords = kBits / 64;

    void addRange(uint32_t first, uint32_t last);
    // Sets bits [from, to], both below kBits.
    void setBits(uint32_t from, uint32_t to);
    [[nodiscard]] bool full() const;

    uint32_t shift_;
    uint64_t bits_[kWords] = {};
};

// A lookup's digests by glyph id and by groups of 32 ids: glyphs 512 apart, alike in the first, are
// mostly told apart by the second. Each reads the coverages within its own budget.
struct LookupGlyphDigests {
    static constexpr uint32_t kGroupShift = 5;

    LookupGlyphDigest byGlyph{0};
    LookupGlyphDigest byGroup{kGroupShift};

    void addAll() {
        byGlyph.addAll();
        byGroup.addAll();
    }
    void addSubtables(SfntTable& table, const PreparedSubtable* subtables, uint32_t count, uint64_t budget) {
        uint64_t groupBudget = budget;
        byGlyph.addSubtables(table, subtables, count, budget);
        byGroup.addSubtables(table, subtables, count, groupBudget);
    }
    [[nodiscard]] bool mayCover(uint32_t glyph) const { return byGlyph.mayCover(glyph) && byGroup.mayCover(glyph); }
};

}  // namespace lumio::fonts
