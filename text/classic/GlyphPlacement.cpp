#include "text/classic/GlyphPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumio::classic {

namespace {

// The linear part and translation of a placement, before the box is taken off.
struct PlacementMatrix {
    float xx = 0, xy = 0, yx = 0, yy = 0;
    float tx = 0, ty = 0;
};

// Places the normalised square with x and y scales (pixels per normalised unit), rotated about the
// input's centre when the angle is not 0. New content is sampled at pixel centres, half a pixel in.
PlacementMatrix placementMatrix(const GlyphPlacementInput& input, float xScale, float yScale, float xOffset,
                                float yOffset, bool newContent) {
    PlacementMatrix matrix;
    if (input.angle == 0) {
        matrix.xx = xScale;
        matrix.yy = yScale;
        matrix.tx = input.x - xScale * xOffset;
        matrix.ty = input.y - yScale * yOffset;
    } else if (xScale == 0 || yScale == 0) {
        matrix.tx = input.x;
        matrix.ty = input.y;
    } else {
        const float cosA = std::cos(input.angle), sinA = std::sin(input.angle);
        const float kx = (input.x - input.centreX) - xScale * xOffset;
        const float ky = (input.y - input.centreY) - yScale * yOffset;
        matrix.xx = xScale * cosA;
        matrix.xy = -yScale * sinA;
        matrix.yx = xScale * sinA;
        matrix.yy = yScale * cosA;
        matrix.tx = input.centreX + kx * cosA - ky * sinA;
        matrix.ty = input.centreY + kx * sinA + ky * cosA;
    }
    if (newContent) {
        matrix.tx -= 0.5f;
        matrix.ty -= 0.5f;
    }
    return matrix;
}

// The shift that puts a zone edge at p onto a pixel centre (x.5 for new content, x.495 before),
// within (-0.5, 0.5]; with thirds, onto the nearest third of a pixel instead.
float zoneShift(float p, bool newContent, bool thirds) {
    float s = newContent ? std::floor(p) + 0.5f - p : std::floor(p) - p + 0.495f;
    if (s <= -0.5f) {
        s += 1;
    } else if (s > 0.5f) {
        s -= 1;
    }
    if (thirds) {
        if (s < -1.0f / 6) {
            s += 1.0f / 3;
        } else if (s >= 1.0f / 6) {
            s -= 1.0f / 3;
        }
    }
    return s;
}

// The lower end of the unit square's image along one axis, whose linear part is (a, b).
float imageLow(float a, float b) { return std::min({0.0f, a, b, a + b}); }
float imageHigh(float a, float b) { return std::max({0.0f, a, b, a + b}); }

constexpr float kBoxFarthest = 1 << 24;

// A box coordinate or size as an integer; values out of its range (from absurd scales or
// coordinates) and NaN become 0.
template <typename Int>
Int boxInteger(float value) {
    const double wide = value;
    return wide > -kBoxFarthest && wide < kBoxFarthest && wide >= double{std::numeric_limits<Int>::min()} &&
                   wide <= double{std::numeric_limits<Int>::max()}
               ? static_cast<Int>(value)
               : Int{0};
}

}  // namespace

GlyphPlacement placeGlyph(const NormalizedOutlineHeader& header, const GlyphPlacementInput& input, bool newContent) {
    GlyphPlacement placement;
    const float em = header.emSize;
    const float pixels = input.dpi == 72 ? input.pixelSize : input.pixelSize * input.dpi / 72;
    const float h = pixels / em;
    const float m = h * input.xScale, o = h * input.yScale;
    const bool rotated = input.angle != 0;
    const bool zoned = !rotated && (input.gridFit == 1 || input.gridFit == 2);
    const bool thirds = zoned && input.gridFit == 2;
    const bool xZone = zoned && (header.zoneFlags & kZoneMaskX);
    const bool yZone = zoned && (header.zoneFlags & kZoneMaskY);
    const float zx = header.xZonePosition * em + header.xOffset;
    const float zy = header.yZonePosition * em + header.yOffset;

    // Scale the zones to whole pixels: the x zone to thirds of one with subpixel fitting, the y
    // zone rounded up from 0.2.
    float t = m, e = o;
    if (xZone) {
        const float width = m * header.xZoneSize * em;
        const float whole = thirds ? std::trunc(3 * width + 0.5f) / 3 : std::trunc(width + 0.5f);
        if (width != 0 && whole != 0) t = m * whole / width;
    }
    if (yZone) {
        const float height = o * header.yZoneSize * em;
        const float whole = std::trunc(height + 0.8f);
        if (height != 0 && whole != 0) e = o * whole / height;
    }
    PlacementMatrix matrix = placementMatrix(input, t, e, header.xOffset, header.yOffset, newContent);

    // Shift the zones' edges onto pixel centres.
    if (xZone) {
        placement.scales.xShift = zoneShift(zx * t + matrix.tx, newContent, thirds);
        matrix.tx += placement.scales.xShift;
    }
    if (yZone) {
        matrix.ty += (o - e) * (zy - header.yOffset);
        placement.scales.yShift = zoneShift(zy * e + matrix.ty, newContent, false);
        matrix.ty += placement.scales.yShift;
    }

    // The box of the unit square's image, in whole pixels.
    GlyphBox& box = placement.box;
    const float xLow = imageLow(matrix.xx, matrix.xy), xHigh = imageHigh(matrix.xx, matrix.xy);
    const float yLow = imageLow(matrix.yx, matrix.yy), yHigh = imageHigh(matrix.yx, matrix.yy);
    box.left = boxInteger<int32_t>(std::floor(matrix.tx + xLow + (thirds ? 1.0f / 6 : 0.5f)));
    box.top = boxInteger<int32_t>(std::floor(matrix.ty + yLow + 0.5f));
    // A corner that cannot be placed (bad scales or coordinates) leaves nothing to draw.
    if (std::abs(matrix.tx + xLow) < kBoxFarthest && std::abs(matrix.ty + yLow) < kBoxFarthest) {
        box.width = boxInteger<int16_t>(std::trunc(xHigh - xLow + (thirds ? 1.6666666f : 1.0f)));
        box.height = boxInteger<int16_t>(std::trunc(yHigh - yLow + 1.0f));
    }
    matrix.tx -= static_cast<float>(box.left);
    matrix.ty -= static_cast<float>(box.top);
    // Stem hinting works from the whole-pixel origin.
    if (!rotated && input.gridFit == 3) {
        matrix.tx = matrix.tx - input.x + std::floor(input.x + 0.5f);
        matrix.ty = matrix.ty - input.y + std::floor(input.y + 0.5f);
    }

    placement.params = {matrix.xx, matrix.xy, matrix.tx, matrix.yx, matrix.yy, matrix.ty,
                        rotated ? 0u : static_cast<uint32_t>(input.gridFit), input.outsideCutoff,
                        input.insideCutoff, h};
    PlacementScales& scales = placement.scales;
    scales.xScale = m * header.scale;
    scales.yScale = o * header.scale;
    scales.fittedXScale = t * header.scale;
    scales.fittedYScale = e * header.scale;

    GlyphFitRecord& fit = placement.fit;
    fit.flags = (zoned ? GlyphFitRecord::kGridFitted : 0) | (thirds ? GlyphFitRecord::kThirdsX : 0) |
                (thirds ? GlyphFitRecord::kSubpixel : 0) | (xZone ? GlyphFitRecord::kZoneX : 0) |
                (yZone ? GlyphFitRecord::kZoneY : 0);
    fit.xZonePosition = zx;
    fit.yZonePosition = zy;
    fit.xOffset = header.xOffset;
    fit.yOffset = header.yOffset;
    fit.fittedXScale = t;
    fit.fittedYScale = e;
    fit.yScale = o;
    fit.scales = {scales.xScale, scales.yScale, scales.fittedXScale, scales.fittedYScale, 0, 0};
    return placement;
}

GlyphPlacement placeGlyphOutline(const GlyphOutline& outline, const GlyphPlacementInput& input, bool newContent) {
    return placeGlyph(normalizeOutlineHeader(outline), input, newContent);
}

ReproducedPlacement placeGlyphFromFit(const GlyphPlacementInput& input, const GlyphFitRecord& fit, bool newContent) {
    ReproducedPlacement placement;
    placement.scales = fit.scales;
    const float xs = fit.fittedXScale, ys = fit.fittedYScale;
    PlacementMatrix matrix = placementMatrix(input, xs, ys, fit.xOffset, fit.yOffset, newContent);
    const bool thirds = (fit.flags & GlyphFitRecord::kThirdsX) != 0;
    if (fit.flags & GlyphFitRecord::kZoneX) {
        const bool thirdsRule = thirds && (fit.flags & GlyphFitRecord::kSubpixel);
        placement.scales.xShift = zoneShift(fit.xZonePosition * xs + matrix.tx, newContent, thirdsRule);
        matrix.tx += placement.scales.xShift;
    }
    if (fit.flags & GlyphFitRecord::kZoneY) {
        matrix.ty += (fit.yScale - ys) * (fit.yZonePosition - fit.yOffset);
        placement.scales.yShift = zoneShift(fit.yZonePosition * ys + matrix.ty, newContent, false);
        matrix.ty += placement.scales.yShift;
    }
    placement.left =
        boxInteger<int32_t>(std::floor(imageLow(matrix.xx, matrix.xy) + matrix.tx + (thirds ? 1.0f / 6 : 0.5f)));
    placement.top = boxInteger<int32_t>(std::floor(imageLow(matrix.yx, matrix.yy) + matrix.ty + 0.5f));
    return placement;
}

}  // namespace lumio::classic
