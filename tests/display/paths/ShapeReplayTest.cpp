/*
 * Replays stored path and triangle ranges onto a builder that writes down each call, and mostly
 * compares the whole text, so a missing, extra or misplaced call fails just as a wrong coordinate
 * does. Pixel coordinates go in through appendPath or appendTriangles and come out in twips, 20 to
 * the pixel, while rawRange takes twips directly and adds no closing move. The recorder only
 * appends, so each case needs a new one. The last test hands its ranges to a mesh factory instead
 * and looks at the sizes it receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/paths/ShapeReplay.h"
#include "tests/display/paths/PathStoreFixture.h"

namespace lumio {
namespace {

using testing::rawRange;

// Writes each builder call as a short word: M/L x,y; Q cx,cy,ax,ay; fill i,e; line i.
struct RecordingBuilder : ShapeBuilder, FillStyleList {
    std::string calls;
    std::vector<TriangleTextureMatrix> triangleFills;

    void word(const std::string& text) { calls += (calls.empty() ? "" : " ") + text; }
    void setFill0(int32_t fillStyle, int32_t evenOdd) override {
        word("fill" + std::to_string(fillStyle) + "," + std::to_string(evenOdd));
    }
    void setLine(int32_t lineStyle) override { word("line" + std::to_string(lineStyle)); }
    void moveTo(int32_t x, int32_t y) override { word("M" + std::to_string(x) + "," + std::to_string(y)); }
    void lineTo(int32_t x, int32_t y) override { word("L" + std::to_string(x) + "," + std::to_string(y)); }
    void curveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay) override {
        word("Q" + std::to_string(cx) + "," + std::to_string(cy) + "," + std::to_string(ax) + "," + std::to_string(ay));
    }
    int32_t appendTriangleFill(const BitmapFillStyle&, const TriangleTextureMatrix& matrix) override {
        triangleFills.push_back(matrix);
        // The new size plus 1, so the first appended fill is style 2 and the second style 3, the
        // numbers seen in the fill words of textured triangles.
        return 1 + static_cast<int32_t>(triangleFills.size());
    }
};

// Refers to no real object and may only be passed along; the recorder takes the matrix and never
// reads the style.
const BitmapFillStyle& someBitmapStyle() { return *reinterpret_cast<const BitmapFillStyle*>(0x40); }

TEST(ReplayPath, CallSequences) {
    struct Case {
        const char* name;
        std::vector<int32_t> commands;
        std::vector<double> pixels;
        int32_t fill, line;
        const char* expected;
    };
    // Ranges from appendPath end with the move home, M0,0. Where a figure is closed and the line
    // style is 0, the closing edge comes without line0 and line1 around it, as there is no stroke
    // to switch off.
    const Case cases[] = {
        {"an unclosed square: the closing edge is filled, not stroked",
         {1, 2, 2, 2}, {0, 0, 10, 0, 10, 10, 0, 10}, 1, 1,
         "M0,0 L200,0 L200,200 L0,200 line0 L0,0 line1 M0,0"},
        {"one segment opens no figure: the fill goes off and nothing is sent",
         {1, 2}, {5, 5, 10, 10}, 1, 0, "M100,100 fill0,1 M0,0"},
        {"one stroked segment is sent with the fill off",
         {1, 2}, {5, 5, 10, 10}, 1, 2, "M100,100 fill0,1 L200,200 M0,0"},
        {"a stroked curve without a fill", {1, 3}, {0, 0, 1, 1, 2, 0}, 0, 1, "M0,0 Q20,20,40,0 M0,0"},
        {"after the first figure later subpaths count as open",
         {1, 2, 2, 1, 2}, {0, 0, 1, 0, 1, 1, 5, 5, 6, 6}, 1, 0,
         "M0,0 L20,0 L20,20 L0,0 M100,100 L120,120 L100,100 M0,0"},
        {"an unknown command closes the figure and moves home",
         {1, 2, 2, 7, 2}, {1, 1, 2, 1, 2, 2, 3, 3}, 1, 0,
         "M20,20 L40,20 L40,40 L20,20 M0,0"},
    };
    for (const Case& c : cases) {
        PathData store(nullptr);
        PathRange range;
        ASSERT_TRUE(store.appendPath(c.commands, c.pixels, PathWinding::EvenOdd, range));
        RecordingBuilder builder;
        // Starts away from (0, 0), so the check after the replay proves that the pen was written.
        SPOINT pen{7, 7};
        replayPath(store, builder, range, c.fill, true, c.line, pen);
        EXPECT_EQ(builder.calls, c.expected) << c.name;
        EXPECT_EQ(pen, (SPOINT{0, 0})) << c.name;
    }
}

TEST(ReplayPath, CubicsAreDrawnAtEveryVersionAsQuadratics) {
    PathData store(nullptr);
    const PathRange range = rawRange(store, {1, 6}, {0, 0, 0, 400, 400, 400, 400, 0});
    RecordingBuilder builder;
    SPOINT pen;
    replayPath(store, builder, range, 0, false, 1, pen);
    // The number of quadratics is left open: only the start, the last anchor and the final pen are
    // fixed.
    EXPECT_EQ(builder.calls.rfind("M0,0 Q", 0), 0u) << builder.calls;
    EXPECT_EQ(builder.calls.substr(builder.calls.size() - 6), ",400,0");
    EXPECT_EQ(pen, (SPOINT{400, 0}));
}

TEST(ReplayPath, UnfilledFiguresSwitchTheFillOnWhenTheyOpen) {
    // The fill starts on; a lone segment turns it off, the next figure turns it back on.
    PathData store(nullptr);
    const PathRange range = rawRange(store, {1, 2, 1, 2, 2}, {0, 0, 20, 0, 0, 100, 20, 100, 20, 120});
    RecordingBuilder builder;
    SPOINT pen;
    replayPath(store, builder, range, 3, false, 0, pen);
    // Switching off is expected as fill0,1 although even-odd is passed as false; switching on
    // again sends the caller's own 3 and 0.
    EXPECT_EQ(builder.calls, "M0,0 fill0,1 M0,100 fill3,0 L20,100 L20,120");
}

TEST(ReplayTriangles, IndicesCullingAndTextures) {
    // Four vertices: a right triangle (0,0) (10,0) (0,10) and (10,10).
    const std::vector<double> vertices = {0, 0, 10, 0, 0, 10, 10, 10};
    struct Case {
        const char* name;
        std::vector<int32_t> indices;
        std::vector<double> uvt;
        TriangleCulling culling;
        bool bitmap;
        const char* expected;
    };
    // Culling goes by the cross product of a triangle's sides: 0, 1, 2 gives 10 * 10 = 100 and
    // falls to positive culling, 0, 2, 1 gives -100 and falls to negative culling, and 0, 0, 1
    // gives 0. In the first case index 5 lies past the four vertices, and the good triangle after
    // it is lost too. Eight texture values make two per vertex; three do not fit four vertices.
    const Case cases[] = {
        {"a bad index ends the list; earlier triangles stay",
         {0, 1, 2, 0, 1, 5, 1, 3, 2}, {}, TriangleCulling::None, false, "M0,0 L200,0 L0,200 L0,0"},
        {"positive culling drops clockwise-on-screen triangles",
         {0, 1, 2, 0, 2, 1}, {}, TriangleCulling::Positive, false, "M0,0 L0,200 L200,0 L0,0"},
        {"negative culling drops the others",
         {0, 1, 2, 0, 2, 1}, {}, TriangleCulling::Negative, false, "M0,0 L200,0 L0,200 L0,0"},
        {"culling drops degenerate triangles", {0, 0, 1}, {}, TriangleCulling::Positive, false, ""},
        {"without indices the vertices go three at a time", {}, {}, TriangleCulling::None, false,
         "M0,0 L200,0 L0,200 L0,0"},
        {"texture values without a bitmap fill draw nothing", {0, 1, 2}, {0, 0, 1, 0, 0, 1, 1, 1},
         TriangleCulling::None, false, ""},
        {"texture values of the wrong length use the plain fill", {0, 1, 2}, {0, 0, 1}, TriangleCulling::None,
         true, "M0,0 L200,0 L0,200 L0,0"},
        {"each textured triangle selects its own fill", {0, 1, 2, 1, 3, 2}, {0, 0, 1, 0, 0, 1, 1, 1},
         TriangleCulling::None, true, "fill2,1 M0,0 L200,0 L0,200 L0,0 fill3,1 M200,0 L200,200 L0,200 L200,0"},
    };
    for (const Case& c : cases) {
        PathData store(nullptr);
        const TriangleRange range = store.appendTriangles(vertices, c.indices, c.uvt, c.culling);
        RecordingBuilder builder;
        // One recorder serves as both builder and fill list, so the style numbers it hands out
        // come back to it through setFill0.
        replayTriangles(store, builder, range, true, false, c.bitmap ? &someBitmapStyle() : nullptr, builder, true);
        EXPECT_EQ(builder.calls, c.expected) << c.name;
    }
}

TEST(ReplayTriangles, TextureMatrixMapsTheUntransformedVertices) {
    PathData store(nullptr);
    const double vertices[] = {10, 10, 20, 10, 10, 30};
    const double uvt[] = {0, 0, 2, 1, 0, 1, 0.5, 1, 2};
    const TriangleRange range = store.appendTriangles(vertices, {}, uvt, TriangleCulling::None);
    RecordingBuilder builder;
    replayTriangles(store, builder, range, true, false, &someBitmapStyle(), builder, false);
    ASSERT_EQ(builder.triangleFills.size(), 1u);
    const TriangleTextureMatrix& m = builder.triangleFills[0];
    // Each row evaluated at each vertex (twips) gives that vertex's value.
    const float xs[3] = {200, 400, 200}, ys[3] = {200, 200, 600};
    // Three corners fix a row completely. The first row has to give 0, 1 and 0.5, which makes it
    // 0.005 x + 0.00125 y - 1.25: at (200, 600) that is 1 + 0.75 - 1.25 = 0.5. The first two rows
    // yield the plain values, not multiplied by the third.
    for (int row = 0; row < 3; ++row) {
        for (int k = 0; k < 3; ++k) {
            const float value = m.rows[row][0] * xs[k] + m.rows[row][1] * ys[k] + m.rows[row][2];
            EXPECT_NEAR(value, uvt[3 * k + row], 1e-4) << "row " << row << " vertex " << k;
        }
    }
}

TEST(BuildTriangleMesh, UvtStrideFromItsLength) {
    struct Factory : TriangleMeshFactory {
        int32_t stride = -1;
        size_t vertexFloats = 0, uvtFloats = 0;
        GPUTriangleMesh* createMesh(std::span<const float> vertices, std::span<const int32_t>, std::span<const float> uvt,
                                    int32_t uvtStride, TriangleCulling) override {
            stride = uvtStride;
            vertexFloats = vertices.size();
            uvtFloats = uvt.size();
            return nullptr;
        }
    };
    // Seven numbers make three vertices and the last is dropped, hence the six floats expected
    // below. Six texture values are then two per vertex and nine are three; three values fit
    // neither and give stride 0 with an empty span.
    const std::vector<double> vertices = {0, 0, 1, 0, 0, 1, 7};  // an odd coordinate count
    struct Case {
        std::vector<double> uvt;
        int32_t stride;
    };
    const Case cases[] = {{{0, 0, 1, 0, 0, 1}, 2}, {{0, 0, 1, 1, 0, 1, 0, 1, 1}, 3}, {{0, 0, 1}, 0}, {{}, 0}};
    for (const Case& c : cases) {
        PathData store(nullptr);
        const TriangleRange range = store.appendTriangles(vertices, {}, c.uvt, TriangleCulling::Negative);
        Factory factory;
        (void)buildTriangleMesh(store, range, factory);
        EXPECT_EQ(factory.stride, c.stride) << c.uvt.size();
        EXPECT_EQ(factory.vertexFloats, 6u);
        EXPECT_EQ(factory.uvtFloats, c.stride == 0 ? 0u : c.uvt.size());
    }
}

}  // namespace
}  // namespace lumio
