#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "text/classic/GlyphOutline.h"

namespace lumio::classic {

inline constexpr uint32_t kNormalizedOutlineMagic = 0x494D5031;
inline constexpr uint32_t kNormalizedOutlineHeaderSize = 80;
inline constexpr uint32_t kNormalizedOutlinePointSize = 20;

// The header of an outline fitted into the unit square (with a margin of 0.2 / 1.4 of the square
// beside its longer side) and its unpacked zones, in normalised units.
struct NormalizedOutlineHeader {
    uint32_t magic = kNormalizedOutlineMagic;
    uint32_t totalSize = kNormalizedOutlineHeaderSize;
    uint32_t pointOffset = kNormalizedOutlineHeaderSize;
    uint32_t pointCount = 0;
    uint32_t characterCode = 0;
    float scale = 1;   // outline units to normalised units
    float emSize = 0;  // the em in normalised units
    uint32_t kind = 0;
    float strokeWidth = 0;
    float xOffset = 0, yOffset = 0;
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    float xZonePosition = 0, yZonePosition = 0;
    float xZoneSize = 0, yZoneSize = 0;
    uint32_t zoneFlags = 0;
};

// A normalised outline: the header and the points mapped into the unit square.
struct NormalizedOutline {
    NormalizedOutlineHeader header;
    std::vector<OutlinePoint> points;
};

// The header alone (what placement needs).
[[nodiscard]] NormalizedOutlineHeader normalizeOutlineHeader(const GlyphOutline& outline);
// The header and the mapped points; null when the block cannot be allocated.
[[nodiscard]] std::unique_ptr<NormalizedOutline> normalizeOutline(const GlyphOutline& outline);

}  // namespace lumio::classic
