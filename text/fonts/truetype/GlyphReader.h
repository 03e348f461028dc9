#pragma once

// Reading one glyph's data: its header, metrics, simple outline and component records.
// Internal to text/fonts/truetype.

#include <cstdint>

#include "text/fonts/truetype/GlyphLoader.h"

namespace lumio::fonts::truetype {

[[nodiscard]] inline uint16_t bigEndianU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
[[nodiscard]] inline int16_t bigEndianS16(const uint8_t* p) { return static_cast<int16_t>(bigEndianU16(p)); }
[[nodiscard]] inline uint32_t bigEndianU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Reads the header of the element's glyph: its bounding box, whether it is composite or has an
// outline, its contour count, and positions the element's cursor after the header.
[[nodiscard]] int32_t readGlyphHeader(const GlyphSource& source, GlyphElement& element, int32_t& contourCount);

// Horizontal and vertical metrics of the element's glyph (font units).
[[nodiscard]] int32_t readGlyphMetrics(const GlyphSource& source, GlyphElement& element);

// Parses a simple outline (or the single point of an empty glyph) into the element's zone; the
// running totals are the points and contours of the glyph already in front of this zone.
[[nodiscard]] int32_t parseSimpleGlyph(const GlyphSource& source, GlyphElement& element, int32_t contourCount,
                                       uint32_t runningPoints, uint32_t runningContours);

// Flags of a component record.
enum ComponentFlag : uint16_t {
    kArgsAreWords = 0x1,
    kArgsAreOffsets = 0x2,
    kRoundOffsets = 0x4,
    kHasScale = 0x8,
    kMoreComponents = 0x20,
    kHasXYScale = 0x40,
    kHasTwoByTwo = 0x80,
    kHasInstructions = 0x100,
    kUseMyMetrics = 0x200,
    kScaledOffset = 0x800,
    kUnscaledOffset = 0x1000,
};

// Parses the component record at the parent's cursor into the child; returns 0 or a glyph code.
[[nodiscard]] int32_t parseComponentRecord(GlyphElement& parent, GlyphElement& child, uint16_t& flags);

}  // namespace lumio::fonts::truetype
