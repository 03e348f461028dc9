#pragma once

#include <cstdint>

#include "base/geom/QuadCurve.h"

namespace lumio {

class RColor;

// How a crossing of an edge changes the fills it bounds.
enum class EdgeRule : uint8_t {
    ToggleBoth = 0,  // fill1 and fill2 both toggle (the two sides of a shape edge)
    EvenOdd = 1,     // fill1 toggles
    NonZero = 2,     // fill1's winding sum changes by the edge's direction
};

// One rasteriser edge: a curve in subpixel device units that runs downward (anchor1.y is its first
// row, anchor2.y the row after its last), bounding one or two fills. The drawn orientation of a
// non-zero edge is kept in `direction`: +1 drawn downward, -1 drawn upward. Curves span at most
// kMaxCurveRows rows; lines may be of any height.
struct REdge {
    static constexpr int32_t kMaxCurveRows = 256;

    REdge* next = nullptr;     // the producer's list
    REdge* rowNext = nullptr;  // the rasteriser's start-row bucket
    RColor* fill1 = nullptr;
    RColor* fill2 = nullptr;
    QuadCurve curve;
    EdgeRule rule = EdgeRule::EvenOdd;
    int8_t direction = 1;
};

}  // namespace lumio
