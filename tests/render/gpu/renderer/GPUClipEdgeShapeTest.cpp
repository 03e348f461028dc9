// Clip edges made by the rasteriser's edge list, turned back into one GPU fill by the non-zero rule:
// the area the triangles cover against the area the outlines bound.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/gpu/shapes/GPUClipEdgeShape.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"

namespace lumio::testing {
namespace {

// The area being drawn (world units).
constexpr SRECT kArea{-5000, 5000, -5000, 5000};

// A closed outline's corners, drawn in order.
using Outline = std::vector<SPOINT>;

double coveredArea(const GPUShape& shape) {
    double area = 0.0;
    for (const GPUFillMesh& mesh : shape.fillMeshes()) {
        const std::vector<float>& p = shape.positions();
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            const size_t a = 2 * size_t{mesh.triangles[i]};
            const size_t b = 2 * size_t{mesh.triangles[i + 1]};
            const size_t c = 2 * size_t{mesh.triangles[i + 2]};
            area += std::abs((p[b] - p[a]) * (p[c + 1] - p[a + 1]) - (p[c] - p[a]) * (p[b + 1] - p[a + 1])) / 2.0;
        }
    }
    return area;
}

TEST(GPUClipEdgeShape, OutlinesFillByTheNonZeroRuleInTheDirectionTheyWereDrawn) {
    struct Case {
        const char* name;
        std::vector<Outline> outlines;
        double area;
        size_t shapes;  // one for each group of rows
    };
    const Outline square{{0, 0}, {400, 0}, {400, 400}, {0, 400}};
    const Outline innerSame{{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    const Outline innerOpposite{{100, 100}, {100, 300}, {300, 300}, {300, 100}};
    const Outline triangle{{1000, 0}, {1600, 600}, {1000, 600}};
    // Below the square, on rows of its own, and below the area.
    const Outline lower{{0, 2000}, {400, 2000}, {400, 2400}, {0, 2400}};
    const Outline belowArea{{0, 9000}, {400, 9000}, {400, 9400}, {0, 9400}};
    const Case cases[] = {
        {"a square", {square}, 160000.0, 1},
        {"a square around one wound the same way", {square, innerSame}, 160000.0, 1},
        {"a square around a hole wound the other way", {square, innerOpposite}, 120000.0, 1},
        {"a square and a triangle apart", {square, triangle}, 340000.0, 1},
        {"squares on rows apart, one below the area", {square, lower, belowArea}, 320000.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RColor clip;
        REdgeList edges;
        for (const Outline& outline : c.outlines) {
            for (size_t i = 0; i < outline.size(); ++i) {
                edges.addLine(outline[i], outline[(i + 1) % outline.size()], &clip, nullptr, EdgeRule::NonZero);
            }
        }
        const std::vector<std::unique_ptr<GPUShape>> shapes = gpuShapesOfClipEdges(edges.head(), kArea);
        ASSERT_EQ(shapes.size(), c.shapes);
        double area = 0.0;
        for (const std::unique_ptr<GPUShape>& shape : shapes) {
            ASSERT_TRUE(shape->prepare(1));
            area += coveredArea(*shape);
        }
        EXPECT_NEAR(area, c.area, 1.0);
    }
    EXPECT_TRUE(gpuShapesOfClipEdges(nullptr, kArea).empty());
}

}  // namespace
}  // namespace lumio::testing
