#pragma once

#include <cstdint>
#include <optional>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"

namespace lumio {

// The rectangle operations the bounds code shares. Empty rectangles (xmin the sentinel) follow one
// rule throughout: an empty operand contributes nothing, and a result that turns inside out is
// empty.

// The smallest rectangle holding both; an empty operand yields the other, both empty yield empty.
[[nodiscard]] SRECT rectUnion(const SRECT& a, const SRECT& b);
// The overlap of both; empty when they do not meet (touching edges meet) or either is empty.
[[nodiscard]] SRECT rectIntersection(const SRECT& a, const SRECT& b);
// Moves every side inward by d (outward for negative d); inside out becomes empty.
[[nodiscard]] SRECT rectInset(const SRECT& rect, int32_t d);
// Moves every side outward by d; the same rules as rectInset.
[[nodiscard]] SRECT rectInflate(const SRECT& rect, int32_t d);
// Both empty, or both not empty with no coordinate apart by more than tolerance.
[[nodiscard]] bool rectNearlyEqual(const SRECT& a, const SRECT& b, int32_t tolerance);
// Whether the point lies inside, edges included.
[[nodiscard]] bool rectContains(const SRECT& rect, int32_t x, int32_t y);
// Whether inner lies wholly in outer, edges included; false when either is empty.
[[nodiscard]] bool rectContainsRect(const SRECT& outer, const SRECT& inner);
// Whether the point lies inside the quadrilateral of the four corners, in order, by the even-odd rule.
[[nodiscard]] bool quadContains(const SPOINT (&corners)[4], const SPOINT& point);
// The rectangle the quadrilateral of the four corners, in order, covers when its sides run along the
// axes; none for any other.
[[nodiscard]] std::optional<SRECT> axisAlignedQuadRect(const SPOINT (&corners)[4]);

}  // namespace lumio
