#pragma once

// Records from manifest values: matrices and rectangles in pixels, colour transforms, colours.

#include <cstdint>

#include "tools/lmvc/format/Records.h"
#include "tools/lmvc/manifest/JsonValue.h"

namespace lmvc {

// {"x": px, "y": px, "scaleX": 1, "scaleY": 1, "skew0": 0, "skew1": 0}; absent keys are the identity's.
[[nodiscard]] Matrix matrixOf(const JsonValue& value);
// {"multiply": [r, g, b, a], "add": [r, g, b, a]}: multipliers as factors (1 = 256), additions -255..255.
[[nodiscard]] ColorTransform colorTransformOf(const JsonValue& value);
// "RRGGBB" or "RRGGBBAA".
[[nodiscard]] std::uint32_t colorOf(const JsonValue& value);
// [xmin, xmax, ymin, ymax] in pixels.
[[nodiscard]] Rect rectOf(const JsonValue& value);

}  // namespace lmvc
