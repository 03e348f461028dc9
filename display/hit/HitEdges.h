#pragma once

#include <cstdint>
#include <span>

#include "base/geom/QuadCurve.h"
#include "base/geom/SPOINT.h"

namespace lumio {

// How crossing an edge changes the fills it bounds, as the rasteriser fills them.
enum class HitEdgeRule : uint8_t {
    ToggleBoth = 0,  // both fills toggle (the two sides of a shape edge)
    EvenOdd = 1,     // fill1 toggles
    NonZero = 2,     // fill1's winding changes by the edge's direction
};

// One edge of a node's content in device twips, drawn from anchor1 to anchor2, with the fills on
// its two sides (0: none; fills are numbered from 1 within the node).
struct HitEdge {
    QuadCurve curve;
    uint16_t fill0 = 0;
    uint16_t fill1 = 0;
    HitEdgeRule rule = HitEdgeRule::ToggleBoth;
};

// The direction (+1 drawn downward, -1 upward) with which the edge crosses the horizontal ray
// running left from the point, summed over the crossings; each row's span includes its start y and
// excludes its end y.
[[nodiscard]] int32_t leftRayWinding(const QuadCurve& curve, const SPOINT& point);

// Whether the point lies inside any fill of the edges, each fill by the rule of its edges.
[[nodiscard]] bool pointInFills(std::span<const HitEdge> edges, const SPOINT& point);

// The winding sum of the edges that have a fill on exactly one side: the union of every shape,
// whatever its own rule, as a clip takes it (non-zero means inside).
[[nodiscard]] int32_t clipWinding(std::span<const HitEdge> edges, const SPOINT& point);

// The anchor of the edges nearest to the point, by integer vector length; false without edges.
bool nearestEdgeEndpoint(std::span<const HitEdge> edges, const SPOINT& point, SPOINT& nearest);

}  // namespace lumio
