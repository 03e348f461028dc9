#pragma once

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace vexcore {
class ScriptObject;
}

namespace lumio {

// The lumio.geom values scripts hand to display natives (Point, Rectangle, Matrix, ColorTransform),
// read from their Number fields and converted to the display list's integers. Every conversion of a
// script double to twips, fixed point or a colour field saturates (NaN gives 0), so no value a script
// passes reaches an undefined C++ conversion.
namespace script_geometry {

// The Number field of a geometry object by its slot (the classes' fields in declaration order:
// Point x, y; Rectangle x, y, width, height; Matrix a, b, c, d, tx, ty; ColorTransform the four
// multipliers, then the four offsets).
[[nodiscard]] double numberField(vexcore::ScriptObject* object, uint32_t slot);
void setNumberField(vexcore::ScriptObject* object, uint32_t slot, double value);

// Pixels to twips, truncated toward zero.
[[nodiscard]] int32_t twipsTruncated(double pixels);
// A Point in twips, truncated toward zero.
[[nodiscard]] SPOINT pointInTwips(vexcore::ScriptObject* point);
// A Matrix in the form of the content (float from version 8 on): tx and ty in twips truncated.
[[nodiscard]] MATRIX matrixFromScript(vexcore::ScriptObject* matrix, int32_t contentVersion);
// A ColorTransform: multipliers times 256 and offsets truncated to 16-bit fields, flags set.
[[nodiscard]] ColorTransform colorTransformFromScript(vexcore::ScriptObject* transform);
// Whole pixels: each edge clamped to 2^30 - 1 either side and rounded to the nearest integer, ties to
// even (NaN gives 0); the corners are not reordered.
[[nodiscard]] SRECT rectangleToPixelRect(vexcore::ScriptObject* rectangle);
// Twips: each edge times 20 rounded to the nearest integer.
[[nodiscard]] SRECT rectangleToTwips(vexcore::ScriptObject* rectangle);

}  // namespace script_geometry
}  // namespace lumio
