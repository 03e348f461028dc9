#pragma once

#include "display/geom/ColorTransform.h"
#include "display/geom/MATRIX.h"
#include "display/geom/SRECT.h"

namespace lumio {

class RenderContentSource;
class SObject;

// A node's bounds in the spaces scripts ask about, from the drawing data's content bounds: the union
// of the node's own content and every descendant's, each under its accumulated matrix.

// Under start (applied to the node's own content; each child adds its matrix before it).
[[nodiscard]] SRECT boundsUnder(RenderContentSource& content, SObject& node, const MATRIX& start);
// In the parent's space: under the node's own matrix.
[[nodiscard]] SRECT boundsInParent(RenderContentSource& content, SObject& node);
// In the stage's space: under the node's matrix and every ancestor's.
[[nodiscard]] SRECT boundsInStage(RenderContentSource& content, SObject& node);
// The colour transforms of every ancestor combined from the top down, then the node's own.
[[nodiscard]] ColorTransform concatenatedColorTransform(const SObject& node);

}  // namespace lumio
