#pragma once

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

// The mapping of a display object drawn through a scale-9 grid: a pre-matrix, then the matrix of
// the grid cell the point falls in, then a post-matrix, all in float.
struct Scale9Transform {
    SRECT grid;
    // Cell 3·row + column; columns split at x ≤ xmin, xmin < x < xmax, x ≥ xmax, rows likewise.
    MATRIX cells[9];
    MATRIX pre;
    MATRIX post;

    void mapPoint(const float in[2], float out[2]) const;
    // The cell of a point, its coordinates rounded to the nearest integer for the comparison.
    [[nodiscard]] int cellOf(const float point[2]) const;
};

// transformPointFloat of the matrix's float form, whichever form it is held in.
void transformPointAsFloat(const MATRIX& m, const float in[2], float out[2]);

}  // namespace lumio
