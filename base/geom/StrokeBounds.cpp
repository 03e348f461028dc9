/*
 * Turns the gap between plain and stroked bounds into padding around the transformed plain bounds.
 * strokeReach measures that gap before the matrix applies, the mode chooses which converted form
 * of it to use, and rectInflate adds the result on every side.
 */
#include "base/geom/StrokeBounds.h"

#include <algorithm>
#include <cstdlib>

#include "base/geom/RectOps.h"

namespace lumio {

namespace {

// How far the stroke bounds reach beyond the plain bounds on their widest side.
int32_t strokeReach(const SRECT& plain, const SRECT& stroked) {
    if (plain.isEmpty() || stroked.isEmpty()) return 0;
    const int64_t reach = std::max({static_cast<int64_t>(plain.xmin) - stroked.xmin,
                                    static_cast<int64_t>(stroked.xmax) - plain.xmax,
                                    static_cast<int64_t>(plain.ymin) - stroked.ymin,
                                    static_cast<int64_t>(stroked.ymax) - plain.ymax, int64_t{0}});
    // The cap leaves room for later steps: even after the factor of 1.42, 2 · r stays below 2^31.
    return static_cast<int32_t>(std::min<int64_t>(reach, INT32_MAX / 4));
}

// Half, rounded up, of the larger component of (2r, 2r) under the matrix without translation.
int32_t transformedHalfReach(const MATRIX& matrix, int32_t r) {
    const SPOINT v = matrix.deltaTransformPoint({2 * r, 2 * r});
    const int64_t larger = std::max(std::llabs(v.x), std::llabs(v.y));
    // A transformed vector of (60, -101) gives (101 + 1) / 2 = 51.
    return static_cast<int32_t>((larger + 1) / 2);
}

}  // namespace

SRECT padStrokeBounds(const SRECT& withoutStrokes, const SRECT& withStrokes, const MATRIX& matrix,
                      const StrokePaddingInputs& inputs) {
    SRECT out = matrix.transformRect(withoutStrokes);
    if (out.isEmpty()) return out;
    int32_t r = strokeReach(withoutStrokes, withStrokes);
    // The factor lies just above the square root of 2; a reach of 100 becomes 142.
    if (matrix.isNonRectilinear()) r = static_cast<int32_t>(static_cast<int64_t>(r) * 142 / 100);
    const uint32_t mode = inputs.hasScale9Grid ? 2 : (inputs.lineScaleFlags & 3);
    const int32_t scaledPad = (matrix.transformStrokeWidth(2 * r) + 1) / 2;
    // r is in twips, twenty to the pixel, so 40 at a supersampling of 4 gives 8.
    const int32_t unscaledPad = static_cast<int32_t>(static_cast<int64_t>(r) * inputs.supersampling / 20);
    int32_t pad = scaledPad;
    // The matrix still counts in this mode: the pad is at least the transformed half reach.
    if (mode == 2) pad = std::max(unscaledPad, transformedHalfReach(matrix, r));
    if (mode == 3) pad = std::max(std::max(unscaledPad, scaledPad), transformedHalfReach(matrix, r));
    out = rectInflate(out, pad);
    // An empty result is left alone so that all its fields keep the sentinel.
    if (inputs.contentVersion >= 9 && !out.isEmpty()) {
        const int32_t spill = (inputs.supersampling + 1) / 2;
        out.xmax += spill;
        out.ymax += spill;
    }
    return out;
}

}  // namespace lumio
