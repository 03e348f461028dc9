#pragma once

#include <cstdint>

namespace lumio::fonts {

// Integer arithmetic shared by the glyph scalers beyond FixedPoint.h. Number formats: 26.6 for
// point coordinates and distances (1/64 pixel), 2.14 for unit vectors, 16.16 for matrices and
// scales, 2.30 for the intermediate of vector normalisation, font units for glyph data.

// (a * 16384) / b truncated toward zero, then truncated to 16 bits.
[[nodiscard]] int32_t divide14To16(int32_t a, int32_t b);
[[nodiscard]] int32_t maxAbs(int32_t a, int32_t b);
// k when n = 2^k, else -1 (also for 0).
[[nodiscard]] int32_t log2Exact(uint32_t n);
// Number of trailing zero bits of a non-zero value.
[[nodiscard]] int32_t trailingZeros(uint32_t n);

// A unit vector in 2.14.
struct UnitVector {
    int32_t x, y;
};
// The direction of (dx, dy) as a 2.14 unit vector; (0, 0) gives (1, 0).
[[nodiscard]] UnitVector normalizeVector(int32_t dx, int32_t dy);

// A 3x3 16.16 matrix in row order a b u / c d v / e f w: (x, y) maps to (a x + c y + e, b x + d y + f).
struct ScalerMatrix {
    int32_t a, b, u;
    int32_t c, d, v;
    int32_t e, f, w;
};

// Classification of the linear part (a, b, c, d).
[[nodiscard]] bool isUniformPositive(const ScalerMatrix& m);
[[nodiscard]] bool isIdentity(const ScalerMatrix& m);
[[nodiscard]] bool isAxisAlignedPositive(const ScalerMatrix& m);
[[nodiscard]] bool hasUnitScales(const ScalerMatrix& m);
[[nodiscard]] bool isRotated(const ScalerMatrix& m);
[[nodiscard]] bool isNear45Degrees(const ScalerMatrix& m);
// 0 (a, d > 0), 1 (a = d = 0, c < 0 < b), 2 (a, d < 0), 3 (a = d = 0, b < 0 < c), else 4.
[[nodiscard]] int32_t matrixQuadrant(const ScalerMatrix& m);

// How one conversion of font units into 26.6 pixels is computed.
enum class ScaleFunction : uint8_t { FixedMultiply, Divide, Shift };

// One conversion of font units into 26.6 pixels: ratio = multiplier / divisor in 16.16.
struct ScaleRecord {
    int32_t ratio = 0;
    int32_t divisor = 1;
    int32_t multiplier = 0;
    int32_t shift = 0;
    ScaleFunction function = ScaleFunction::Shift;
};

// Chooses the conversion for a 16.16 scale (pixels per em) and the denominator unitsPerEm * 65536.
void chooseScale(ScaleRecord& record, int32_t scale, int64_t denominator);
// One value in font units to 26.6 pixels.
[[nodiscard]] int32_t scaleValue(const ScaleRecord& record, int32_t value);
// Every element, in place.
void scaleValues(const ScaleRecord& record, int32_t* values, uint32_t count);
// Every element of from into to (count of each; they may be the same array).
void scaleValuesInto(const ScaleRecord& record, const int32_t* from, int32_t* to, uint32_t count);
// Values held as font units * 64, in place, into 26.6 pixels.
void scaleValuesTimes64(const ScaleRecord& record, int32_t* values, uint32_t count);
// A 26.6 value back into font units * 64.
[[nodiscard]] int32_t unscaleTimes64(const ScaleRecord& record, int32_t value);

// What setupTransformation derives from a glyph transform.
struct TransformScales {
    ScaleRecord x, y, cvt;
    int32_t xScale = 0, yScale = 0;                  // 16.16 pixels per em, possibly rounded
    int32_t xScaleUnrounded = 0, yScaleUnrounded = 0;
    int32_t xRatio = 0x10000, yRatio = 0x10000;      // 16.16 stretch against the CVT scale
    int32_t ppem = 0;                                 // whole pixels
    int32_t pointSize = 0;                            // 16.16, rounded to whole points
    bool squareScaling = false;
    bool uniformPositive = false;
    bool rotated = false;
    bool stretched = false;
};

// Scales the matrix to pixels, folds its projective column, derives the scales and conversions;
// returns the y ppem rounded to whole pixels.
int32_t setupTransformation(TransformScales& out, bool integerPpem, ScalerMatrix& matrix, uint32_t unitsPerEm,
                            int32_t pointSize, int32_t xResolution, int32_t yResolution);
// The class word the scan-control decision reads: y ppem capped at 255 plus the matrix flags.
[[nodiscard]] int32_t transformClassWord(const ScalerMatrix& matrix, int32_t yPpem);

// The conversions of a composite component from its accumulated matrix.
void setupComponentScale(ScaleRecord& x, ScaleRecord& y, const ScalerMatrix& accumulated, uint32_t unitsPerEm);
// The 2x2 component matrix (a, b / c, d) times the first two rows of the accumulated matrix.
void concatComponentMatrix(int32_t a, int32_t b, int32_t c, int32_t d, ScalerMatrix& accumulated);
// Applies the linear part, divided by the scales, to the points and multiplies by the factors.
void transformPoints(uint32_t count, int32_t* xs, int32_t* ys, const ScalerMatrix& matrix, int32_t xScale,
                     int32_t yScale, int32_t xFactor, int32_t yFactor);

}  // namespace lumio::fonts
