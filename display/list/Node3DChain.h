#pragma once

#include <cstdint>
#include <vector>

#include "base/geom/MATRIX.h"
#include "base/geom/Matrix3DMath.h"
#include "base/geom/PerspectiveProjectionRecord.h"
#include "base/geom/SRECT.h"

namespace lumio {

class SObject;

// Where the stage a 3D object is projected onto lies: the stage matrix (twips to the rasteriser's
// device units), the rasteriser's factor (device units a pixel) and the stage's frame in twips.
struct StageProjectionSpace {
    MATRIX stageMatrix;
    int32_t factor = 4;
    SRECT frame{0, 10000, 0, 10000};
};

// After node became 3D: every 2D node between it and its nearest 3D ancestor, and between it and
// each 3D node below it, becomes 3D as well (keeping its placement), so that the chain from any 3D
// node up to the stage holds 3D matrices up to its first 2D ancestor.
void propagate3DCaches(SObject& node);

// The nearest node at or above node that is drawn through a 3D cache; null when none is.
[[nodiscard]] SObject* nearest3DAncestor(const SObject& node);

// The outermost node at or above node that is drawn through a 3D cache; null when none is.
[[nodiscard]] SObject* outermost3DAncestor(const SObject& node);

// The 3D nodes below node that no other 3D node below it holds, in tree order; each draws through a
// projected cache of its own.
void nearest3DDescendants(SObject& node, std::vector<SObject*>& out);

// The projection a 3D node is drawn through, set up in the stage's device units: the field of view
// and centre of the nearest perspective projection of the node or an ancestor, else the stage's
// default (55 degrees, centred on the stage); the centre is placed by the stage matrix.
[[nodiscard]] PerspectiveProjectionRecord projectionFor(const SObject& node, const StageProjectionSpace& space);

// The matrix from a 3D node's twips to the space of its projection: the matrices of the node and its
// ancestors up to the outermost 3D one (3D matrices, or 2D ones taken as 4x4), then the 2D chain
// above to the stage's device units (z scaled like a 1:1 stage), then the projection's centre moved
// to the origin and pushed back by its focal length.
// False (out the identity) when node is not 3D.
bool concatenated3DMatrix(const SObject& node, const StageProjectionSpace& space,
                          const PerspectiveProjectionRecord& projection, Matrix3DRef out);

// The projection a 3D node is drawn through (projectionFor) and the matrix from its twips to that
// projection's space (concatenated3DMatrix); false (matrix the identity) when node is not 3D.
bool projectedChain(const SObject& node, const StageProjectionSpace& space, PerspectiveProjectionRecord& projection,
                    Matrix3DRef matrix);

}  // namespace lumio
