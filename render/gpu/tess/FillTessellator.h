#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumio {

// One straight piece of a fill's outline, in shape units, with its winding contribution.
struct FillSegment {
    float x0, y0, x1, y1;
    int32_t winding;  // +1 or −1 as the outline runs; only the sign pattern matters
};

// Triangles of the area a set of outline segments encloses under a fill rule, appended to a vertex
// list. The plane is cut into vertical strips at every segment end and crossing; inside a strip
// the segments do not cross, so each span between two of them (chosen by the rule) is a trapezoid
// of two triangles. Trapezoids continuing the same pair of segments into the next strip share
// their corner vertices.
class FillTessellator {
public:
    // Appends the triangles; false when the vertex list would pass maxVertices.
    [[nodiscard]] static bool tessellate(const std::vector<FillSegment>& segments, bool evenOdd,
                                         std::vector<float>& positions, std::vector<uint16_t>& indices,
                                         size_t maxVertices);
};

}  // namespace lumio
