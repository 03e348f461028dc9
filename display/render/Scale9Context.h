#pragma once

#include "display/geom/MATRIX.h"
#include "display/geom/SRECT.h"

namespace lumio {

class RenderContentSource;
class Scale9Mapping;
class SObject;

// The bounds a node's scaling grid is laid over, in its local twips: its own content's and each
// child's own content under the child's matrix.
[[nodiscard]] SRECT scale9ContentBounds(SObject& node, RenderContentSource& content);

// The scale-9 mapping node's content is drawn under, made in out: the node's own grid laid over its
// content bounds, parentMatrix (the parent's device matrix) after it; else, for a shape or morph
// shape, the mapping of the sprite it lies in (inherited) with the node's matrix before it. A grid
// that cannot be laid (empty, not strictly inside the content, on a rotated or flipped node) leaves
// a shape the inherited mapping. Null when no mapping applies.
const Scale9Mapping* scale9MappingFor(SObject& node, const MATRIX& parentMatrix, const Scale9Mapping* inherited,
                                      RenderContentSource& content, Scale9Mapping& out);

}  // namespace lumio
