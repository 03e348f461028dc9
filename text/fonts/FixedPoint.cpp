/*
 * Rounding arithmetic on 16.16, 2.30 and 2.14 integers, with a few helpers for matrices, bounds,
 * contour area and byte copies. Products are formed in 64 bits, apart from the short 2.14 form,
 * and then shifted back to their format. The divisions share roundedDivide, and the square roots
 * share roundedSqrt; each caller scales its operand first so that the integer result comes out in
 * the wanted format. No state is kept between calls.
 */
#include "text/fonts/FixedPoint.h"

#include <cstring>

namespace lumio::fonts {

namespace {

constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

// A product shifted right by `shift` with rounding, saturating when the product reaches the limit
// where the shifted value no longer fits.
int32_t roundedShift(int64_t product, int shift) {
    const int64_t limit = int64_t{1} << (31 + shift);
    if (product >= limit) return kMax;
    if (product < -(limit - 1)) return kMin;
    // Adding half a unit before an arithmetic shift sends ties upward: 1.5 becomes 2 and -1.5
    // becomes -1. Division below rounds ties away from zero instead.
    return static_cast<int32_t>((product + (int64_t{1} << (shift - 1))) >> shift);
}

// n / d rounded to nearest: half of |d| added to |n| before dividing, the sign applied after.
int32_t roundedDivide(__int128 n, int64_t d, bool zeroNegative) {
    // The caller passes the dividend's sign in zeroNegative; a zero dividend over zero therefore
    // gives the maximum.
    if (d == 0) return zeroNegative ? kMin : kMax;
    bool negative = (n < 0) != (d < 0);
    // The common case in 64 bits: the same result without a 128-bit division.
    constexpr int64_t kNarrow = int64_t{1} << 61;
    // Below 2^61 on both sides, negation and the added half divisor cannot overflow 64 bits. For
    // -7 / 2, (7 + 1) / 2 = 4, giving -4.
    if (n > -kNarrow && n < kNarrow && d > -kNarrow && d < kNarrow) {
        const uint64_t magnitude = static_cast<uint64_t>(n < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n));
        const uint64_t divisor = static_cast<uint64_t>(d < 0 ? -d : d);
        const uint64_t quotient = (magnitude + divisor / 2) / divisor;
        // A magnitude of exactly 2^31 is still representable when negative, so the limit is one
        // higher than on the positive side.
        if (negative) return quotient > (uint64_t{1} << 31) ? kMin : static_cast<int32_t>(-static_cast<int64_t>(quotient));
        return quotient > static_cast<uint64_t>(kMax) ? kMax : static_cast<int32_t>(quotient);
    }
    __int128 magnitude = n < 0 ? -n : n;
    __int128 divisor = d < 0 ? -__int128{d} : __int128{d};
    __int128 quotient = (magnitude + divisor / 2) / divisor;
    if (negative) {
        return quotient > __int128{1} << 31 ? kMin : static_cast<int32_t>(-quotient);
    }
    return quotient > kMax ? kMax : static_cast<int32_t>(quotient);
}

// Integer square root of a 128-bit value rounded to nearest, by the bit-by-bit method.
unsigned __int128 roundedSqrt(unsigned __int128 value) {
    unsigned __int128 root = 0;
    // The highest power of four in 128 bits. It is lowered to the first one not above value; for
    // zero it runs down to 0 and the root stays 0.
    unsigned __int128 bit = static_cast<unsigned __int128>(1) << 126;
    while (bit > value) bit >>= 2;
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    // value now holds the remainder n - root^2; round up when it exceeds root.
    if (value > root) ++root;
    return root;
}

}  // namespace

int32_t fixedAdd(int32_t a, int32_t b) { return saturate(int64_t{a} + b); }

int32_t fixedMultiply(int32_t a, int32_t b) {
    int64_t product = int64_t{a} * b;
    if (product >= int64_t{1} << 47) return kMax;
    if (product < -((int64_t{1} << 47) - 1)) return kMin;
    // 0x8000 is half of the last 16.16 place: 1.5 * 1.5 is 0x18000 * 0x18000 = 0x240000000, which
    // shifts to 0x24000, or 2.25.
    return static_cast<int32_t>((product + 0x8000) >> 16);
}

int32_t fixedDivide(int32_t dividend, int32_t divisor) {
    // Scaling the dividend by 2^16 keeps the quotient in 16.16: 1.0 / 3.0 gives 21845.
    return roundedDivide(static_cast<__int128>(dividend) * 65536, divisor, dividend < 0);
}

int32_t fixedMulDiv(int32_t a, int32_t b, int32_t c) {
    int64_t product = int64_t{a} * b;
    return roundedDivide(product, c, product < 0);
}

int32_t fractionMultiply(int32_t a, int32_t b) { return roundedShift(int64_t{a} * b, 30); }

int32_t fractionDivide(int32_t a, int32_t b) {
    return roundedDivide(static_cast<__int128>(a) << 30, b, a < 0);
}

int32_t fractionSqrt(int32_t a) {
    // Negative input has no root and gives the minimum, as in wideSqrt.
    if (a < 0) return kMin;
    // sqrt(a / 2^30) * 2^30 = sqrt(a * 2^30).
    return saturate(static_cast<int64_t>(roundedSqrt(static_cast<unsigned __int128>(a) << 30)));
}

int32_t wideDivide(int64_t n, int32_t d) { return roundedDivide(n, d, n < 0); }

int32_t wideSqrt(int64_t n) {
    if (n < 0) return kMin;
    // sqrt(n / 2^32) * 2^16 = sqrt(n).
    unsigned __int128 root = roundedSqrt(static_cast<unsigned __int128>(n));
    // The root of a large 64-bit value can reach about 2^31.5, so it needs the clamp.
    return root > static_cast<unsigned __int128>(kMax) ? kMax : static_cast<int32_t>(root);
}

WideProduct wideMultiply(int32_t a, int32_t b) {
    int64_t product = int64_t{a} * b;
    // The halves recombine as high * 2^32 + low, with the sign in high alone: -1 * 1 gives high -1
    // and low 0xFFFFFFFF.
    return {static_cast<int32_t>(product >> 32), static_cast<uint32_t>(product)};
}

int32_t wideMulDiv(int32_t a, int32_t b, int32_t c) {
    int64_t product = int64_t{a} * b;
    return roundedDivide(product, c, product < 0);
}

int32_t multiply2Dot14(int32_t a, int32_t b) { return saturate((int64_t{a} * b + 8192) >> 14); }

int32_t multiply2Dot14Short(int32_t a, int32_t b) {
    // Unsigned arithmetic makes an overflow wrap instead of being undefined. The result agrees
    // with multiply2Dot14 as long as the product plus 8192 fits in a signed 32-bit value.
    return static_cast<int32_t>((static_cast<uint32_t>(a) * static_cast<uint32_t>(b) + 8192u)) >> 14;
}

// The result applies m first and s second: m's translation passes through s before s.e and s.f are
// added. A 2.30 term times a 16.16 term, shifted by 30, stays in 16.16.
FontMatrix concatFontMatrix(const FontMatrix& m, const FontMatrix& s) {
    auto sum = [](int32_t x, int32_t y) { return saturate(int64_t{x} + y); };
    return {
        sum(fractionMultiply(m.a, s.a), fractionMultiply(m.b, s.c)),
        sum(fractionMultiply(m.a, s.b), fractionMultiply(m.b, s.d)),
        sum(fractionMultiply(m.c, s.a), fractionMultiply(m.d, s.c)),
        sum(fractionMultiply(m.c, s.b), fractionMultiply(m.d, s.d)),
        sum(sum(fractionMultiply(m.e, s.a), fractionMultiply(m.f, s.c)), s.e),
        sum(sum(fractionMultiply(m.e, s.b), fractionMultiply(m.f, s.d)), s.f),
    };
}

int32_t floorToThree(int32_t a) {
    int32_t remainder = a % 3;
    // The C++ remainder takes the sign of a, so it is moved into 0..2 to round toward minus
    // infinity: -4 gives -6, not -3.
    if (remainder < 0) remainder += 3;
    return a - remainder;
}

int32_t ceilToThree(int32_t a) {
    int32_t floor = floorToThree(a);
    return floor == a ? a : floor + 3;
}

// Inverted limits, so that the first includePoint sets all four sides.
FixedBounds emptyBounds() { return {kMax, kMax, kMin, kMin}; }

void addCrossProduct(int64_t& area, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Equal to x0 * y1 - x1 * y0; summed around a closed contour, this is twice its signed area.
    area += int64_t{x0} * (int64_t{y1} - y0) - (int64_t{x1} - x0) * y0;
}

int copyBytes(void* destination, size_t destinationSize, const void* source, size_t sourceSize) {
    if (!destination || !source) return -1;
    if (destinationSize < sourceSize) return -2;
    // memmove allows the two ranges to overlap.
    std::memmove(destination, source, sourceSize);
    return 0;
}

}  // namespace lumio::fonts
