#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace lumio::fonts {

// Integer fixed point of the font engine: 16.16 for coordinates and scales, 2.30 for fractions,
// 2.14 for unit vectors. Every operation saturates to the signed 32-bit range instead of wrapping;
// rounding is to nearest.

// 1.0 in 16.16.
inline constexpr int32_t kOne16Dot16 = 0x10000;

// A 64-bit value held at the nearest signed 32-bit limit.
[[nodiscard]] constexpr int32_t saturate(int64_t value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// Sum of two fixed values.
[[nodiscard]] int32_t fixedAdd(int32_t a, int32_t b);
// 16.16 product rounded from the 64-bit product.
[[nodiscard]] int32_t fixedMultiply(int32_t a, int32_t b);
// 16.16 quotient rounded; a zero divisor gives the extreme of the dividend's sign.
[[nodiscard]] int32_t fixedDivide(int32_t dividend, int32_t divisor);
// a * b / c in 64-bit arithmetic, rounded.
[[nodiscard]] int32_t fixedMulDiv(int32_t a, int32_t b, int32_t c);

// 2.30 fractions.
[[nodiscard]] int32_t fractionMultiply(int32_t a, int32_t b);
[[nodiscard]] int32_t fractionDivide(int32_t a, int32_t b);
[[nodiscard]] int32_t fractionSqrt(int32_t a);

// 64-bit intermediates.
struct WideProduct {
    int32_t high;
    uint32_t low;
};
[[nodiscard]] int32_t wideDivide(int64_t n, int32_t d);
// Square root of a 32.32 value as 16.16.
[[nodiscard]] int32_t wideSqrt(int64_t n);
[[nodiscard]] WideProduct wideMultiply(int32_t a, int32_t b);
[[nodiscard]] int32_t wideMulDiv(int32_t a, int32_t b, int32_t c);

[[nodiscard]] int32_t multiply2Dot14(int32_t a, int32_t b);
// For small operands: the product is formed in 32 bits.
[[nodiscard]] int32_t multiply2Dot14Short(int32_t a, int32_t b);

// A 2.30 font matrix [a b c d e f] times a 16.16 scale matrix, each term by fractionMultiply.
struct FontMatrix {
    int32_t a, b, c, d, e, f;
};
[[nodiscard]] FontMatrix concatFontMatrix(const FontMatrix& fontMatrix, const FontMatrix& matrix);

[[nodiscard]] int32_t floorToThree(int32_t a);
[[nodiscard]] int32_t ceilToThree(int32_t a);

struct FixedBounds {
    int32_t xMin, yMin, xMax, yMax;
};
[[nodiscard]] FixedBounds emptyBounds();
// Inline: the recorder and the rasteriser call it for every point they receive.
inline void includePoint(FixedBounds& bounds, int32_t x, int32_t y) {
    // Stores of the lesser and greater, which compile to conditional moves: whether a point of a
    // contour widens the bounds goes either way, point after point.
    bounds.xMin = std::min(bounds.xMin, x);
    bounds.yMin = std::min(bounds.yMin, y);
    bounds.xMax = std::max(bounds.xMax, x);
    bounds.yMax = std::max(bounds.yMax, y);
}

// area += x0 * (y1 - y0) - (x1 - x0) * y0, in 64-bit.
void addCrossProduct(int64_t& area, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Copies source into destination when it fits: 0; -1 for a null pointer; -2 when the destination is
// smaller (nothing copied).
int copyBytes(void* destination, size_t destinationSize, const void* source, size_t sourceSize);

}  // namespace lumio::fonts
