/*
 * Converts between a node's matrix and its separate scales, rotation and axis angles, in both
 * directions. Decomposing fills the fields from a matrix; a legacy property write changes one
 * field and rebuilds the matrix from all of them, so stale fields would show up in the next
 * rebuild. Only the legacy setter marks the node dirty; the other functions leave that to their
 * callers.
 */
#include "display/list/NodeTransformProperties.h"

#include <cmath>
#include <numbers>

#include "base/geom/Angles.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"

namespace lumio {

namespace {

constexpr double kFixedOne = 65536.0;

// A fixed 16.16 product rounded with +0x8000 >> 16, kept within int32.
int32_t fixedProductRounded(int32_t x, int32_t y) {
    // The product is widened first because two int32 factors can need 63 bits. For 1.5 times 0.5,
    // 98304 * 32768 shifts down to 49152, which is 0.75.
    const int64_t product = (static_cast<int64_t>(x) * y + 0x8000) >> 16;
    if (product > INT32_MAX) return INT32_MAX;
    if (product < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(product);
}

// INT32_MIN has no positive counterpart in int32, so negating it would overflow.
int32_t negatedWithinInt32(int32_t value) { return value == INT32_MIN ? INT32_MAX : -value; }

double zeroIfNaN(double value) { return std::isnan(value) ? 0.0 : value; }

// The linear part rebuilt from scales (percent), rotation (degrees) and skew (16.16 degrees).
MATRIX rebuiltMatrix(const SObject& node, double xScale, double yScale, double rotation, bool floatMatrices) {
    const int32_t r = saturatingRound(zeroIfNaN(rotation) * kFixedOne);
    // Only the difference of the two axis angles is used, so the skew survives a rotation write
    // that leaves both angles alone: with angles 30 and 40 and a new rotation of 90, the y axis
    // lands at 100 degrees.
    const int32_t rs = static_cast<int32_t>(static_cast<int64_t>(r) + node.yAxisAngle - node.xAxisAngle);
    const int32_t sx = saturatingRound(zeroIfNaN(xScale) / 100.0 * kFixedOne);
    const int32_t sy = saturatingRound(zeroIfNaN(yScale) / 100.0 * kFixedOne);
    MATRIX m;
    m.fixed = {fixedProductRounded(fixedCosDeg(r), sx), fixedProductRounded(fixedSinDeg(r), sx),
               fixedProductRounded(-fixedSinDeg(rs), sy), fixedProductRounded(fixedCosDeg(rs), sy)};
    m.tx = node.matrix.tx;
    m.ty = node.matrix.ty;
    if (floatMatrices) m.toFloat();
    return m;
}

// The subtraction runs in 64 bits because the edges may lie further apart than int32 holds. The
// division drops partial pixels: 2018 twips count as 100.
int32_t widthInPixels(const SRECT& r) { return r.isEmpty() ? 0 : static_cast<int32_t>((static_cast<int64_t>(r.xmax) - r.xmin) / 20); }
int32_t heightInPixels(const SRECT& r) { return r.isEmpty() ? 0 : static_cast<int32_t>((static_cast<int64_t>(r.ymax) - r.ymin) / 20); }
double pixelsOf(int64_t twips) { return static_cast<double>(twips) / 20.0; }
double widthOf(const SRECT& r) { return r.isEmpty() ? 0.0 : pixelsOf(static_cast<int64_t>(r.xmax) - r.xmin); }
double heightOf(const SRECT& r) { return r.isEmpty() ? 0.0 : pixelsOf(static_cast<int64_t>(r.ymax) - r.ymin); }

// An object without extent cannot be scaled to a size, so it gets scale 0 instead of a division by
// zero.
double scaleFor(double wanted, double unscaled) { return unscaled == 0.0 ? 0.0 : wanted / unscaled * 100.0; }

}  // namespace

double legacyRotationDegrees(double degrees) {
    // fmod keeps the sign of its input, so one correction either way is enough: 270 becomes -90,
    // and -180 becomes 180.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped > 180.0) wrapped -= 360.0;
    if (wrapped <= -180.0) wrapped += 360.0;
    return wrapped;
}

// Both scales come out as lengths, never negative. A mirror image is carried by the axis angles
// instead: a matrix with a = 1 and d = -1 gives angles 0 and 180, and that skew restores d = -1 on
// a rebuild.
double decomposeNodeMatrix(SObject& node) {
    const MATRIX& m = node.matrix;
    if (m.isFloat()) {
        const double a = m.real.a, b = m.real.b, c = m.real.c, d = m.real.d;
        node.xScale = std::sqrt(a * a + b * b) * 100.0;
        node.yScale = std::sqrt(c * c + d * d) * 100.0;
        node.xAxisAngle = fixedAtan2Deg(saturatingRound(b * kFixedOne), saturatingRound(a * kFixedOne));
        node.yAxisAngle = fixedAtan2Deg(saturatingRound(-c * kFixedOne), saturatingRound(d * kFixedOne));
    } else {
        node.xScale = pointLength({m.fixed.a, m.fixed.b}) * 100.0 / kFixedOne;
        node.yScale = pointLength({m.fixed.c, m.fixed.d}) * 100.0 / kFixedOne;
        node.xAxisAngle = fixedAtan2Deg(m.fixed.b, m.fixed.a);
        node.yAxisAngle = fixedAtan2Deg(negatedWithinInt32(m.fixed.c), m.fixed.d);
    }
    node.rotation = node.xAxisAngle / kFixedOne;
    return node.rotation;
}

void setNodeMatrix(SObject& node, const MATRIX& matrix) {
    node.matrix = matrix;
    if (node.lmvVersion() < 9) return;
    node.matrix.toFloat();
    // Defaults go in first because the two shortcuts below return after setting a single scale.
    node.rotation = 0.0;
    node.xAxisAngle = node.yAxisAngle = 0;
    node.xScale = node.yScale = SObject::kDefaultScale;
    const double a = node.matrix.real.a, b = node.matrix.real.b;
    double c = node.matrix.real.c, d = node.matrix.real.d;
    // A pure x or y scale changes only that scale.
    if (b == 0.0 && c == 0.0 && d == 1.0) {
        node.xScale = a * 100.0;
        return;
    }
    if (a == 1.0 && b == 0.0 && c == 0.0) {
        node.yScale = d * 100.0;
        return;
    }
    node.xScale = std::sqrt(a * a + b * b) * 100.0;
    node.yScale = std::sqrt(c * c + d * d) * 100.0;
    // A mirror image shows as a negative y scale.
    if (a * d - b * c < 0.0) {
        // The y axis is flipped back along with the sign, so that its angle below describes the
        // unmirrored axis. For a = 2 and d = -3 the y scale is -300 and both angles are 0.
        node.yScale = -node.yScale;
        c = -c;
        d = -d;
    }
    node.rotation = std::atan2(b, a) * 180.0 / std::numbers::pi;
    node.xAxisAngle = fixedAtan2Deg(saturatingRound(b * kFixedOne), saturatingRound(a * kFixedOne));
    node.yAxisAngle = fixedAtan2Deg(saturatingRound(-c * kFixedOne), saturatingRound(d * kFixedOne));
}

void setLegacyTransformProperty(SObject& node, LegacyTransformProperty property, double value, bool floatMatrices,
                                NodeSizeHost& host) {
    const bool sizing = property == LegacyTransformProperty::Width || property == LegacyTransformProperty::Height;
    SRECT before;
    switch (property) {
    case LegacyTransformProperty::XScale: node.xScale = value; break;
    case LegacyTransformProperty::YScale: node.yScale = value; break;
    case LegacyTransformProperty::Rotation: node.rotation = value; break;
    case LegacyTransformProperty::Width:
    case LegacyTransformProperty::Height: {
        // The size asked for is whole twips, truncated toward zero as every pixel setter does.
        if (value >= 0.0) value = std::trunc(value * 20.0) / 20.0;
        // A text field takes the new size itself, so its matrix and scales stay untouched.
        // Negative and NaN values skip this and go on to the scaling below.
        if (value >= 0.0 && host.setTextFieldSize(node, property, saturatingTruncate(value * 20.0))) {
            node.invalidate(bits(SObjectFlag::Dirty));
            return;
        }
        // Measure, then measure again under the rotation and skew alone.
        before = host.boundsInParent(node);
        // The host measures under the node's current matrix, so this one is stored just for the
        // measurement and replaced after the switch. The bounds before the change must already be
        // taken here.
        node.matrix = rebuiltMatrix(node, 100.0, 100.0, node.rotation, floatMatrices);
        const SRECT unscaled = host.boundsInParent(node);
        const bool width = property == LegacyTransformProperty::Width;
        // Both scales are solved again, the other dimension from its old size. With unscaled
        // bounds of 100 by 50 pixels and old ones of 200 by 50, a width of 50 gives scales 50 and
        // 100.
        node.xScale = scaleFor(width ? value : widthOf(before), widthOf(unscaled));
        node.yScale = scaleFor(width ? heightOf(before) : value, heightOf(unscaled));
        break;
    }
    }
    // A NaN written by script is stored as 0, so later rebuilds and reads of these fields find a
    // number.
    if (std::isnan(node.xScale)) node.xScale = 0.0;
    if (std::isnan(node.yScale)) node.yScale = 0.0;
    if (std::isnan(node.rotation)) node.rotation = 0.0;
    node.matrix = rebuiltMatrix(node, node.xScale, node.yScale, node.rotation, floatMatrices);
    if (sizing) {
        const SRECT after = host.boundsInParent(node);
        // The rebuilt matrix is kept either way; only the redraw is skipped when neither size
        // changed in whole pixels.
        if (widthInPixels(after) == widthInPixels(before) && heightInPixels(after) == heightInPixels(before)) return;
    }
    node.invalidate(bits(SObjectFlag::Dirty));
}

}  // namespace lumio
