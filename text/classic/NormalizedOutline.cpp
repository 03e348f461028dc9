/*
 * Fits a glyph outline into the unit square with one scale and an offset for each axis, both
 * worked out from the bounding box. normalizeOutline takes its header from normalizeOutlineHeader
 * and then maps the points with that header's values, so placement can stop at the header and
 * still agree with the points.
 */
#include "text/classic/NormalizedOutline.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace lumio::classic {

float unpackZoneFloat(uint16_t packed) {
    // Bits 10 to 14 are an exponent biased by 16 and the low ten a fraction of 1024: 0x4200 gives
    // 512 / 1024 x 2^0 = 0.5.
    const int exponent = (packed >> 10) & 0x1F;
    const float value = std::ldexp(static_cast<float>(packed & 0x3FF) / 1024.0f, exponent - 16);
    return (packed & 0x8000) ? -value : value;
}

NormalizedOutlineHeader normalizeOutlineHeader(const GlyphOutline& outline) {
    NormalizedOutlineHeader header;
    header.pointCount = static_cast<uint32_t>(outline.points.size());
    header.totalSize = kNormalizedOutlineHeaderSize + kNormalizedOutlinePointSize * header.pointCount;
    header.characterCode = outline.characterCode;
    // Centre the glyph in a square 1.4 times its larger side.
    const float width = outline.xmax - outline.xmin;
    const float height = outline.ymax - outline.ymin;
    const float larger = std::max(width, height);
    // An outline without extent would otherwise divide by zero below.
    const float side = larger == 0 ? 1.4f : 1.4f * larger;
    header.scale = 1.0f / side;
    // A box 10 wide and 20 high from the origin has side 28: x starts at 9/28, y at 4/28.
    header.xOffset = header.scale * ((side - width) / 2 - outline.xmin);
    header.yOffset = header.scale * ((side - height) / 2 - outline.ymin);
    header.emSize = outline.emSize * header.scale;
    header.xmin = outline.xmin * header.scale + header.xOffset;
    header.ymin = outline.ymin * header.scale + header.yOffset;
    header.xmax = outline.xmax * header.scale + header.xOffset;
    header.ymax = outline.ymax * header.scale + header.yOffset;
    // The x zone takes the first and third packed values, the y zone the second and fourth.
    const GlyphZoneRecord& zones = outline.zones;
    // An axis whose mask bit is clear keeps the header's zeros.
    if (zones.mask & kZoneMaskX) {
        header.xZonePosition = unpackZoneFloat(zones.z1);
        header.xZoneSize = unpackZoneFloat(zones.z3);
    }
    if (zones.mask & kZoneMaskY) {
        header.yZonePosition = unpackZoneFloat(zones.z2);
        header.yZoneSize = unpackZoneFloat(zones.z4);
    }
    header.zoneFlags = zones.mask;
    return header;
}

std::unique_ptr<NormalizedOutline> normalizeOutline(const GlyphOutline& outline) {
    std::unique_ptr<NormalizedOutline> normalized(new (std::nothrow) NormalizedOutline);
    if (!normalized) return nullptr;
    normalized->header = normalizeOutlineHeader(outline);
    const NormalizedOutlineHeader& header = normalized->header;
    std::vector<OutlinePoint>& points = normalized->points;
    points.resize(outline.points.size());
    // The lambda takes each point by value, so the source outline stays as it was; control points
    // need the same mapping as end points.
    std::transform(outline.points.begin(), outline.points.end(), points.begin(), [&header](OutlinePoint point) {
        point.x = point.x * header.scale + header.xOffset;
        point.y = point.y * header.scale + header.yOffset;
        point.cx = point.cx * header.scale + header.xOffset;
        point.cy = point.cy * header.scale + header.yOffset;
        return point;
    });
    return normalized;
}

}  // namespace lumio::classic
