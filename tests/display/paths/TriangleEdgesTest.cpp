/*
 * Sends small triangle lists through PathData::appendTriangles and buildTriangleEdges, then checks
 * the returned count, the recorded edges and the fill records that were asked for. TriangleDrawing
 * holds everything one drawing needs, and its draw method first stores the triangles and then
 * builds edges for just that range. RecordingFills plays the current fill: it hands out numbered
 * pointers, so a test can tell from an edge's style which record it got. The last test skips the
 * edges and checks the numbers from triangleTextureMapping directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/paths/TriangleEdges.h"
#include "tests/display/paths/OutlineRecorder.h"

namespace lumio {
namespace {

using testing::OutlineRecorder;

// Gives each id its own non-null address, such as 0x1010 for 1 and 0x1020 for 2. The tests only
// compare these pointers; there is no RColor behind them.
RColor* fillNumber(int32_t id) { return reinterpret_cast<RColor*>(static_cast<uintptr_t>(0x1000 + 16 * id)); }

// A current fill that numbers every record it makes and keeps the texture mappings.
struct RecordingFills : TriangleFillSource {
    Kind kind = Kind::Plain;
    TriangleBitmap image{64, 32, false};
    std::vector<TriangleTextureMapping> mappings;
    // Holds one entry per plain record, in the order they were made: true for those made for the
    // second transform.
    std::vector<bool> plainSecond;

    Kind currentFill() const override { return kind; }
    TriangleBitmap bitmap() const override { return image; }
    RColor* makeTexturedFill(const TriangleTextureMapping& mapping, int32_t& fillId) override {
        mappings.push_back(mapping);
        // The record takes the current id and the caller's counter moves on to the next, so two
        // records starting from 1 leave it at 3.
        return fillNumber(fillId++);
    }
    RColor* makePlainFill(bool secondTransform, int32_t& fillId) override {
        plainSecond.push_back(secondTransform);
        return fillNumber(fillId++);
    }
};

// The builders are set up on this object's own recorders, which therefore come first in the member
// order. Use a drawing in place: the builders of a copy would not be tied to the copy's recorders.
struct TriangleDrawing {
    PathData store{nullptr};
    RecordingFills fills;
    OutlineRecorder edges, secondEdges, strokeEdges;
    FillEdgeBuilder fill{&edges, {}};
    FillEdgeBuilder secondFill{&secondEdges, {}};
    StrokeBuilder stroke{strokeEdges, {}, 0, 0};
    std::vector<float> scratch;
    int32_t fillId = 1;

    // Vertices are in pixels and edges come out in twips, 20 to the pixel, so 10 becomes 200
    // before the matrix. Recorders, store and fillId carry over from one call to the next, so a
    // test that expects exact counts needs a fresh drawing.
    uint32_t draw(const std::vector<double>& vertices, const std::vector<int32_t>& indices,
                  const std::vector<double>& uvt, TriangleCulling culling, const MATRIX& matrix = {},
                  const Scale9Transform* second = nullptr, bool stroked = false) {
        const TriangleRange range = store.appendTriangles(vertices, indices, uvt, culling);
        return buildTriangleEdges({store, 1, matrix, second, fills, scratch}, range,
                                  {&fill, stroked ? &stroke : nullptr, 40, nullptr}, {&secondFill, nullptr, 0, nullptr},
                                  fillId);
    }
};

// (0,0) (10,0) (0,10) (10,10) in pixels: the first triangle turns clockwise on a y-down screen.
const std::vector<double> kSquare = {0, 0, 10, 0, 0, 10, 10, 10};

// Index 5 is past the four vertices, and the valid triangle after it is not drawn either. Texture
// values count as such at two or three per vertex: 8 fit four vertices, 3 do not and are ignored.
TEST(BuildTriangleEdges, BadIndexCullingAndTextureRules) {
    MATRIX mirrored;
    // Negating x turns the clockwise triangle the other way, which shows that culling judges the
    // triangle after the matrix.
    mirrored.setScaleFloat(-1.0f, 1.0f);
    struct Case {
        const char* name;
        std::vector<int32_t> indices;
        std::vector<double> uvt;
        TriangleCulling culling;
        MATRIX matrix;
        TriangleFillSource::Kind kind;
        // Culled triangles count as handled: with two triangles and one of them dropped, this is 2
        // while only 3 edges exist.
        uint32_t handled;
        size_t edges;
    };
    const Case cases[] = {
        {"a bad index stops the list; the earlier triangle stays", {0, 1, 2, 0, 1, 5, 1, 3, 2}, {},
         TriangleCulling::None, {}, TriangleFillSource::Kind::Plain, 1, 3},
        {"positive culling drops the clockwise triangle", {0, 1, 2, 0, 2, 1}, {}, TriangleCulling::Positive, {},
         TriangleFillSource::Kind::Plain, 2, 3},
        {"a mirror flips what the device sees", {0, 1, 2}, {}, TriangleCulling::Positive, mirrored,
         TriangleFillSource::Kind::Plain, 1, 3},
        {"negative culling keeps it", {0, 1, 2}, {}, TriangleCulling::Negative, {}, TriangleFillSource::Kind::Plain, 1, 3},
        {"texture values with a solid fill draw nothing", {0, 1, 2}, {0, 0, 1, 0, 0, 1, 1, 1}, TriangleCulling::None, {},
         TriangleFillSource::Kind::Plain, 0, 0},
        {"texture values of the wrong length take the plain fill", {0, 1, 2}, {0, 0, 1}, TriangleCulling::None, {},
         TriangleFillSource::Kind::Bitmap, 1, 3},
    };
    for (const Case& c : cases) {
        TriangleDrawing drawing;
        drawing.fills.kind = c.kind;
        EXPECT_EQ(drawing.draw(kSquare, c.indices, c.uvt, c.culling, c.matrix), c.handled) << c.name;
        EXPECT_EQ(drawing.edges.edges.size(), c.edges) << c.name;
        // This also holds for the case that draws nothing, so an empty outline counts as closed.
        EXPECT_TRUE(drawing.edges.isClosed()) << c.name;
        EXPECT_TRUE(drawing.fills.mappings.empty()) << c.name;
    }
}

TEST(BuildTriangleEdges, EachTriangleGetsItsOwnFillRecord) {
    TriangleDrawing drawing;
    drawing.draw(kSquare, {0, 1, 2, 1, 3, 2}, {}, TriangleCulling::None, {}, nullptr, true);
    // The side shared by vertices 1 and 2 is recorded once for each triangle, giving 6 edges
    // rather than 5. They come in triangle order, so edge 0 belongs to the first and edge 5 to the
    // second.
    ASSERT_EQ(drawing.edges.edges.size(), 6u);
    EXPECT_EQ(drawing.edges.edges[0].style.fill0, fillNumber(1));
    EXPECT_EQ(drawing.edges.edges[5].style.fill0, fillNumber(2));
    EXPECT_EQ(drawing.fillId, 3);
    // Each triangle is one closed stroke: its corners are joined, not capped.
    EXPECT_TRUE(drawing.strokeEdges.isClosed());
    // The point is 17 units from the corner, within half the stroke width of 40, but beside
    // neither side's own band.
    EXPECT_NE(drawing.strokeEdges.windingAt(-12, -12), 0) << "round joint at a corner";
}

TEST(BuildTriangleEdges, TheSecondTransformAddsCopiesWithTheirOwnFills) {
    Scale9Transform grid;
    grid.grid = {-1000, 1000, -1000, 1000};
    // Cell 4 is the middle of the nine. The triangle spans 0 to 200 and lies well within the grid,
    // so only this cell's matrix applies.
    grid.cells[4].setScaleFloat(2.0f, 2.0f);
    TriangleDrawing drawing;
    // Without indices the vertices are taken three at a time, so the fourth vertex is left over
    // and one triangle is drawn.
    drawing.draw(kSquare, {}, {}, TriangleCulling::None, {}, &grid);
    EXPECT_EQ(drawing.edges.edges.size(), 3u);
    ASSERT_EQ(drawing.secondEdges.edges.size(), 3u);
    // 10 pixels are 200 twips, doubled by the middle cell to 400.
    EXPECT_EQ(drawing.secondEdges.edges[0].curve.anchor2, (SPOINT{400, 0}));
    EXPECT_EQ(drawing.fills.plainSecond, (std::vector<bool>{false, true}));
}

TEST(BuildTriangleEdges, TexturedTrianglesMapTheirValuesInPixels) {
    TriangleDrawing drawing;
    drawing.fills.kind = TriangleFillSource::Kind::Bitmap;
    // u, v, t per vertex; the matrix doubles twips to device units at factor 1.
    const std::vector<double> uvt = {0, 0, 1, 1, 0, 2, 0, 1, 4};
    MATRIX matrix;
    matrix.setScaleFloat(2.0f, 2.0f);
    drawing.draw({0, 0, 10, 0, 0, 10}, {}, uvt, TriangleCulling::None, matrix);
    ASSERT_EQ(drawing.fills.mappings.size(), 1u);
    const TriangleTextureMapping& m = drawing.fills.mappings[0];
    const float xs[3] = {0, 400, 0}, ys[3] = {0, 0, 400};
    for (int k = 0; k < 3; ++k) {
        const double w = uvt[3 * k + 2];
        // The planes hold u and v already multiplied by w, which keeps them linear across the
        // device. At vertex 1, u = 1 and w = 2 must give 131072.
        EXPECT_NEAR(m.u.a * xs[k] + m.u.b * ys[k] + m.u.c, uvt[3 * k] * w * 65536, 1e-2) << k;
        EXPECT_NEAR(m.v.a * xs[k] + m.v.b * ys[k] + m.v.c, uvt[3 * k + 1] * w * 65536, 1e-2) << k;
        EXPECT_NEAR(m.w.a * xs[k] + m.w.b * ys[k] + m.w.c, w, 1e-5) << k;
    }
    EXPECT_EQ(drawing.edges.edges[0].style.fill0, fillNumber(1));
}

TEST(TriangleTextureMapping, ScalesAndLimitsByFillKind) {
    struct Case {
        TriangleBitmap bitmap;
        float uScale;
        int32_t limitU, limitV;
    };
    const Case cases[] = {
        {{100, 50, false}, 65536.0f, 99, 49},          // repeating: texel units in 16.16
        {{100, 50, true}, 99 * 65536.0f, 99 * 65536 - 1, 49 * 65536 - 1},  // clipped: across the last texel
        {{1, 9000, false}, 65536.0f, 0, 0},            // repeating limits only for 2..8191
        {{1, 32768, true}, 1.0f, 0, 0},                // clipped sizes outside 2..32767 map unscaled
    };
    // Over this triangle u rises from 0 to 1 as x does, with w = 1 everywhere, so the x
    // coefficient of u is the scale itself.
    const TrianglePoints unit{0, 0, 1, 0, 0, 1};
    const float u[3] = {0, 1, 0}, v[3] = {0, 0, 1}, w[3] = {1, 1, 1};
    for (const Case& c : cases) {
        const TriangleTextureMapping m = triangleTextureMapping(unit, u, v, w, c.bitmap);
        EXPECT_FLOAT_EQ(m.u.a, c.uScale) << c.bitmap.width;
        EXPECT_EQ(m.limitU, c.limitU) << c.bitmap.width;
        EXPECT_EQ(m.limitV, c.limitV) << c.bitmap.height;
        EXPECT_FLOAT_EQ(m.w.c, 1.0f);
    }
}

}  // namespace
}  // namespace lumio
