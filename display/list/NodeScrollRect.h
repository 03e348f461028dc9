#pragma once

#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"

namespace lumio {

class SObject;
struct NodeRenderingState;

// The rendering state of a node that has a scroll rectangle (its origin and size in twips of the
// node's space); null for any other node.
[[nodiscard]] const NodeRenderingState* scrollRectStateOf(const SObject& node);

// The scroll rectangle's origin, by which it moves the node's content up and left; (0, 0) without one.
[[nodiscard]] SPOINT scrollOriginOf(const SObject& node);

// The matrix placing the node's content in its parent's space: its scroll origin moved back
// (saturating: scripts may put the origin anywhere in the coordinate range), then its own matrix.
[[nodiscard]] MATRIX scrolledNodeMatrix(const SObject& node);

}  // namespace lumio
