#pragma once

#include <cstdint>

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

// What the stroke padding of a node's transformed bounds depends on besides its two bounds.
struct StrokePaddingInputs {
    // The low two bits: 0 or 1 strokes scale with the matrix, 2 they do not, 3 the larger of both.
    uint32_t lineScaleFlags = 0;
    // A scale-9 grid draws strokes unscaled whatever the flags say.
    bool hasScale9Grid = false;
    // The supersampling factor of the stage the node draws into (0 without one).
    int32_t supersampling = 0;
    int32_t contentVersion = 10;
};

// The device bounds of content with strokes under a matrix: the bounds without strokes transformed,
// grown on every side by the stroke's reach (the furthest the stroke bounds exceed the plain ones,
// by 1.42 under a rotation or skew off the right angles) as the line scale mode transforms it, and
// from content version 9 on by the anti-aliasing spill of half the supersampling factor at the
// right and bottom. No stroke (equal bounds) gives no padding.
[[nodiscard]] SRECT padStrokeBounds(const SRECT& withoutStrokes, const SRECT& withStrokes, const MATRIX& matrix,
                                    const StrokePaddingInputs& inputs);

}  // namespace lumio
