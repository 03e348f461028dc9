#pragma once

#include <cstdint>
#include <vector>

namespace lumio::classic {

enum class OutlineCommand : uint32_t { MoveTo = 0, LineTo = 1, QuadTo = 2 };

// One outline step: its end point and, for a quadratic curve, its control point.
struct OutlinePoint {
    OutlineCommand command = OutlineCommand::MoveTo;
    float x = 0, y = 0;
    float cx = 0, cy = 0;
};

// A glyph's alignment zones as the font's zone table stores them: four 16-bit packed floats (Z1
// and Z2 from the tag's first zone, Z3 and Z4 from its second) and a mask whose bit 0 enables the
// x zone (position Z1, size Z3) and bit 1 the y zone (position Z2, size Z4).
struct GlyphZoneRecord {
    uint16_t z1 = 0, z2 = 0, z3 = 0, z4 = 0;
    uint32_t mask = 0;
};
inline constexpr uint32_t kZoneMaskX = 1;
inline constexpr uint32_t kZoneMaskY = 2;

// A packed zone value: bit 15 sign, bits 14-10 exponent e, bits 9-0 mantissa m, worth
// (m / 1024) x 2^(e - 16) with no implied leading one.
[[nodiscard]] float unpackZoneFloat(uint16_t packed);

// A filled glyph outline in units of a 1024-unit em, y growing upward.
struct GlyphOutline {
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    float emSize = 1024.0f;
    uint32_t characterCode = 0;
    int32_t contourCount = 0;
    std::vector<OutlinePoint> points;
    GlyphZoneRecord zones;
};

}  // namespace lumio::classic
