#pragma once

// Outlines shared by the tessellation tests: closed polygons and curved outlines built through the
// shape builder with one fill style on the right of the outline (fill 1).
#include "render/gpu/tess/GPUShapeBuilder.h"

#include <cmath>
#include <utility>
#include <vector>

namespace lumio::test {

using TestOutline = std::vector<std::pair<int32_t, int32_t>>;

// A five-pointed star drawn as one self-intersecting pentagram.
inline TestOutline pentagramOutline(int32_t cx, int32_t cy, int32_t radius) {
    TestOutline points;
    for (int i = 0; i < 5; ++i) {
        const double angle = -3.14159265358979 / 2 + i * 4 * 3.14159265358979 / 5;
        points.emplace_back(cx + static_cast<int32_t>(std::lround(radius * std::cos(angle))),
                            cy + static_cast<int32_t>(std::lround(radius * std::sin(angle))));
    }
    return points;
}

// The outline as one closed subpath of straight edges with fill style 1 on one side.
inline std::unique_ptr<GPUShape> polygonShape(const std::vector<TestOutline>& outlines, bool evenOdd,
                                              int32_t lineStyle = 0) {
    GPUShapeBuilder builder;
    builder.begin(1, lineStyle != 0 ? 1 : 0);
    builder.setFill1(1, evenOdd);
    if (lineStyle != 0) builder.setLine(lineStyle);
    for (const TestOutline& outline : outlines) {
        builder.moveTo(outline[0].first, outline[0].second);
        for (size_t i = 1; i <= outline.size(); ++i) {
            const auto& p = outline[i % outline.size()];
            builder.lineTo(p.first, p.second);
        }
    }
    return builder.finish();
}

// The area of a shape's fill triangles (absolute, summed).
inline double meshArea(const GPUShape& shape) {
    double area = 0;
    const std::vector<float>& p = shape.positions();
    for (const GPUFillMesh& mesh : shape.fillMeshes()) {
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            const size_t a = 2 * size_t{mesh.triangles[i]};
            const size_t b = 2 * size_t{mesh.triangles[i + 1]};
            const size_t c = 2 * size_t{mesh.triangles[i + 2]};
            area += std::fabs((p[b] - p[a]) * (p[c + 1] - p[a + 1]) - (p[c] - p[a]) * (p[b + 1] - p[a + 1])) * 0.5;
        }
    }
    return area;
}

}  // namespace lumio::test
