/*
 * Sends a point through three matrices in turn, picking the middle one by where the first has put
 * the point, so the grid is compared in the space that pre maps into.
 */
#include "display/paths/Scale9Transform.h"

#include "base/geom/SaturatingConversion.h"

namespace lumio {

namespace {
int band(int32_t v, int32_t low, int32_t high) { return v <= low ? 0 : (v < high ? 1 : 2); }
}  // namespace

void transformPointAsFloat(const MATRIX& m, const float in[2], float out[2]) {
    if (m.isFloat()) {
        m.transformPointFloat(in, out);
        return;
    }
    // The conversion works on a copy, because the caller's matrix has to keep its form.
    MATRIX asFloat = m;
    asFloat.toFloat();
    asFloat.transformPointFloat(in, out);
}

int Scale9Transform::cellOf(const float point[2]) const {
    const int32_t x = saturatingRound(point[0]), y = saturatingRound(point[1]);
    return 3 * band(y, grid.ymin, grid.ymax) + band(x, grid.xmin, grid.xmax);
}

void Scale9Transform::mapPoint(const float in[2], float out[2]) const {
    float inGrid[2], inCell[2];
    transformPointAsFloat(pre, in, inGrid);
    transformPointAsFloat(cells[cellOf(inGrid)], inGrid, inCell);
    transformPointAsFloat(post, inCell, out);
}

}  // namespace lumio
