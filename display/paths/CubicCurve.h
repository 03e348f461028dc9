#pragma once

#include <cstdint>
#include <vector>

#include "base/geom/QuadCurve.h"
#include "base/geom/SRECT.h"

namespace lumio {

// A cubic Bezier segment: start, two controls, end.
struct CubicCurve {
    FloatPoint start, control1, control2, end;
};

// One quadratic piece of an approximated cubic; it starts where the previous piece ended.
struct QuadPiece {
    FloatPoint control;
    FloatPoint anchor;
};

// The tight box of a cubic: its end points and the curve points at the roots of its derivative
// strictly inside (0, 1), each coordinate rounded to the nearest integer (saturating).
[[nodiscard]] SRECT cubicBounds(const CubicCurve& cubic);

// Appends quadratic pieces that follow the cubic, from its start to its end. The cubic is halved
// recursively, at most five times, until one quadratic per piece stays within 20 / fineness
// twips of it (fineness 1 allows a pixel, 4 a quarter pixel); fineness below 1 counts as 1.
void approximateCubic(const CubicCurve& cubic, int32_t fineness, std::vector<QuadPiece>& out);

}  // namespace lumio
