#pragma once

#include <cstdint>

#include "text/fonts/SfntTable.h"

namespace lumio::fonts {

constexpr uint16_t kNotCovered = 0xFFFF;

// Glyph classes of GDEF's glyph class definition.
enum GlyphClass : uint16_t { kNoClass = 0, kBaseGlyph = 1, kLigatureGlyph = 2, kMarkGlyph = 3, kComponentGlyph = 4 };

// The first range record of GDEF's glyph class definition, answered without reading the table.
struct FirstClassRange {
    FontAllocator* allocator;
    uint16_t start, end, glyphClass;
};

// Null when the class definition is not of format 2 with a range, or on failure.
[[nodiscard]] FirstClassRange* createFirstClassRange(FontAllocator& allocator, FontStatus* status, SfntTable& gdef);
void releaseFirstClassRange(FirstClassRange* range);

// Coverage index of glyph in the coverage table at coverageOffset, or kNotCovered.
[[nodiscard]] uint16_t coverageIndex(SfntTable& table, FontStatus* status, uint32_t glyph, uint32_t coverageOffset);
// Class of glyph in the class definition at classDefOffset, 0 when not listed.
[[nodiscard]] uint16_t classOf(SfntTable& table, FontStatus* status, uint32_t glyph, uint32_t classDefOffset);
// GDEF glyph class through the first-range cache.
[[nodiscard]] uint16_t gdefGlyphClass(SfntTable& gdef, const FirstClassRange* range, FontStatus* status,
                                      uint32_t glyph);

}  // namespace lumio::fonts
