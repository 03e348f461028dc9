#pragma once

#include <functional>
#include <optional>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

class RenderContentSource;
class SObject;

// A child's bounds in its parent's content space given in place of walking it (a 3D child measured
// through its projection by a layer that knows it); none to walk the child.
using ChildBoundsInParent = std::function<std::optional<SRECT>(SObject& child)>;

// A node's bounds from the drawing data's content bounds, under start (applied to the node's own
// content): the union of the node's own content and every descendant's, each child placed by its
// scroll origin and matrix before its parent's (or as inParent gives it); a scrolled node measures
// as its rectangle.
[[nodiscard]] SRECT boundsUnder(RenderContentSource& content, SObject& node, const MATRIX& start,
                                const ChildBoundsInParent& inParent = {});
// The colour transforms of every ancestor combined from the top down, then the node's own.
[[nodiscard]] ColorTransform concatenatedColorTransform(const SObject& node);

}  // namespace lumio
