/*
 * Implements a 2D affine matrix whose linear part is held either in 16.16 fixed point or in float,
 * with an integer translation in both cases. The form field decides which set of elements is
 * valid, and nearly every operation branches on it, because the two forms round differently. A
 * point maps as x' = a·x + c·y + tx and y' = b·x + d·y + ty. Content of version 8 and later starts
 * from float matrices and older content from fixed ones; after that the form spreads through
 * concat, where one float operand makes the result float. Several comparisons and concat convert
 * their non-const arguments in place, so callers that must keep a matrix's form pass a copy.
 */
#include "base/geom/MATRIX.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "base/geom/Angles.h"
#include "base/geom/FixedMath.h"
#include "base/geom/SaturatingConversion.h"

namespace lumio {

// Construction and access.

void MATRIX::setIdentity(const ContentVersionQuery* player) {
    // The form chosen here persists: setValues and the element setters write into whichever form
    // the matrix already has.
    if (isLmv8OrLater(player)) {
        setScaleFloat(1.0f, 1.0f);
    } else {
        setScale(kFixedOne, kFixedOne);
    }
}

void MATRIX::setTranslation(int32_t x, int32_t y, const ContentVersionQuery* player) {
    // The identity has to come first, since it also clears tx and ty.
    setIdentity(player);
    tx = x;
    ty = y;
}

void MATRIX::setScale(int32_t sx, int32_t sy) {
    fixed = {sx, 0, 0, sy};
    tx = ty = 0;
    form = kFixedForm;
}

void MATRIX::setScaleFloat(float sx, float sy) {
    real = {sx, 0.0f, 0.0f, sy};
    tx = ty = 0;
    form = kFloatForm;
}

void MATRIX::setRotation(int32_t angle16) {
    const int32_t cosine = fixedCosDeg(angle16), sine = fixedSinDeg(angle16);
    // With y' = b·x + d·y the sine belongs in b and its negative in c, so a quarter turn takes (1,
    // 0) to (0, 1). The wrapping negation matches the rest of the fixed arithmetic.
    fixed = {cosine, sine, wrappingNeg(sine), cosine};
    tx = ty = 0;
    form = kFixedForm;
}

void MATRIX::setRotationFloat(float degrees) {
    // This radian factor (not pi/180) is part of the rounding contract.
    const double radians = static_cast<double>(degrees) * 0.017453292522222223;
    // Sine and cosine are computed in double and narrowed once, so the elements carry a single
    // float rounding.
    const float s = static_cast<float>(std::sin(radians)), k = static_cast<float>(std::cos(radians));
    real = {k, s, -s, k};
    tx = ty = 0;
    form = kFloatForm;
}

// Keeps the current form, which must therefore be set beforehand. Fixed elements are truncated
// here, while setA to setD round: 0.00001 is 0.65536 units of 1/65536, which becomes 0 here and 1
// through setA.
void MATRIX::setValues(int32_t x, int32_t y, double a, double b, double c, double d) {
    if (isFloat()) {
        real = {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d)};
    } else {
        fixed = {saturatingTruncate(a * 65536.0), saturatingTruncate(b * 65536.0), saturatingTruncate(c * 65536.0),
                 saturatingTruncate(d * 65536.0)};
    }
    tx = x;
    ty = y;
}

namespace {

double elementAsDouble(const MATRIX& m, int32_t fixedValue, float floatValue) {
    return m.isFloat() ? static_cast<double>(floatValue) : fixedValue * (1.0 / 65536.0);
}

// An element set from a double: through float, then into the matrix's form.
void setElement(const MATRIX& m, int32_t& fixedValue, float& floatValue, double v) {
    // The narrowing to float happens for fixed matrices too, so a fixed element set this way
    // carries at most 24 significant bits.
    const float value = static_cast<float>(v);
    if (m.isFloat()) {
        floatValue = value;
    } else {
        fixedValue = floatToFixed(value);
    }
}

}  // namespace

double MATRIX::getA() const { return elementAsDouble(*this, fixed.a, real.a); }
double MATRIX::getB() const { return elementAsDouble(*this, fixed.b, real.b); }
double MATRIX::getC() const { return elementAsDouble(*this, fixed.c, real.c); }
double MATRIX::getD() const { return elementAsDouble(*this, fixed.d, real.d); }
void MATRIX::setA(double v) { setElement(*this, fixed.a, real.a, v); }
void MATRIX::setB(double v) { setElement(*this, fixed.b, real.b, v); }
void MATRIX::setC(double v) { setElement(*this, fixed.c, real.c, v); }
void MATRIX::setD(double v) { setElement(*this, fixed.d, real.d, v); }

MATRIX::FloatLinear MATRIX::linearAsFloat() const {
    if (isFloat()) return real;
    return {fixedToFloat(fixed.a), fixedToFloat(fixed.b), fixedToFloat(fixed.c), fixedToFloat(fixed.d)};
}

// Harmless on a matrix that is already float. A fixed element with more than 24 significant bits
// is rounded on the way.
void MATRIX::toFloat() {
    real = linearAsFloat();
    form = kFloatForm;
}

// The matrix must be in float form, because real is read without a test; callers check isFloat
// first. Elements outside the 16.16 range saturate.
void MATRIX::toFixed() {
    const FloatLinear values = real;
    fixed = {floatToFixed(values.a), floatToFixed(values.b), floatToFixed(values.c), floatToFixed(values.d)};
    form = kFixedForm;
}

void MATRIX::setRectMapping(const SRECT& src, const SRECT& dst, const ContentVersionQuery* player) {
    auto sourceSpan = [](int32_t low, int32_t high) {
        // A zero or negative source span counts as 1, so the divisions below never see a zero
        // divisor.
        const int32_t span = wrappingSub(high, low);
        return span < 2 ? 1 : span;
    };
    const int32_t sw = sourceSpan(src.xmin, src.xmax), sh = sourceSpan(src.ymin, src.ymax);
    const int32_t dw = wrappingSub(dst.xmax, dst.xmin), dh = wrappingSub(dst.ymax, dst.ymin);
    // The vertical translation matches the bottom edges.
    if (isLmv8OrLater(player)) {
        const float a = static_cast<float>(dw) / static_cast<float>(sw);
        const float d = static_cast<float>(dh) / static_cast<float>(sh);
        setScaleFloat(a, d);
        tx = saturatingRound(static_cast<float>(dst.xmin) - a * static_cast<float>(src.xmin));
        // Source edges 10..20 onto 0..40 give d = 4 and ty = 40 - 4 × 20 = -40, which also takes
        // the top edge 10 to 0. When the source span was replaced by 1, only the bottom edges are
        // sure to meet.
        ty = saturatingRound(static_cast<float>(dst.ymax) - d * static_cast<float>(src.ymax));
    } else {
        const int32_t a = dw == 0 ? 0 : fixedDiv(dw, sw);
        const int32_t d = dh == 0 ? 0 : fixedDiv(dh, sh);
        setScale(a, d);
        tx = wrappingSub(dst.xmin, fixedMulRound(src.xmin, a));
        ty = wrappingSub(dst.ymax, fixedMulRound(src.ymax, d));
    }
}

namespace {

// The six-float 2D matrix of the triangle mapping.
struct FloatAffine {
    float a, b, c, d, tx, ty;
};

// The basis of a triangle: its two edges from p0, placed at p0.
FloatAffine triangleBasis(const SPOINT p[3]) {
    // Coordinates become float before they are subtracted, so extreme values cannot overflow an
    // integer. The basis takes (0, 0) to p0, (1, 0) to p1 and (0, 1) to p2.
    auto f = [](int32_t v) { return static_cast<float>(v); };
    return {f(p[1].x) - f(p[0].x), f(p[1].y) - f(p[0].y), f(p[2].x) - f(p[0].x),
            f(p[2].y) - f(p[0].y), f(p[0].x),            f(p[0].y)};
}

// The inverse; a singular matrix inverts to the identity.
FloatAffine invertAffine(const FloatAffine& m) {
    const float det = m.a * m.d - m.b * m.c;
    // The determinant is zero when the three points lie on one line or coincide. The mapping then
    // reduces to the destination basis alone.
    if (det == 0.0f) return {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    const float a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
    // The translation is sent back through the new linear part and negated, so that the matrix
    // followed by its inverse returns a point to where it was.
    return {a, b, c, d, -(m.tx * a + m.ty * c), -(m.tx * b + m.ty * d)};
}

// first followed by second.
FloatAffine concatAffine(const FloatAffine& m1, const FloatAffine& m2) {
    // The translation of m1 passes through m2's linear part before m2's own is added; swapping the
    // arguments gives a different matrix.
    return {m1.a * m2.a + m1.b * m2.c, m1.a * m2.b + m1.b * m2.d,        m1.c * m2.a + m1.d * m2.c,
            m1.c * m2.b + m1.d * m2.d, m1.tx * m2.a + m1.ty * m2.c + m2.tx, m1.tx * m2.b + m1.ty * m2.d + m2.ty};
}

}  // namespace

// Goes from the source triangle to the unit triangle and on to the destination. Source (0,0),
// (10,0), (0,10) onto (5,5), (25,5), (5,15) gives a = 0.1 × 20 = 2, d = 0.1 × 10 = 1 and a
// translation of (5, 5). The result is float whatever the content version.
void MATRIX::setTriangleMapping(const SPOINT src[3], const SPOINT dst[3]) {
    const FloatAffine mapping = concatAffine(invertAffine(triangleBasis(src)), triangleBasis(dst));
    real = {mapping.a, mapping.b, mapping.c, mapping.d};
    tx = saturatingRound(mapping.tx);
    ty = saturatingRound(mapping.ty);
    form = kFloatForm;
}

// Transforms and tests.

SPOINT MATRIX::transformPoint(const SPOINT& in) const {
    const SPOINT moved = deltaTransformPoint(in);
    // The translation is added as an integer after the linear part has been rounded, so it loses
    // no precision in the float form.
    return {wrappingAdd(tx, moved.x), wrappingAdd(ty, moved.y)};
}

SPOINT MATRIX::deltaTransformPoint(const SPOINT& in) const {
    // Each cross term is left out by itself when its element is zero. A sum of two float products
    // rounds the same in either order, so this also serves transformPoint's general case.
    if (isFloat()) {
        const float x = static_cast<float>(in.x), y = static_cast<float>(in.y);
        const float outX = real.c == 0.0f ? real.a * x : real.a * x + real.c * y;
        const float outY = real.b == 0.0f ? real.d * y : real.b * x + real.d * y;
        return {saturatingRound(outX), saturatingRound(outY)};
    }
    // Each product is rounded on its own, with halves going up. With a = c = 0.5 the point (1, 1)
    // gets x = 1 + 1 = 2, where the float branch above gives 1.
    int32_t outX = fixedMulRound(fixed.a, in.x), outY = fixedMulRound(fixed.d, in.y);
    if (fixed.c != 0) outX = wrappingAdd(outX, fixedMulRound(fixed.c, in.y));
    if (fixed.b != 0) outY = wrappingAdd(outY, fixedMulRound(fixed.b, in.x));
    return {outX, outY};
}

// Returns unrounded coordinates. It reads real without testing the form, so the matrix must be
// float.
void MATRIX::transformPointFloat(const float in[2], float out[2]) const {
    // Both inputs are read before out is written, so in and out may be the same array.
    const float x = in[0], y = in[1];
    const float moveX = static_cast<float>(tx), moveY = static_cast<float>(ty);
    if (crossTermsAreZeroWords()) {
        out[0] = real.a * x + moveX;
        out[1] = real.d * y + moveY;
    } else {
        out[0] = (real.c * y + real.a * x) + moveX;
        out[1] = (real.b * x + real.d * y) + moveY;
    }
}

SRECT MATRIX::transformRect(const SRECT& in) const {
    SRECT out;
    if (in.isEmpty()) return out;
    if (!crossTermsAreZeroWords()) {
        // The bounds of the four transformed corners.
        const SPOINT first = transformPoint(in.cornerPoint(0));
        // Starting from a real corner keeps min at or below max throughout, which is why one
        // coordinate can never need both updates in the loop below.
        out = {first.x, first.x, first.y, first.y};
        for (uint32_t corner = 1; corner < 4; ++corner) {
            const SPOINT p = transformPoint(in.cornerPoint(corner));
            if (p.x < out.xmin) {
                out.xmin = p.x;
            } else if (p.x > out.xmax) {
                out.xmax = p.x;
            }
            if (p.y < out.ymin) {
                out.ymin = p.y;
            } else if (p.y > out.ymax) {
                out.ymax = p.y;
            }
        }
        return out;
    }
    // Pure scale and translation: a negative scale still gives an ordered rectangle.
    auto scaleX = [&](int32_t v) {
        return isFloat() ? saturatingRound(real.a * static_cast<float>(v)) : fixedMulRound(fixed.a, v);
    };
    auto scaleY = [&](int32_t v) {
        return isFloat() ? saturatingRound(real.d * static_cast<float>(v)) : fixedMulRound(fixed.d, v);
    };
    // With a = -1 and tx = 100, edges 10 and 30 become -10 and -30; taking min and max before the
    // translation gives 70..90.
    const int32_t x1 = scaleX(in.xmin), x2 = scaleX(in.xmax), y1 = scaleY(in.ymin), y2 = scaleY(in.ymax);
    return {wrappingAdd(std::min(x1, x2), tx), wrappingAdd(std::max(x1, x2), tx), wrappingAdd(std::min(y1, y2), ty),
            wrappingAdd(std::max(y1, y2), ty)};
}

void MATRIX::transformRectCorners(const SRECT& r, SPOINT& p1, SPOINT& p2, SPOINT& p3) const {
    // The copy keeps the corners right even if an output point shares memory with r.
    const SRECT in = r;
    p1 = transformPoint({in.xmin, in.ymin});
    p2 = transformPoint({in.xmax, in.ymin});
    p3 = transformPoint({in.xmin, in.ymax});
}

// Measures how long the diagonal (width, width) becomes and divides by sqrt 2, which blends the
// horizontal and vertical scale into one width. Under the identity a width of 20 has a diagonal of
// about 28, and (28 × 46341 + 0x8000) >> 16 gives 20 again.
int32_t MATRIX::transformStrokeWidth(int32_t width) const {
    const SPOINT v = deltaTransformPoint({width, width});
    // 46341/65536 = 1/sqrt 2.
    const int64_t product = static_cast<int64_t>(pointLength(v)) * 46341;
    const int32_t r = static_cast<int32_t>(static_cast<uint64_t>(product + 0x8000) >> 16);
    // A positive width never drops below 1, however small the scale; a width of 0 may stay 0.
    return width > 0 ? std::max(r, 1) : r;
}

// An exact test that includes the translation, unlike isNearUnitScale, which allows a tolerance
// and ignores tx and ty.
bool MATRIX::isIdentity() const {
    if (tx != 0 || ty != 0) return false;
    if (isFloat()) return real.a == 1.0f && real.b == 0.0f && real.c == 0.0f && real.d == 1.0f;
    return fixed.a == kFixedOne && fixed.b == 0 && fixed.c == 0 && fixed.d == kFixedOne;
}

namespace {

constexpr double kFloatTolerance = 1.0 / 4096.0;  // 2^-12
// In 16.16 units, 16/65536 is the same 2^-12 as the float tolerance.
constexpr int64_t kFixedTolerance = 16;

// The 64-bit parameters keep the difference of two extreme int32 values from overflowing.
int64_t distance(int64_t x, int64_t y) { return x > y ? x - y : y - x; }

}  // namespace

// True for a scale of any positive size with next to no rotation or skew. A mirrored axis fails
// through the sign tests, and the translation plays no part.
bool MATRIX::isUprightScale() const {
    if (isFloat()) {
        return std::fabs(static_cast<double>(real.b)) <= kFloatTolerance &&
               std::fabs(static_cast<double>(real.c)) <= kFloatTolerance && real.a > 0.0f && real.d > 0.0f;
    }
    return distance(fixed.b, 0) <= kFixedTolerance && distance(fixed.c, 0) <= kFixedTolerance && fixed.a > 0 &&
           fixed.d > 0;
}

bool MATRIX::isNearUnitScale() const {
    if (isFloat()) {
        auto near = [](float v, double target) { return std::fabs(static_cast<double>(v) - target) <= kFloatTolerance; };
        return near(real.a, 1.0) && near(real.b, 0.0) && near(real.c, 0.0) && near(real.d, 1.0);
    }
    return distance(fixed.a, kFixedOne) <= kFixedTolerance && distance(fixed.b, 0) <= kFixedTolerance &&
           distance(fixed.c, 0) <= kFixedTolerance && distance(fixed.d, kFixedOne) <= kFixedTolerance;
}

// Rectangles stay rectangles when either the cross terms or the diagonal terms are both zero, the
// latter being a quarter turn. The comparisons are exact, so a cosine that rounding left slightly
// off zero counts as non-rectilinear.
bool MATRIX::isNonRectilinear() const {
    if (isFloat()) {
        return !((real.b == 0.0f && real.c == 0.0f) || (real.a == 0.0f && real.d == 0.0f));
    }
    return !((fixed.b == 0 && fixed.c == 0) || (fixed.a == 0 && fixed.d == 0));
}

// Applies m1 first and m2 after it. When the forms differ, the fixed operand is left converted to
// float for the caller too.
void MATRIX::concat(MATRIX& m1, MATRIX& m2, MATRIX& out) {
    // Building the product in a local lets out be m1 or m2, as in an accumulating concat(acc, m,
    // acc). The fixed branch sets no form, so it relies on a new MATRIX starting out fixed.
    MATRIX result;
    // A fixed zero converts to 0.0f, so an answer found before the conversion still holds after
    // it.
    const bool shortcut = m1.crossTermsAreZeroWords() && m2.crossTermsAreZeroWords();
    if (m1.isFloat() || m2.isFloat()) {
        // Both operands turn float in place.
        if (m1.form != kFloatForm) m1.toFloat();
        if (m2.form != kFloatForm) m2.toFloat();
        const FloatLinear& p = m1.real;
        const FloatLinear& q = m2.real;
        const float x = static_cast<float>(m1.tx), y = static_cast<float>(m1.ty);
        result.form = kFloatForm;
        if (shortcut) {
            result.real = {p.a * q.a, 0.0f, 0.0f, p.d * q.d};
            // The moved translation is rounded before m2's integer translation is added;
            // concatFloat instead adds everything in float and rounds once.
            result.tx = wrappingAdd(m2.tx, saturatingRound(q.a * x));
            result.ty = wrappingAdd(m2.ty, saturatingRound(q.d * y));
        } else {
            result.real = {p.a * q.a + p.b * q.c, p.a * q.b + p.b * q.d, p.c * q.a + p.d * q.c, p.c * q.b + p.d * q.d};
            result.tx = wrappingAdd(m2.tx, saturatingRound(q.a * x + q.c * y));
            result.ty = wrappingAdd(m2.ty, saturatingRound(q.d * y + q.b * x));
        }
    } else {
        const FixedLinear& p = m1.fixed;
        const FixedLinear& q = m2.fixed;
        if (shortcut) {
            result.fixed = {fixedMulRound(q.a, p.a), 0, 0, fixedMulRound(q.d, p.d)};
            result.tx = wrappingAdd(m2.tx, fixedMulRound(q.a, m1.tx));
            result.ty = wrappingAdd(m2.ty, fixedMulRound(q.d, m1.ty));
        } else {
            auto sum = [](int32_t x, int32_t y) { return wrappingAdd(x, y); };
            // Every product is rounded separately and the sums wrap, the same arithmetic that
            // deltaTransformPoint uses.
            result.fixed = {sum(fixedMulRound(p.a, q.a), fixedMulRound(p.b, q.c)),
                            sum(fixedMulRound(p.a, q.b), fixedMulRound(p.b, q.d)),
                            sum(fixedMulRound(p.c, q.a), fixedMulRound(p.d, q.c)),
                            sum(fixedMulRound(p.c, q.b), fixedMulRound(p.d, q.d))};
            result.tx = sum(sum(fixedMulRound(q.a, m1.tx), fixedMulRound(q.c, m1.ty)), m2.tx);
            result.ty = sum(sum(fixedMulRound(q.b, m1.tx), fixedMulRound(q.d, m1.ty)), m2.ty);
        }
    }
    out = result;
}

// Leaves both operands unchanged, unlike concat, and always produces a float matrix. Everything is
// read into locals before out is written, so out may be either operand.
void MATRIX::concatFloat(const MATRIX& m1, const MATRIX& m2, MATRIX& out, bool roundHalfUp) {
    const FloatLinear p = m1.linearAsFloat(), q = m2.linearAsFloat();
    const float x = static_cast<float>(m1.tx), y = static_cast<float>(m1.ty);
    const float moveX = static_cast<float>(m2.tx), moveY = static_cast<float>(m2.ty);
    const float newX = (y * q.c) + (x * q.a + moveX);
    const float newY = (y * q.d + moveY) + x * q.b;
    // With m1.tx = 3, q.a = 0.5 and m2.tx = 1 the sum is 2.5: rounding half up gives 3 and
    // rounding to even gives 2. concat would give 2 + 1 = 3.
    auto toInteger = [&](float v) { return roundHalfUp ? saturatingTruncate(std::floor(v + 0.5f)) : saturatingRound(v); };
    out.real = {p.a * q.a + p.b * q.c, p.a * q.b + p.b * q.d, p.c * q.a + p.d * q.c, p.c * q.b + p.d * q.d};
    out.tx = toInteger(newX);
    out.ty = toInteger(newY);
    out.form = kFloatForm;
}

namespace {

// Zero or denormal: the float has no exponent bits.
bool hasZeroExponent(float v) { return (std::bit_cast<uint32_t>(v) & 0x7f800000u) == 0; }

bool invertFloat(const MATRIX& m, MATRIX& out) {
    const MATRIX::FloatLinear& e = m.real;
    MATRIX::FloatLinear inverse;
    if (e.b == 0.0f && e.c == 0.0f) {
        // Denormals are refused along with zero because the reciprocal of a very small one
        // overflows to infinity.
        if (hasZeroExponent(e.a) || hasZeroExponent(e.d)) return false;
        inverse = {1.0f / e.a, 0.0f, 0.0f, 1.0f / e.d};
        // A scale of 2 with tx = 10 inverts to a scale of 0.5 with tx = -5.
        out.tx = wrappingNeg(saturatingRound(inverse.a * static_cast<float>(m.tx)));
        out.ty = wrappingNeg(saturatingRound(inverse.d * static_cast<float>(m.ty)));
    } else {
        const float det = e.a * e.d - e.b * e.c;
        if (det == 0.0f) return false;
        inverse = {e.d / det, -e.b / det, -e.c / det, e.a / det};
        const float x = static_cast<float>(m.tx), y = static_cast<float>(m.ty);
        out.tx = wrappingNeg(saturatingRound(inverse.a * x + inverse.c * y));
        out.ty = wrappingNeg(saturatingRound(inverse.b * x + inverse.d * y));
    }
    // The linear part is stored last because e refers to m's elements, and out may be the same
    // matrix as m.
    out.real = inverse;
    out.form = MATRIX::kFloatForm;
    return true;
}

// The shift that brings the top bit of the elements' magnitudes to bit 29 (0 when it is at 24 or
// above), so that the fixed determinant keeps its precision.
int determinantShift(const MATRIX::FixedLinear& e) {
    uint32_t bits = unsignedAbs(e.a) | unsignedAbs(e.b) | unsignedAbs(e.c) | unsignedAbs(e.d);
    if (bits >= (1u << 24)) return 0;
    int shift = 0;
    // At least one element must be non-zero or this loop would not end; the caller ensures it by
    // handling b = c = 0 beforehand. A step of 6 from below bit 24 reaches bit 29 at most, so
    // nothing is shifted out.
    while (bits < (1u << 24)) {
        bits <<= 6;
        shift += 6;
    }
    while (bits < (1u << 29)) {
        bits <<= 1;
        shift += 1;
    }
    return shift;
}

bool invertFixed(const MATRIX& m, MATRIX& out) {
    const MATRIX::FixedLinear& e = m.fixed;
    MATRIX inverse;
    // Without cross terms each scale is inverted directly, which avoids the precision loss of
    // going through a determinant.
    if (e.b == 0 && e.c == 0) {
        if (e.a == 0 || e.d == 0) return false;
        inverse.fixed = {fixedDiv(kFixedOne, e.a), 0, 0, fixedDiv(kFixedOne, e.d)};
        inverse.tx = wrappingNeg(fixedMulRound(m.tx, inverse.fixed.a));
        inverse.ty = wrappingNeg(fixedMulRound(m.ty, inverse.fixed.d));
        out = inverse;
        return true;
    }
    // The determinant at a scale that keeps its precision, and the elements brought to that scale.
    const int f = determinantShift(e);
    // The product of two 16.16 elements has 32 fraction bits, and g of them are dropped to leave
    // 2·f. If the largest magnitude is 1.0 (0x10000), f is 13 and g is 6; elements are then
    // shifted left by 2·13 - 16 = 10, so that their quotient by the determinant comes out in
    // 16.16.
    const int g = 32 - 2 * f;
    int32_t det = 0;
    int elementShift = 16;
    if (g > 0) {
        const int64_t half = int64_t{1} << (g - 1);
        const int64_t ad = (static_cast<int64_t>(e.a) * e.d + half) >> g;
        const int64_t bc = (static_cast<int64_t>(e.b) * e.c + half) >> g;
        det = static_cast<int32_t>(ad - bc);
        elementShift = 2 * f - 16;
    } else {
        // Here f is at least 16, so every element is below 2^14 and the whole determinant fits in
        // 32 bits without dropping any. The element shift then stays at 16.
        det = wrappingSub(wrappingMul(e.a, e.d), wrappingMul(e.b, e.c));
    }
    // The determinant may also have been rounded to zero, so a nearly singular matrix can be
    // refused as well.
    if (det == 0) return false;
    auto atScale = [&](int32_t v) {
        return static_cast<int32_t>(elementShift >= 0 ? static_cast<int64_t>(v) * (int64_t{1} << elementShift)
                                                      : static_cast<int64_t>(v) >> -elementShift);
    };
    auto divided = [&](int32_t v) {
        const int32_t shifted = atScale(v);
        return shifted == 0 ? 0 : fixedDiv(shifted, det);
    };
    inverse.fixed = {divided(e.d), wrappingNeg(divided(e.b)), wrappingNeg(divided(e.c)), divided(e.a)};
    // The translation moves back through the new linear part.
    const SPOINT moved = inverse.deltaTransformPoint({m.tx, m.ty});
    inverse.tx = wrappingNeg(moved.x);
    inverse.ty = wrappingNeg(moved.y);
    out = inverse;
    return true;
}

}  // namespace

// On failure out becomes the identity in the form the content version asks for, not necessarily
// the form of m, and false is returned. A caller that ignores the result still holds a usable
// matrix. out may be the same object as m.
bool MATRIX::invert(const MATRIX& m, MATRIX& out, const ContentVersionQuery* player) {
    const bool inverted = m.isFloat() ? invertFloat(m, out) : invertFixed(m, out);
    if (!inverted) out.setIdentity(player);
    return inverted;
}

// Both matrices must be fixed, since the form is not tested. One tolerance serves two units: 16
// means 1/4096 for an element but 16 whole units for the translation.
bool MATRIX::equalsWithin(const MATRIX& m1, const MATRIX& m2, int32_t tolerance) {
    const FixedLinear& p = m1.fixed;
    const FixedLinear& q = m2.fixed;
    return distance(p.a, q.a) <= tolerance && distance(p.b, q.b) <= tolerance && distance(p.c, q.c) <= tolerance &&
           distance(p.d, q.d) <= tolerance && distance(m1.tx, m2.tx) <= tolerance &&
           distance(m1.ty, m2.ty) <= tolerance;
}

// Both matrices must be float. The translations are integers, so a tolerance below 1 requires them
// to be equal.
bool MATRIX::equalsWithinFloat(const MATRIX& m1, const MATRIX& m2, float tolerance) {
    auto near = [&](float x, float y) {
        return std::fabs(static_cast<double>(x) - static_cast<double>(y)) <= static_cast<double>(tolerance);
    };
    const FloatLinear& p = m1.real;
    const FloatLinear& q = m2.real;
    return near(p.a, q.a) && near(p.b, q.b) && near(p.c, q.c) && near(p.d, q.d) &&
           static_cast<double>(distance(m1.tx, m2.tx)) <= tolerance &&
           static_cast<double>(distance(m1.ty, m2.ty)) <= tolerance;
}

// m2 is converted in place to the form of m1, which stays unchanged. A tolerance16 of 16 becomes
// about 0.00024 in the float case, where the translations must then match exactly, while the fixed
// case lets them differ by 16.
bool MATRIX::nearEquals(const MATRIX& m1, MATRIX& m2, int32_t tolerance16) {
    if (m1.isFloat()) {
        if (!m2.isFloat()) m2.toFloat();
        return equalsWithinFloat(m1, m2, static_cast<float>(tolerance16 * (1.0 / 65536.0)));
    }
    if (m2.isFloat()) m2.toFixed();
    return equalsWithin(m1, m2, tolerance16);
}

// Compares the linear parts exactly and ignores the translation. Both matrices may be left in
// another form; for older content, floats that round to the same 16.16 value compare equal.
bool MATRIX::equals2x2(MATRIX& m1, MATRIX& m2, const ContentVersionQuery* player) {
    if (isLmv8OrLater(player)) {
        if (!m1.isFloat()) m1.toFloat();
        if (!m2.isFloat()) m2.toFloat();
        return m1.real.a == m2.real.a && m1.real.b == m2.real.b && m1.real.c == m2.real.c && m1.real.d == m2.real.d;
    }
    if (m1.isFloat()) m1.toFixed();
    if (m2.isFloat()) m2.toFixed();
    return m1.fixed.a == m2.fixed.a && m1.fixed.b == m2.fixed.b && m1.fixed.c == m2.fixed.c && m1.fixed.d == m2.fixed.d;
}

void MATRIX::decompose(const MATRIX& m, int32_t scale[2], int32_t& angle16, bool* skewed, int32_t version) {
    // The elements in 16.16, rounded to nearest even in double.
    const int32_t a16 = saturatingRound(m.getA() * 65536.0), b16 = saturatingRound(m.getB() * 65536.0);
    const int32_t c16 = saturatingRound(m.getC() * 65536.0), d16 = saturatingRound(m.getD() * 65536.0);
    // The rows (a, b) and (c, d) are the images of the x and y axes, so their lengths are the
    // scales and the direction of the first is the angle. With a = 0 and b = 2 the first scale is
    // 131072 (2.0) at 90 degrees.
    scale[0] = pointLength({a16, b16});
    scale[1] = pointLength({c16, d16});
    angle16 = fixedAtan2Deg(b16, a16);
    if (skewed == nullptr) return;
    // Rebuild the matrix from the scale and rotation alone; a skew or mirror image differs.
    MATRIX copy = m;
    // The rebuilt matrix has no translation, and the comparison would otherwise count it as a
    // difference.
    copy.tx = copy.ty = 0;
    if (copy.isFloat()) copy.toFixed();
    MATRIX scaling, rotation, rebuilt;
    scaling.setScale(scale[0], scale[1]);
    rotation.setRotation(angle16);
    // The scale comes before the rotation, so each row is a rotated axis times its own length.
    // Lengths carry no sign: a = -1, d = 1 gives scales of 1 and an angle of 180 degrees, which
    // rebuilds d as -1 and so reports skew.
    concat(scaling, rotation, rebuilt);
    // The tolerance grows with the smaller scale, 1/256 of it but at least 16 units: a scale of
    // 1.0 allows 65536 >> 8 = 256.
    const int32_t tolerance = std::max(16, std::min(scale[0], scale[1]) >> 8);
    *skewed = version >= 9 ? !nearEquals(copy, rebuilt, tolerance) : !equalsWithin(copy, rebuilt, tolerance);
}

}  // namespace lumio
