/*
 * Turns a glyph transform into per-axis scales and integer conversions, and applies them to values
 * and points in fixed point. setupTransformation rewrites the matrix in pixels and has chooseScale
 * fill a ScaleRecord for each axis; setupComponentScale does the same from a component's matrix.
 * scaleValue, its array forms and unscaleTimes64 then follow the record they are given. No state
 * is kept between calls.
 */
#include "text/fonts/scaler/ScalerArithmetic.h"

#include <algorithm>
#include <cstdlib>

#include "text/fonts/FixedPoint.h"

namespace lumio::fonts {

namespace {

int32_t absolute(int32_t v) { return v < 0 ? -v : v; }

// True when the magnitudes differ by less than 34/65536, whatever the signs; two zeros pass as
// well.
bool near45(int32_t p, int32_t q) {
    int32_t ap = absolute(p), aq = absolute(q);
    return std::max(ap, aq) - std::min(ap, aq) < 34;
}

}  // namespace

int32_t divide14To16(int32_t a, int32_t b) {
    if (b == 0) return 0;
    int64_t quotient = (int64_t{a} * 16384) / b;
    // Keeps the low 16 bits and extends their sign: 1 / 2 gives 8192, while 2 / 1 gives 32768,
    // which wraps to -32768.
    return static_cast<int16_t>(static_cast<uint16_t>(quotient & 0xFFFF));
}

int32_t maxAbs(int32_t a, int32_t b) { return std::max(absolute(a), absolute(b)); }

int32_t log2Exact(uint32_t n) {
    // n & (n - 1) clears the lowest set bit, so only a power of two leaves 0.
    if (n == 0 || (n & (n - 1)) != 0) return -1;
    return __builtin_ctz(n);
}

// Zero is handled apart because __builtin_ctz is undefined for it.
int32_t trailingZeros(uint32_t n) { return n == 0 ? 32 : __builtin_ctz(n); }

UnitVector normalizeVector(int32_t dx, int32_t dy) {
    // The scaling loops below rely on this return: a zero vector would never grow enough to end
    // them.
    if (dx == 0 && dy == 0) return {0x4000, 0};
    if (dx >= -0x7FFF && dx <= 0x7FFE && dy >= -0x7FFF && dy <= 0x7FFE) {
        // Small components: the squared length is raised into [2^29, 2^31) by powers of 4 and the
        // components by the matching powers of 2 (plus 15 bits), so the 2.30 root and quotient
        // keep full precision.
        uint32_t s = static_cast<uint32_t>(dx * dx + dy * dy);
        // Shifting the components by 15 makes s their squared length in 2.30, and each further
        // step keeps that match. For (3, 4), s starts at 25 and takes 13 steps, so k is 28; the
        // length is then 1.25 and the result (9830, 13107), which is 0.6 and 0.8 in 2.14.
        int k = 15;
        while (s < 0x20000000u) {
            s *= 4;
            ++k;
        }
        dx = static_cast<int32_t>(static_cast<uint32_t>(dx) << k);
        dy = static_cast<int32_t>(static_cast<uint32_t>(dy) << k);
        int32_t r = fractionSqrt(static_cast<int32_t>(s));
        return {(fractionDivide(dx, r) + 0x8000) >> 16, (fractionDivide(dy, r) + 0x8000) >> 16};
    }
    // Just under 0.5 in 2.30. One doubling from inside this range stays below 1.0, so the sum of
    // the two squares stays below 2.0 and fits in 32 bits.
    constexpr int32_t kLimit = 0x1FFFFFFF;
    // Components beyond the range are halved into it first: their 2.30 squares would overflow
    // the sum.
    while (dx < -kLimit || dx > kLimit || dy < -kLimit || dy > kLimit) {
        dx /= 2;
        dy /= 2;
    }
    // Doubling stops after the step that takes one component out of the range.
    while (dx >= -kLimit && dx <= kLimit && dy >= -kLimit && dy <= kLimit) {
        dx *= 2;
        dy *= 2;
    }
    int32_t s = fractionMultiply(dx, dx) + fractionMultiply(dy, dy);
    int32_t r = fractionSqrt(s);
    return {(fractionDivide(dx, r) + 0x8000) >> 16, (fractionDivide(dy, r) + 0x8000) >> 16};
}

// A zero scale passes here too, as the test is a >= 0.
bool isUniformPositive(const ScalerMatrix& m) { return m.a == m.d && m.b == 0 && m.c == 0 && m.a >= 0; }
bool isIdentity(const ScalerMatrix& m) { return m.a == kOne16Dot16 && m.d == kOne16Dot16 && m.b == 0 && m.c == 0; }
bool isAxisAlignedPositive(const ScalerMatrix& m) { return m.b == 0 && m.c == 0 && m.a >= 0 && m.d >= 0; }
bool hasUnitScales(const ScalerMatrix& m) {
    return m.b == 0 && m.c == 0 && absolute(m.a) == kOne16Dot16 && absolute(m.d) == kOne16Dot16;
}
// A pure quarter turn, with a and d both 0, does not count as rotated, while a shear does.
bool isRotated(const ScalerMatrix& m) { return !(m.a == 0 && m.d == 0) && (m.b != 0 || m.c != 0); }
bool isNear45Degrees(const ScalerMatrix& m) { return near45(m.a, m.b) || near45(m.c, m.d); }

int32_t matrixQuadrant(const ScalerMatrix& m) {
    if (m.b == 0 && m.c == 0) {
        if (m.a > 0 && m.d > 0) return 0;
        if (m.a < 0 && m.d < 0) return 2;
    }
    if (m.a == 0 && m.d == 0) {
        if (m.c < 0 && m.b > 0) return 1;
        if (m.b < 0 && m.c > 0) return 3;
    }
    // Mirrored, sheared, freely rotated and all-zero matrices end here.
    return 4;
}

void chooseScale(ScaleRecord& record, int32_t scale, int64_t denominator) {
    // Shifts out the powers of two that both values share, except one, so the ratio stays exact.
    // With 16 pixels per em (2^20) and 2048 units (2^27), k is 19, leaving 2 and 256; the
    // multiplier becomes 128, the divisor 256 and the function Shift with shift 8.
    int32_t k = std::max(trailingZeros(static_cast<uint32_t>(scale) | static_cast<uint32_t>(denominator)) - 1, 0);
    int64_t s = scale >> k;
    int64_t d = denominator >> k;
    // Below 2^25 the factor 64 for 26.6 fits into the multiplier; from there on it is taken out of
    // the divisor instead.
    if (s < 0x2000000) {
        record.multiplier = static_cast<int32_t>(s * 64);
        record.divisor = static_cast<int32_t>(d);
    } else {
        record.multiplier = static_cast<int32_t>(s);
        record.divisor = static_cast<int32_t>(d >> 6);
    }
    // The divisor can reach 0 when d >> 6 drops all its bits, and the division below needs a
    // non-zero one.
    if (record.divisor == 0) record.divisor = 1;
    record.ratio = fixedDivide(record.multiplier, record.divisor);
    record.shift = std::max(log2Exact(static_cast<uint32_t>(record.divisor)), 0);
    if (record.multiplier > 0x7FFF) {
        record.function = ScaleFunction::FixedMultiply;
    } else if (log2Exact(static_cast<uint32_t>(record.divisor)) < 0) {
        // With 1000 units per em at 16 pixels the record is 256 / 250; 250 is no power of two, so
        // values are divided.
        record.function = ScaleFunction::Divide;
    } else {
        record.function = ScaleFunction::Shift;
    }
}

int32_t scaleValue(const ScaleRecord& record, int32_t value) {
    switch (record.function) {
    case ScaleFunction::FixedMultiply:
        return fixedMultiply(value, record.ratio);
    case ScaleFunction::Divide: {
        int64_t half = record.divisor / 2;
        int64_t product = int64_t{value} * record.multiplier;
        if (value >= 0) return static_cast<int32_t>((product + half) / record.divisor);
        // Negates around the division so that negative values round as the positive ones do: with
        // 256 / 250, 500 gives 512 and -500 gives -512.
        return static_cast<int32_t>(-((half - product) / record.divisor));
    }
    case ScaleFunction::Shift:
        break;
    }
    // The shift rounds down after the half is added, so ties go upward: with 128 / 256, 1 gives 1
    // but -1 gives 0.
    return static_cast<int32_t>((int64_t{value} * record.multiplier + record.divisor / 2) >> record.shift);
}

void scaleValues(const ScaleRecord& record, int32_t* values, uint32_t count) {
    scaleValuesInto(record, values, values, count);
}

void scaleValuesInto(const ScaleRecord& record, const int32_t* from, int32_t* to, uint32_t count) {
    // The conversion is chosen once for the run: the loops stay free of the choice and of a call.
    switch (record.function) {
    case ScaleFunction::FixedMultiply:
        for (uint32_t i = 0; i < count; ++i) to[i] = fixedMultiply(from[i], record.ratio);
        return;
    case ScaleFunction::Divide:
        for (uint32_t i = 0; i < count; ++i) to[i] = scaleValue(record, from[i]);
        return;
    case ScaleFunction::Shift:
        break;
    }
    // Read into locals because a store through to could alias the record's fields and force a
    // reload for each element.
    const int64_t multiplier = record.multiplier, half = record.divisor / 2;
    const int32_t shift = record.shift;
    for (uint32_t i = 0; i < count; ++i) to[i] = static_cast<int32_t>((int64_t{from[i]} * multiplier + half) >> shift);
}

void scaleValuesTimes64(const ScaleRecord& record, int32_t* values, uint32_t count) {
    if (record.function == ScaleFunction::Shift && record.multiplier <= 510) {
        for (uint32_t i = 0; i < count; ++i) {
            // The 6 extra bits of shift take out the factor 64: with 128 / 256, 1000 units arrive
            // as 64000 and give 500.
            values[i] = static_cast<int32_t>((int64_t{values[i]} * record.multiplier + record.divisor / 2) >>
                                             (record.shift + 6));
        }
        return;
    }
    // Here the factor 64 comes out of the ratio instead: 0x8000 becomes 512, and 64000 again gives
    // 500.
    for (uint32_t i = 0; i < count; ++i) values[i] = fixedMultiply(values[i], record.ratio >> 6);
}

int32_t unscaleTimes64(const ScaleRecord& record, int32_t value) { return fixedDivide(value, record.ratio >> 6); }

int32_t setupTransformation(TransformScales& out, bool integerPpem, ScalerMatrix& m, uint32_t unitsPerEm,
                            int32_t pointSize, int32_t xResolution, int32_t yResolution) {
    // The given a and b decide the rotated flag before scaling.
    const int32_t givenA = m.a, givenB = m.b;
    // Scale the matrix to pixels.
    int32_t py = wideMulDiv(pointSize, yResolution, 72);
    // A point is 1/72 inch: 12 points at 96 dots per inch make 16 pixels per em.
    int32_t px = wideMulDiv(pointSize, xResolution, 72);
    // b, d and f produce the y result and so take py; a, c and e produce x and take px.
    m.b = fixedMultiply(m.b, py);
    m.d = fixedMultiply(m.d, py);
    m.f = fixedMultiply(m.f, py);
    m.a = fixedMultiply(m.a, px);
    m.c = fixedMultiply(m.c, px);
    m.e = fixedMultiply(m.e, px);
    // Fold the projective column into the linear part.
    if (m.u != 0) {
        m.a -= wideMulDiv(m.u, m.e, m.w);
        m.b -= wideMulDiv(m.u, m.f, m.w);
    }
    if (m.v != 0) {
        m.c -= wideMulDiv(m.v, m.e, m.w);
        m.d -= wideMulDiv(m.v, m.f, m.w);
    }
    // The folds above read e, f and w, so these change only afterwards.
    m.e = m.f = 0;
    m.w = (m.w + 2) >> 14;
    // The per-axis scales, rounded to whole pixels when asked.
    out.xScaleUnrounded = maxAbs(m.a, m.b);
    out.yScaleUnrounded = maxAbs(m.c, m.d);
    out.xScale = out.xScaleUnrounded;
    out.yScale = out.yScaleUnrounded;
    if (integerPpem) {
        // Rounds to the nearest whole pixel, halves up: 12.5 becomes 13, and a scale below half a
        // pixel becomes 0.
        out.xScale = (out.xScale + 0x8000) & ~0xFFFF;
        out.yScale = (out.yScale + 0x8000) & ~0xFFFF;
    }
    const int64_t denominator = int64_t{unitsPerEm} * 65536;
    chooseScale(out.x, out.xScale, denominator);
    chooseScale(out.y, out.yScale, denominator);
    // The control values follow the larger scale; the other axis is stretched against it.
    if (out.xScale < out.yScale) {
        // With 8 pixels across and 16 down, the control values use the y conversion and xRatio is
        // 0.5. Equal scales take the other branch, where both ratios are 1.
        out.cvt = out.y;
        out.xRatio = fixedDivide(out.xScale, out.yScale);
        out.yRatio = kOne16Dot16;
    } else {
        out.cvt = out.x;
        out.xRatio = kOne16Dot16;
        out.yRatio = fixedDivide(out.yScale, out.xScale);
    }
    out.squareScaling = out.xScale == out.yScale;
    // Follows the larger axis, while the return value follows y: 16 across and 8 down give a ppem
    // of 16 and return 8.
    out.ppem = (std::max(out.xScale, out.yScale) + 0x8000) >> 16;
    out.pointSize = (pointSize + 0x8000) & ~0xFFFF;
    // Tests the matrix after scaling, so differing x and y resolutions make it false even for an
    // identity input.
    out.uniformPositive = isUniformPositive(m);
    out.rotated = givenA != 0 && givenB != 0;
    out.stretched = !out.squareScaling;
    return (out.yScale + 0x8000) >> 16;
}

int32_t transformClassWord(const ScalerMatrix& matrix, int32_t yPpem) {
    // The cap keeps the size in the low byte, clear of the flags added above it: a 45 degree
    // rotation at 300 ppem gives 0x34FF, an upright uniform matrix at 16 gives 16.
    int32_t word = std::min(yPpem, 255);
    if (!isAxisAlignedPositive(matrix)) word += 0x2000;
    if (!isUniformPositive(matrix)) {
        word += 0x1000;
        if (isRotated(matrix)) word += 0x400;
    }
    return word;
}

void setupComponentScale(ScaleRecord& x, ScaleRecord& y, const ScalerMatrix& accumulated, uint32_t unitsPerEm) {
    const int64_t denominator = int64_t{unitsPerEm} * 65536;
    // These scales are used unrounded, whatever integerPpem was for the whole glyph.
    chooseScale(x, maxAbs(accumulated.a, accumulated.b), denominator);
    chooseScale(y, maxAbs(accumulated.c, accumulated.d), denominator);
}

void concatComponentMatrix(int32_t a, int32_t b, int32_t c, int32_t d, ScalerMatrix& m) {
    auto row = [&m](int32_t p, int32_t q, int32_t& r0, int32_t& r1, int32_t& r2) {
        r0 = fixedMultiply(p, m.a) + fixedMultiply(q, m.c);
        r1 = fixedMultiply(p, m.b) + fixedMultiply(q, m.d);
        r2 = fixedMultiply(p, m.u) + fixedMultiply(q, m.v);
    };
    // Both rows read the old matrix, so the results wait in locals until the second row is done.
    // The component's matrix thus applies to a point before the accumulated one; e, f and w stay
    // unchanged.
    int32_t a0, b0, u0, c0, d0, v0;
    row(a, b, a0, b0, u0);
    row(c, d, c0, d0, v0);
    m.a = a0, m.b = b0, m.u = u0;
    m.c = c0, m.d = d0, m.v = v0;
}

void transformPoints(uint32_t count, int32_t* xs, int32_t* ys, const ScalerMatrix& matrix, int32_t xScale,
                     int32_t yScale, int32_t xFactor, int32_t yFactor) {
    // A zero scale cannot be divided by, so the points collapse to the origin.
    if (xScale == 0 || yScale == 0) {
        std::fill(xs, xs + count, 0);
        std::fill(ys, ys + count, 0);
        return;
    }
    int32_t a = matrix.a, b = matrix.b, c = matrix.c, d = matrix.d;
    if (xScale != kOne16Dot16) {
        // a and b both multiply x, so both are divided by xScale. A matrix of 16 pixels per em on
        // each axis with scales of 16 becomes the identity.
        a = fixedDivide(a, xScale);
        b = fixedDivide(b, xScale);
    }
    if (yScale != kOne16Dot16) {
        c = fixedDivide(c, yScale);
        d = fixedDivide(d, yScale);
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Copies both coordinates first, since ys[i] still needs the old x after xs[i] is
        // overwritten.
        int32_t x = xs[i], y = ys[i];
        xs[i] = fixedMultiply(fixedMultiply(c, y) + fixedMultiply(a, x), xFactor);
        ys[i] = fixedMultiply(fixedMultiply(d, y) + fixedMultiply(b, x), yFactor);
    }
}

}  // namespace lumio::fonts
