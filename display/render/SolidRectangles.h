#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/geom/SRECT.h"

namespace lumio {

class RColor;
struct REdge;

// One rectangle of a node's content in one solid fill, in subpixels.
struct SolidRectangle {
    SRECT rect;
    RColor* fill = nullptr;
};

// The most rectangles a node's content may be made of to be filled as rectangles.
inline constexpr int32_t kMaxSolidRectangles = 16;

// The rectangles a node's edge list draws when it is nothing but rectangles: consecutive pairs of
// straight vertical edges over the same rows at two different columns (at most
// kMaxSolidRectangles pairs), each pair bounding one solid fill of its own on one side only (either
// side by the rule that toggles both), and by the non-zero rule running opposite ways. None for any
// other list, the rasteriser's to draw.
[[nodiscard]] std::optional<std::vector<SolidRectangle>> solidRectanglesOf(const REdge* first);

}  // namespace lumio
