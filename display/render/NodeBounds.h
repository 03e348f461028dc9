#pragma once

#include "display/geom/ColorTransform.h"
#include "display/geom/MATRIX.h"
#include "display/geom/SRECT.h"

namespace lumio {

class RenderContentSource;
class SObject;

// A node's bounds from the drawing data's content bounds, under start (applied to the node's own
// content): the union of the node's own content and every descendant's, each child placed by its
// scroll origin and matrix before its parent's; a scrolled node measures as its rectangle.
[[nodiscard]] SRECT boundsUnder(RenderContentSource& content, SObject& node, const MATRIX& start);
// The colour transforms of every ancestor combined from the top down, then the node's own.
[[nodiscard]] ColorTransform concatenatedColorTransform(const SObject& node);

}  // namespace lumio
