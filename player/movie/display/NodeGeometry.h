#pragma once

#include <vector>

#include "base/geom/MATRIX.h"
#include "base/geom/Matrix3DMath.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "display/list/NodeTransformProperties.h"

namespace lumio {

class MovieNodeContent;
class SObject;

// The geometry display-object natives ask of the tree: bounds of a node's content and descendants
// in the spaces scripts name, and points carried between a node's space and the stage. A 3D node's
// own bounds in its parent map its plane through its 3D matrix without perspective (a point (x, y) of
// its plane goes to (x, y, 0, 1)·M); as a descendant measured with its ancestors (and in a cache) an
// outermost 3D node counts as the stage's perspective shows it, brought back through the 2D chain
// above, and one inside another 3D node flat on that one's plane. Points below a 3D node go to the stage as its projected cache shows them: through
// its 3D chain and perspective; the way back meets the node's plane along the view ray.
namespace node_geometry {

// The bounds of the node and its descendants under start (applied to the node's own content), from
// the characters' records, or from content's drawings where given.
[[nodiscard]] SRECT boundsUnder(SObject& node, const MATRIX& start);
[[nodiscard]] SRECT boundsUnder(MovieNodeContent& content, SObject& node, const MATRIX& start);
// A child's part of its parent's bounds under parentStart (applied to the parent's own content), as
// boundsUnder measures the parent.
[[nodiscard]] SRECT childBoundsUnder(MovieNodeContent& content, SObject& child, const MATRIX& parentStart);
// In the node's own space, in its parent's, and in the stage's (the root of its tree).
[[nodiscard]] SRECT localBounds(SObject& node);
// The node's own-space bounds of its outlines alone, strokes left out (see MovieNodeContent).
[[nodiscard]] SRECT localOutlineBounds(SObject& node);
[[nodiscard]] SRECT boundsInParent(SObject& node);
[[nodiscard]] SRECT boundsInStage(SObject& node);
// The stage bounds in whole pixels (each edge's twips divided by 20, toward zero); all zeros for a
// node without bounds.
[[nodiscard]] SRECT pixelBoundsInStage(SObject& node);

// A point in twips of the node's space to the stage, and back; the way back leaves a point whose
// path has no inverse where it is.
[[nodiscard]] SPOINT localToStage(const SObject& node, SPOINT point);
[[nodiscard]] SPOINT stageToLocal(const SObject& node, SPOINT point);
// The topmost node of the subtree whose drawn content covers a stage point (twips), invisible parts
// left out, or null; with collected, every node hit in drawing order, from the lowest to the topmost.
SObject* shapesAtStagePoint(SObject& node, SPOINT point, std::vector<SObject*>* collected = nullptr);

// The product of the 2D matrices of the node and every ancestor.
[[nodiscard]] MATRIX concatenatedMatrix(const SObject& node);
// The concatenated matrix from the node's pixels to the view's, its translation in twips: the node's
// and its ancestors' matrices followed by stageToView (stage twips to view pixels), the matrix of the
// stage the node is on; without one the plain concatenated matrix.
[[nodiscard]] MATRIX concatenatedPixelMatrix(const SObject& node, const MATRIX* stageToView);
// The same as a 4x4 matrix, 3D nodes taking part with their 3D matrices (translations in twips).
void concatenatedMatrix3D(const SObject& node, Matrix3DRef out);

// The sizes the width and height setters measure; no node here is an edit text.
class NodeSizing final : public NodeSizeHost {
public:
    [[nodiscard]] SRECT boundsInParent(SObject& node) override { return node_geometry::boundsInParent(node); }
    bool setTextFieldSize(SObject& /*node*/, LegacyTransformProperty /*property*/, int32_t /*twips*/) override {
        return false;
    }
};

}  // namespace node_geometry
}  // namespace lumio
