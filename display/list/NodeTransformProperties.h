#pragma once

#include <cstdint>

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

class SObject;

// The legacy clip property numbers of the transform: x and y scale (percent), width and height
// (pixels) and rotation (degrees).
enum class LegacyTransformProperty : int32_t { XScale = 2, YScale = 3, Width = 8, Height = 9, Rotation = 10 };

// What the width and height properties need to measure and to size a text field.
class NodeSizeHost {
public:
    virtual ~NodeSizeHost() = default;
    // The node's bounds in its parent's space (twips) under its current matrix.
    [[nodiscard]] virtual SRECT boundsInParent(SObject& node) = 0;
    // For an edit-text node sets the field's width (Width) or height (Height) in twips, marks it
    // changed and answers true; other nodes answer false.
    virtual bool setTextFieldSize(SObject& node, LegacyTransformProperty property, int32_t twips) = 0;
};

// A stored rotation as legacy properties read it: reduced into (-180, 180] degrees.
[[nodiscard]] double legacyRotationDegrees(double degrees);

// Splits the node's matrix into its x and y scales (percent), its x- and y-axis angles (16.16
// degrees) and its rotation (degrees), as placement does; returns the rotation.
double decomposeNodeMatrix(SObject& node);

// The script transform setter: stores the matrix; from LMV 9 on also the matrix in float form and
// its decomposition, with the y scale negative for a mirror image.
void setNodeMatrix(SObject& node, const MATRIX& matrix);

// A legacy transform property written by script: stores the scale, rotation or size and rebuilds
// the matrix from x scale, y scale, rotation and skew in 16.16 fixed point, kept in float form
// when floatMatrices is set. Every conversion of a pixel, percent or degree value to twips or
// fixed point saturates (NaN counts as 0).
void setLegacyTransformProperty(SObject& node, LegacyTransformProperty property, double value, bool floatMatrices,
                                NodeSizeHost& host);

}  // namespace lumio
