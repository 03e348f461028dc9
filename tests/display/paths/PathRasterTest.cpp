// Path, stroke and triangle ranges turned into edges by the path code, painted by the rasteriser,
// and compared with cairo drawing the same figures.
#include <gtest/gtest.h>

#if defined(LUMIO_HAVE_CAIRO)

#include <memory>
#include <string>
#include <vector>

#include "display/paths/PathCommand.h"
#include "display/paths/PathEdges.h"
#include "display/paths/TriangleEdges.h"
#include "tests/render/software/support/CairoOracle.h"
#include "tests/render/software/support/RasterTestSupport.h"

namespace lumio {
namespace {

namespace lf = line_flags;
using test::CairoCanvas;
using test::ScenePath;

constexpr int32_t kSize = 72;
constexpr uint32_t kColor = 0xffc00080;  // no green: the covered-area measure reads green
constexpr uint32_t kBackground = 0xffffff;
// cairo's own sampling error on an edge pixel (see the rasteriser's scene tests).
constexpr int32_t kReferenceEdgeError = 9;

// Edges into the rasteriser's edge list with one fill rule.
struct EdgeListSink : EdgeSink {
    // Held by reference, so the list has to outlive the sink. In the tests the list belongs to
    // paint and the sink to the callback that paint runs.
    REdgeList& list;
    EdgeRule rule;
    EdgeListSink(REdgeList& target, EdgeRule edgeRule) : list(target), rule(edgeRule) {}
    void addEdge(const QuadCurve& curve, const EdgeStyle& style) override {
        // Only the two fills are read from the style. The rule belongs to the sink, so all edges
        // sent through one sink share it.
        list.addCurve(curve, style.fill0, style.fill1, rule);
    }
};

// One opaque fill over a white background, painted from whatever edges `build` adds.
template <typename Build>
std::vector<uint32_t> paint(int32_t factor, Build&& build) {
    test::WhiteCanvas whiteCanvas(kSize, kSize, factor);
    auto& surface = whiteCanvas.surface;
    Rasterizer& rasterizer = whiteCanvas.rasterizer;
    RColor fill;
    // The colour is packed as alpha, red, green, blue from the top byte down, while setSolid is
    // given alpha last: red 0xc0, green 0x00, blue 0x80, alpha 0xff.
    fill.setSolid(nullptr, static_cast<uint8_t>(kColor >> 16), static_cast<uint8_t>(kColor >> 8),
                  static_cast<uint8_t>(kColor), static_cast<uint8_t>(kColor >> 24));
    fill.order = 1;
    fill.prepare(&rasterizer);
    REdgeList edges;
    build(&fill, edges);
    rasterizer.addShapeEdges(edges.head(), &fill);
    // The rasteriser has been handed pointers to the fill and the edges, both locals here, so
    // painting has to happen before this function returns.
    rasterizer.paintAll();
    return test::surfaceArgb(*surface);
}

// Twips to device units at the factor.
MATRIX deviceMatrix(int32_t factor) {
    MATRIX m;
    // A pixel is 20 twips or factor device units, so 200 twips are 10 pixels, which make 40 units
    // at factor 4.
    m.setScaleFloat(static_cast<float>(factor) / 20.0f, static_cast<float>(factor) / 20.0f);
    return m;
}

// A scene path as drawPath's command and coordinate vectors.
void toDrawPath(const ScenePath& path, std::vector<int32_t>& commands, std::vector<double>& coordinates) {
    for (const test::PathCommand& c : path.commands) {
        if (c.kind == test::PathCommand::Quad) {
            commands.push_back(static_cast<int32_t>(lumio::PathCommand::CurveTo));
            // The control pair goes in first; the anchor pair follows from the shared insert
            // below. A curve thus takes four numbers and a move or line two, which keeps the two
            // arrays in step.
            coordinates.insert(coordinates.end(), {c.cx, c.cy});
        } else {
            commands.push_back(static_cast<int32_t>(c.kind == test::PathCommand::Move ? lumio::PathCommand::MoveTo
                                                                                       : lumio::PathCommand::LineTo));
        }
        coordinates.insert(coordinates.end(), {c.x, c.y});
    }
}

// How far our image may differ from cairo's. The area is a fraction of cairo's covered area, so
// 0.005 allows half a percent; strokes pass wider limits than these defaults.
struct Tolerance {
    int32_t edgesPerPixel = 1;
    double area = 0.005;
    double psnr = 40.0;
};

void expectClose(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& reference, int32_t factor,
                 const Tolerance& tolerance) {
    const test::ImageComparison c = test::compareImages(ours, reference, kSize, kSize);
    EXPECT_EQ(c.maxInteriorDiff, 0);
    // Half a subpixel of 255 levels per edge, plus 2 and cairo's own error. The division is in
    // integers: with one edge, factor 2 gives 255 / 4 = 63 and a limit of 74, factor 4 gives 42
    // and factor 16 gives 18.
    EXPECT_LE(c.maxEdgeDiff, tolerance.edgesPerPixel * 255 / (2 * factor) + 2 + kReferenceEdgeError);
    if (factor >= 4) {
        EXPECT_GE(c.psnr, tolerance.psnr);
    }
    const double ourArea = test::coveredArea(ours, kBackground), cairoArea = test::coveredArea(reference, kBackground);
    // Without this check two blank images would pass: the area limit below scales with cairo's
    // area, and 0 is within 0 of 0.
    EXPECT_GT(cairoArea, 0);
    EXPECT_NEAR(ourArea, cairoArea, cairoArea * tolerance.area);
}

TEST(PathRangesAgainstCairo, FilledRanges) {
    const ScenePath blob =
        ScenePath{}.moveTo(10, 36).quadTo(10, 8, 36, 8).quadTo(64, 8, 64, 36).quadTo(64, 64, 36, 64).lineTo(10, 36);
    const struct {
        const char* name;
        ScenePath path;
    } scenes[] = {
        {"star even-odd", test::starPath(36, 36, 32, 5, false)},
        {"star non-zero", test::starPath(36, 36, 32, 5, true)},
        {"curved blob", blob},
        {"rectangle off the grid", test::polygonPath({{8.3, 8.6}, {56.45, 8.6}, {56.45, 40.2}, {8.3, 40.2}})},
    };
    for (const auto& scene : scenes) {
        for (int32_t factor : {2, 4, 16}) {
            SCOPED_TRACE(std::string(scene.name) + ", factor " + std::to_string(factor));
            // Both sides draw this snapped path, so moving the points to the subpixel grid does
            // not count as a difference between them.
            const ScenePath path = scene.path.snapped(factor);
            std::vector<int32_t> commands;
            std::vector<double> coordinates;
            toDrawPath(path, commands, coordinates);
            PathData store(nullptr);
            PathRange range;
            ASSERT_TRUE(store.appendPath(commands, coordinates,
                                         path.nonZero ? PathWinding::NonZero : PathWinding::EvenOdd, range));
            const auto ours = paint(factor, [&](RColor* fill, REdgeList& list) {
                // The edge list learns the rule from the sink, not from the winding stored with
                // the range, so both have to be chosen from the same nonZero flag.
                EdgeListSink sink(list, path.nonZero ? EdgeRule::NonZero : EdgeRule::EvenOdd);
                FillEdgeBuilder fillEdges{&sink, {fill}};
                SPOINT pen;
                buildPathEdges({store, 13, factor, deviceMatrix(factor)}, range, {&fillEdges, nullptr, 0, &pen}, {});
            });
            test::SceneTarget target{kSize, kSize, 2, factor, kBackground};
            expectClose(ours, test::cairoPaint({{path, kColor}}, target), factor, {});
        }
    }
}

struct StrokeScene {
    const char* name;
    std::vector<std::pair<double, double>> points;
    bool closed;
    double width;
    uint16_t flags;
};

std::vector<uint32_t> cairoStroke(const StrokeScene& scene) {
    CairoCanvas canvas(kSize, kSize, kBackground);
    cairo_t* cr = canvas.context();
    // cairo draws round caps and joints as short straight pieces; this keeps them within 0.001 of
    // the true arc, where its default allows 0.1.
    cairo_set_tolerance(cr, 0.001);
    test::cairoColor(cr, kColor);
    cairo_set_line_width(cr, scene.width);
    const uint16_t joint = scene.flags & lf::kJointMask;
    cairo_set_line_join(cr, joint == lf::kJointMiter ? CAIRO_LINE_JOIN_MITER
                            : joint == lf::kJointBevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_ROUND);
    const uint16_t cap = scene.flags & lf::kEndCapMask;
    cairo_set_line_cap(cr, cap == lf::kEndCapNone     ? CAIRO_LINE_CAP_BUTT
                           : cap == lf::kEndCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                      : CAIRO_LINE_CAP_ROUND);
    // The same limit as the 10 * 256 given to StrokeBuilder. The sharpest corner, at (22, 14), is
    // about 38 degrees, and 1 / sin(19 degrees) is about 3.1, so no miter here is cut back to a
    // bevel.
    cairo_set_miter_limit(cr, 10);
    cairo_move_to(cr, scene.points[0].first, scene.points[0].second);
    for (size_t i = 1; i < scene.points.size(); ++i) cairo_line_to(cr, scene.points[i].first, scene.points[i].second);
    // Closing gives the first corner a joint. A plain line back to the start would leave two caps
    // there instead.
    if (scene.closed) cairo_close_path(cr);
    cairo_stroke(cr);
    return canvas.pixels();
}

TEST(PathRangesAgainstCairo, StrokedRangesWithEveryCapAndJoint) {
    const std::vector<std::pair<double, double>> zigzag = {{8, 60}, {22, 14}, {38, 56}, {60, 16}};
    const std::vector<std::pair<double, double>> square = {{12, 12}, {58, 12}, {58, 58}, {12, 58}};
    const StrokeScene scenes[] = {
        {"round caps and joints", zigzag, false, 6, lf::kJointRound},
        {"square caps, bevel joints", zigzag, false, 6, lf::kJointBevel | lf::kCapsSquare},
        {"no caps, miter joints", zigzag, false, 5, lf::kJointMiter | lf::kCapsNone},
        {"closed square, miter joints", square, true, 8, lf::kJointMiter},
        {"closed square, bevel joints", square, true, 8, lf::kJointBevel},
        {"closed square, round joints", square, true, 8, lf::kJointRound},
    };
    for (const StrokeScene& scene : scenes) {
        for (int32_t factor : {4, 16}) {
            SCOPED_TRACE(std::string(scene.name) + ", factor " + std::to_string(factor));
            std::vector<int32_t> commands;
            std::vector<double> coordinates;
            for (const auto& [x, y] : scene.points) {
                commands.push_back(commands.empty() ? 1 : 2);
                coordinates.insert(coordinates.end(), {x, y});
            }
            if (scene.closed) {
                commands.push_back(2);
                coordinates.insert(coordinates.end(), {scene.points[0].first, scene.points[0].second});
            }
            PathData store(nullptr);
            PathRange range;
            ASSERT_TRUE(store.appendPath(commands, coordinates, PathWinding::NonZero, range));
            const auto ours = paint(factor, [&](RColor* fill, REdgeList& list) {
                // Pieces of a stroke's outline can lie over one another. With non-zero, pieces
                // that turn the same way keep the overlap covered, where even-odd would open
                // holes.
                EdgeListSink sink(list, EdgeRule::NonZero);
                StrokeBuilder stroke(sink, {.factor = factor}, scene.flags, 10 * 256);
                stroke.setFill(fill);
                SPOINT pen;
                // The width is already in device units, unlike the coordinates, which the matrix
                // still scales: 6 pixels are 24 units at factor 4. The products here are whole
                // numbers, so the cast drops nothing.
                const auto width = static_cast<int32_t>(scene.width * factor);
                buildPathEdges({store, 13, factor, deviceMatrix(factor)}, range, {nullptr, &stroke, width, &pen}, {});
            });
            // The outline's points are whole subpixels and its normals rounded, so each side may
            // sit up to half a subpixel off: two such edges per pixel, and at factor 4 (a quarter
            // pixel) the area within 2.5% and 33 dB; at factor 16 within 1% and 40 dB.
            expectClose(ours, cairoStroke(scene), factor,
                        factor >= 16 ? Tolerance{2, 0.01, 40.0} : Tolerance{2, 0.025, 33.0});
        }
    }
}

// The current fill for every triangle: the one solid record of the scene.
struct OneFill : TriangleFillSource {
    RColor* fill;
    explicit OneFill(RColor* f) : fill(f) {}
    Kind currentFill() const override { return Kind::Plain; }
    TriangleBitmap bitmap() const override { return {}; }
    RColor* makeTexturedFill(const TriangleTextureMapping&, int32_t&) override { return fill; }
    RColor* makePlainFill(bool, int32_t&) override { return fill; }
};

TEST(PathRangesAgainstCairo, TriangleRanges) {
    // A fan of four triangles around (36, 36); every other one turns the other way.
    const std::vector<double> vertices = {36, 36, 6, 10, 66, 8, 64, 64, 10, 62};
    // The turn is the sign of the cross product of the two sides that leave (36, 36). Triangle 0
    // has (-30, -26) and (30, -28), giving 840 + 780 = 1620; triangle 1 has (28, 28) and (30,
    // -28), giving -784 - 840 = -1624. Positive culling therefore drops triangles 0 and 2.
    const std::vector<int32_t> indices = {0, 1, 2, 0, 3, 2, 0, 3, 4, 0, 1, 4};
    const struct {
        const char* name;
        TriangleCulling culling;
        // Numbers of triangles, not of vertices: triangle t takes the indices 3t to 3t + 2.
        std::vector<int> kept;
    } scenes[] = {
        {"every triangle", TriangleCulling::None, {0, 1, 2, 3}},
        {"positive culling", TriangleCulling::Positive, {1, 3}},
        {"negative culling", TriangleCulling::Negative, {0, 2}},
    };
    for (const auto& scene : scenes) {
        for (int32_t factor : {2, 4, 16}) {
            SCOPED_TRACE(std::string(scene.name) + ", factor " + std::to_string(factor));
            PathData store(nullptr);
            const TriangleRange range = store.appendTriangles(vertices, indices, {}, scene.culling);
            const auto ours = paint(factor, [&](RColor* fill, REdgeList& list) {
                EdgeListSink sink(list, EdgeRule::NonZero);
                FillEdgeBuilder fillEdges{&sink, {fill}};
                OneFill fills(fill);
                std::vector<float> scratch;
                int32_t fillId = 0;
                (void)buildTriangleEdges({store, factor, deviceMatrix(factor), nullptr, fills, scratch}, range,
                                         {&fillEdges, nullptr, 0, nullptr}, {}, fillId);
            });
            // All surviving triangles go into one path. Painted one by one, the antialiased sides
            // they share would let the white show through. The vertices are whole pixels, so they
            // need no snapping at any factor.
            ScenePath kept;
            kept.nonZero = true;
            for (int t : scene.kept) {
                for (int k = 0; k < 3; ++k) {
                    const int32_t v = indices[3 * t + k];
                    // Each triangle starts a subpath of its own; filling closes it, so the third
                    // side is not added.
                    if (k == 0) {
                        kept.moveTo(vertices[2 * v], vertices[2 * v + 1]);
                    } else {
                        kept.lineTo(vertices[2 * v], vertices[2 * v + 1]);
                    }
                }
            }
            test::SceneTarget target{kSize, kSize, 2, factor, kBackground};
            expectClose(ours, test::cairoPaint({{kept, kColor}}, target), factor, {});
        }
    }
}

}  // namespace
}  // namespace lumio

#endif
