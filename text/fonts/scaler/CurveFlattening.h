#pragma once

#include "text/fonts/scaler/PathSink.h"

namespace lumio::fonts {

// Sends lines approximating a cubic to the sink's line operation; false when the subdivision
// depth limit (10 halvings) is reached. Curves spanning less than 127 pixels are flattened in
// 16-bit arithmetic on a fixed stack of five levels.
[[nodiscard]] bool flattenCubic(PathSink& sink, const PathSegment& cubic, int depth = 0);

// The cubic with the same curve as a quadratic (p0, p1, p2): the result's p1, p2 are the controls
// and p3 the end.
[[nodiscard]] PathSegment quadraticToCubic(const PathSegment& quadratic);

// Number of quadratics a cubic is approximated by (1 to 15), from its third difference.
[[nodiscard]] int quadraticPieceCount(const PathSegment& cubic);
// Sends the quadratics approximating a cubic to the sink's quadratic operation.
void cubicToQuadratics(PathSink& sink, const PathSegment& cubic);

}  // namespace lumio::fonts
