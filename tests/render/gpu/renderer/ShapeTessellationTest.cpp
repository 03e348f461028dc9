// Shape tessellation: the builder's edges and subpaths, flattening and its tolerance bands, the
// 16-bit vertex limit, and meshes (of shapes and of drawing commands' paths and triangles) drawn
// through the GL renderer against cairo's aliased fill of the same outline.
#include <gtest/gtest.h>

#include "../../software/support/RasterTestSupport.h"
#include "../gl/support/GLCallCounts.h"
#include "../gl/support/GLTestDrawing.h"
#include "base/geom/BlendMode.h"
#include "display/drawing/GraphicsCalls.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/gl/GLCapabilities.h"
#include "display/render/gpu/GPUPathShapes.h"
#include "render/gpu/tess/GPUMorphShape.h"
#include "render/gpu/tess/GPURenderList.h"
#include "support/RendererDevice.h"
#include "support/TestShapes.h"

#ifdef LUMIO_HAVE_CAIRO
#include <cairo.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>

namespace lumio::test {
namespace {

// Checks the built data without drawing: prepare flattens and triangulates, and the edges and
// meshes are read afterwards.
TEST(ShapeTessellationBuild, EdgesSubpathsAndFlattening) {
    // One axis-aligned square: four edges, two triangles.
    const auto square = polygonShape({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, true);
    ASSERT_TRUE(square->prepare(1));
    ASSERT_EQ(square->fillMeshes().size(), 1u);
    // The list holds vertex indices, three a triangle, so two triangles make 6.
    EXPECT_EQ(square->fillMeshes()[0].triangles.size(), 6u);
    // Exact equality is fair here: the corners are whole numbers and no curve is flattened.
    EXPECT_EQ(meshArea(*square), 10000.0);

    // A curve whose control point lies on its chord is a line of two points; a real curve is split
    // at its extremum into monotone edges.
    GPUShapeBuilder builder;
    builder.begin(1, 0);
    builder.setFill1(1, true);
    builder.moveTo(0, 0);
    // The control point (30, 30) lies on the chord from (0, 0) to (100, 100), so edge 0 is
    // expected to be flagged straight with just its two end points.
    builder.curveTo(30, 30, 100, 100);
    // From (100, 100) by (200, 200) to (0, 100) this curve turns in x at t = 1/3 and in y at t =
    // 1/2. Its pieces, the straight first curve and the closing line make up the four or more
    // edges asked for below.
    builder.curveTo(200, 200, 0, 100);
    builder.lineTo(0, 0);
    const auto curved = builder.finish();
    ASSERT_TRUE(curved->prepare(4));
    ASSERT_GE(curved->edges().size(), 4u);
    EXPECT_NE(curved->edges()[0].flags & GPUEdge::kStraight, 0);
    EXPECT_EQ(curved->edges()[0].pointCount, 2u);
    for (const GPUEdge& e : curved->edges()) {
        EXPECT_LE(e.x0, e.x1) << "normalised: leftmost end first";
        if ((e.flags & GPUEdge::kStraight) == 0) {
            EXPECT_TRUE(e.cx >= e.x0 && e.cx <= e.x1) << "monotone in x";
            EXPECT_TRUE(e.cy >= std::min(e.y0, e.y1) && e.cy <= std::max(e.y0, e.y1)) << "monotone in y";
        }
    }

    // A closed stroke subpath has no caps and a join where it started; an open one has both caps.
    const auto closed = polygonShape({{{0, 0}, {100, 0}, {100, 100}}}, true, 1);
    ASSERT_EQ(closed->strokeMeshes().size(), 1u);
    // Three corners, three joins: the corner at which the path starts and ends counts like the
    // other two.
    EXPECT_EQ(closed->strokeMeshes()[0].joins.size(), 3u);
    for (const GPUEdge& e : closed->edges())
        EXPECT_EQ(e.flags & (GPUEdge::kStartCap | GPUEdge::kEndCap), 0) << "no caps";
    // The same builder is used again after finish; begin starts a new shape, here with no fill
    // style and one line style.
    builder.begin(0, 1);
    builder.setLine(1);
    builder.moveTo(0, 0);
    builder.lineTo(100, 0);
    builder.lineTo(100, 100);
    const auto open = builder.finish();
    ASSERT_EQ(open->edges().size(), 2u);
    EXPECT_NE(open->edges()[0].flags & GPUEdge::kStartCap, 0);
    EXPECT_NE(open->edges()[1].flags & GPUEdge::kEndCap, 0);
    // Two segments meet at one corner, so there is one join, and the two free ends have the caps
    // checked above.
    EXPECT_EQ(open->strokeMeshes()[0].joins.size(), 1u);
}

TEST(ShapeTessellationBuild, RebuiltOnlyWhenTheScaleMovesByMoreThanTwo) {
    GPUShapeBuilder builder;
    builder.begin(1, 0);
    builder.setFill1(1, true);
    builder.moveTo(0, 0);
    builder.curveTo(2000, 0, 2000, 2000);
    builder.lineTo(0, 2000);
    builder.lineTo(0, 0);
    const auto shape = builder.finish();
    MATRIX m;
    // Draws nothing: it turns a uniform scale into the tolerance a draw would ask for and prepares
    // the shape with it, so flattenCount tells whether the kept tessellation was good enough.
    auto drawAtScale = [&](double scale) {
        m.setScaleFloat(static_cast<float>(scale), static_cast<float>(scale));
        return shape->prepare(GPUShape::toleranceFor(m, 1));
    };
    ASSERT_TRUE(drawAtScale(0.05));
    EXPECT_EQ(shape->flattenCount(), 1);
    ASSERT_TRUE(drawAtScale(0.05 * 1.9));
    EXPECT_EQ(shape->flattenCount(), 1) << "1.9x reuses the tessellation";
    // The scale is now 0.05 * 1.9 * 2.1 = 0.1995, 3.99 times the one the shape was flattened for.
    // The step before reached only 0.095 and stayed within the band.
    ASSERT_TRUE(drawAtScale(0.05 * 1.9 * 2.1));
    EXPECT_EQ(shape->flattenCount(), 2) << "2.1x flattens again";

    // A shape needing more than 65534 vertices is refused and never retried.
    builder.begin(1, 0);
    builder.setFill1(1, true);
    // 9000 small closed loops, 100 to a row and 40 units apart. At an average of eight vertices a
    // loop they need 72000, more than 16-bit indices can address.
    for (int32_t i = 0; i < 9000; ++i) {
        const int32_t x = (i % 100) * 40;
        const int32_t y = (i / 100) * 40;
        builder.moveTo(x, y);
        builder.curveTo(x + 30, y - 300, x + 20, y + 20);
        builder.lineTo(x, y);
    }
    const auto huge = builder.finish();
    EXPECT_FALSE(huge->prepare(1));
    // A minimum tolerance of 0 goes with a refused shape. The next call asks for a tolerance of
    // 1000, at which far fewer points would do, and must still fail.
    EXPECT_EQ(huge->minTolerance(), 0);
    EXPECT_FALSE(huge->prepare(1000)) << "not retried at a coarser tolerance";
}

TEST(ShapeTessellationBuild, AFillIsCoveredByTheStrokeThatRunsAlongItsWholeOutline) {
    // A square, each side stroked in the style the case gives (0: none), filled on its right.
    struct Case {
        const char* name;
        std::array<int32_t, 4> sideLines;
        // Zero-based, while line styles count from 1: style 1 gives 0 here. It is -1 when no
        // single stroke follows the whole outline, even if two strokes cover it between them.
        int32_t coveringStroke;
    };
    const Case cases[] = {
        {"one stroke all round", {1, 1, 1, 1}, 0},
        {"no stroke", {0, 0, 0, 0}, -1},
        {"one side unstroked", {1, 1, 1, 0}, -1},
        {"two strokes", {1, 1, 2, 2}, -1},
    };
    const TestOutline square{{0, 0}, {400, 0}, {400, 400}, {0, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPUShapeBuilder builder;
        // Room for two line styles in all the cases, though only the last one uses the second.
        builder.begin(1, 2);
        builder.setFill1(1, false);
        builder.moveTo(square[0].first, square[0].second);
        for (size_t i = 0; i < 4; ++i) {
            // The line style is set ahead of each side because it applies to the segments added
            // after it; 0 leaves the side unstroked while the fill goes on.
            builder.setLine(c.sideLines[i]);
            // Side i runs from corner i to corner (i + 1) % 4, so side 3 returns to corner 0 and
            // closes the outline.
            builder.lineTo(square[(i + 1) % 4].first, square[(i + 1) % 4].second);
        }
        const auto shape = builder.finish();
        ASSERT_EQ(shape->fillMeshes().size(), 1u);
        EXPECT_EQ(shape->fillMeshes()[0].coveringStroke, c.coveringStroke);
    }
}

#ifdef LUMIO_HAVE_CAIRO
// cairo's aliased fill of the same outlines, ARGB top row first.
std::vector<uint32_t> cairoAliasedFill(const std::vector<TestOutline>& outlines, bool evenOdd, int32_t size,
                                       uint32_t argb) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    // An opaque black ground first, so that pixels outside the fill read 0xff000000, the colour
    // the GPU target is cleared to.
    cairo_paint(cr);
    // Without anti-aliasing a pixel is either wholly filled or untouched, which lets the callers
    // compare for equality.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    for (const TestOutline& o : outlines) {
        cairo_move_to(cr, o[0].first, o[0].second);
        for (size_t i = 1; i < o.size(); ++i) cairo_line_to(cr, o[i].first, o[i].second);
        cairo_close_path(cr);
    }
    // Only the colour bytes of argb are used; the fill is opaque whatever its top byte says.
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0, 1);
    cairo_fill(cr);
    // Cairo may hold back drawing, so the surface has to be flushed before its memory is read
    // directly.
    cairo_surface_flush(surface);
    std::vector<uint32_t> out(static_cast<size_t>(size * size));
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            // A row may be longer than 4 * size bytes, so rows are found by the stride. A
            // CAIRO_FORMAT_ARGB32 pixel is a native-endian word, which reads as 0xAARRGGBB on
            // either byte order.
            out[static_cast<size_t>(y * size + x)] = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
        }
    }
    // The pixel memory belongs to the surface, so it is released only after the copy into out.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

// The pixels away from edges (their 3 x 3 neighbourhood uniform in the reference, the outer ring
// left out) that a square drawing of the given size has, and how many of them differ.
struct TessellationInteriorMatch {
    // Reported along with the differences so that callers can refuse a match that compared next to
    // nothing.
    int32_t compared = 0;
    int32_t differing = 0;
};
TessellationInteriorMatch tessellationInteriorMatch(const std::vector<uint32_t>& drawn, const std::vector<uint32_t>& reference,
                                                    int32_t size) {
    TessellationInteriorMatch match;
    // Leaving out the outer ring keeps the 3 x 3 neighbourhood inside the picture: at size 64 at
    // most 62 * 62 = 3844 pixels are compared.
    for (int32_t y = 1; y + 1 < size; ++y) {
        for (int32_t x = 1; x + 1 < size; ++x) {
            // Only the reference decides which pixels count. A stray pixel in the drawn picture
            // therefore cannot excuse itself by making its surroundings uneven.
            if (!uniformNeighbourhood(reference, size, size, x, y)) continue;
            ++match.compared;
            const size_t i = static_cast<size_t>(y * size + x);
            match.differing += drawn[i] != reference[i] ? 1 : 0;
        }
    }
    return match;
}
#endif

TEST(ShapeTessellationPixels, MeshesMatchCairosAliasedFillAwayFromEdges) {
#ifndef LUMIO_HAVE_CAIRO
    GTEST_SKIP() << "no cairo";
#else
    constexpr int32_t kSize = 64;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    struct Case {
        const char* what;
        std::vector<TestOutline> outlines;
        bool evenOdd;
    };
    // Both pentagrams have the same outline and differ only in the rule, so a tessellator that
    // ignored the rule would fail one of them in the centre.
    const Case cases[] = {
        {"pentagram even-odd leaves its centre empty", {pentagramOutline(32, 34, 28)}, true},
        {"pentagram non-zero fills it", {pentagramOutline(32, 34, 28)}, false},
        {"a square with a hole",
         {{{4, 4}, {60, 4}, {60, 60}, {4, 60}}, {{20, 20}, {44, 20}, {44, 44}, {20, 44}}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shape = polygonShape(c.outlines, c.evenOdd);
        auto fill = std::make_shared<GPURenderParams>();
        fill->setColor(0xffffffff);
        shape->setFillRecord(1, fill);
        GLRenderInterface& r = *d.renderer;
        // The x range comes first, then the y range: left, right, top, bottom.
        const SRECT whole{0, kSize, 0, kSize};
        // The clear colour has to equal the ground painted in cairoAliasedFill, or every uniform
        // background pixel would count as different.
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
        EXPECT_TRUE(shape->draw(r, GPURenderRecord{}, nullptr));
        r.endTarget();
        const auto gpu = d.readBack();
        const auto reference = cairoAliasedFill(c.outlines, c.evenOdd, kSize, 0xffffffff);
        const TessellationInteriorMatch match = tessellationInteriorMatch(gpu, reference, kSize);
        EXPECT_EQ(match.differing, 0);
        // More than 2048 of the 3844 possible pixels must have been compared, so that zero
        // differences mean something.
        EXPECT_GT(match.compared, kSize * kSize / 2);
    }
#endif
}

// The pixels of a command list's path groups, built by the GPU renderer's path builder and drawn
// from twips (a twentieth of a pixel) over black.
std::vector<uint32_t> drawnCommandList(RendererDevice& d, const GraphicsCommandList& list, int32_t size) {
    GPUShapePathBuilder builder;
    const std::unique_ptr<GPUPathList> paths = buildGpuPaths(list, builder);
    GPURenderRecord twips;
    // A twentieth in 16.16 fixed point: 65536 / 20 = 3276.8, rounded to 3277. The far edge at 1280
    // twips lands at 1280 * 3277 / 65536 = 64.004 pixels.
    twips.matrix.fixed = {3277, 0, 0, 3277};
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, size, 0, size};
    // EXPECT instead of ASSERT, since a fatal assertion returns without a value and cannot be used
    // in a function that returns pixels.
    EXPECT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    for (const GPUPathList::Entry& entry : paths->entries()) {
        const auto* group = static_cast<const GPUShapePathGroup*>(entry.group.get());
        EXPECT_NE(group, nullptr) << "solid triangles are replayed into the groups";
        // The expectation above does not stop the function, so a null group is skipped here after
        // it has been reported.
        if (group != nullptr) {
            EXPECT_TRUE(group->shape()->draw(r, twips, nullptr));
        }
    }
    // Solid draws may be gathered, so the target is ended before its pixels are read.
    r.endTarget();
    return d.readBack();
}

TEST(ShapeTessellationPixels, DrawPathAndDrawTrianglesRangesMatchCairosFill) {
#ifndef LUMIO_HAVE_CAIRO
    GTEST_SKIP() << "no cairo";
#else
    constexpr int32_t kSize = 64;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    // A drawPath pentagram under both winding rules, each against cairo's fill of the outline.
    const TestOutline star = pentagramOutline(32, 34, 28);
    // One move (1) and five lines (2). Each takes one coordinate pair, so the data must hold six
    // pairs.
    const std::vector<int32_t> commands{1, 2, 2, 2, 2, 2};
    std::vector<double> data;
    // Running one step past the end wraps to the first point: the sixth pair repeats the first and
    // closes the star explicitly.
    for (size_t i = 0; i <= star.size(); ++i) {
        data.push_back(star[i % star.size()].first);
        data.push_back(star[i % star.size()].second);
    }
    // Returns the number of differing pixels instead of checking it, because the culling cases
    // below use a mismatch to find out which triangle was kept. That enough pixels were compared
    // is checked on each call.
    const auto matchesCairo = [&](const std::vector<uint32_t>& gpu, const std::vector<uint32_t>& reference) {
        const TessellationInteriorMatch match = tessellationInteriorMatch(gpu, reference, kSize);
        EXPECT_GT(match.compared, kSize * kSize / 2);
        return match.differing;
    };
    for (const char* winding : {"evenOdd", "nonZero"}) {
        SCOPED_TRACE(winding);
        GraphicsCommandList list(nullptr);
        ASSERT_FALSE(graphicsBeginFill(list, 0xffffff, 1.0));
        ASSERT_FALSE(graphicsDrawPath(list, std::span<const int32_t>(commands), std::span<const double>(data), winding));
        // Compared as text; == on two const char pointers would compare addresses.
        const bool evenOdd = std::string_view(winding) == "evenOdd";
        EXPECT_EQ(matchesCairo(drawnCommandList(d, list, kSize), cairoAliasedFill({star}, evenOdd, kSize, 0xffffffff)), 0);
    }
    // drawTriangles: two triangles over the square (8, 8)-(56, 56), wound opposite ways. Without
    // culling both fill it; each culling keeps exactly one of them.
    const std::vector<double> vertices{8, 8, 56, 8, 8, 56, 56, 56};
    // Triangle (0, 1, 2) has the cross product 48 * 48 = 2304 and triangle (1, 2, 3) has -2304, so
    // exactly one of them has each winding.
    const std::vector<int32_t> indices{0, 1, 2, 1, 2, 3};
    std::vector<std::vector<uint32_t>> drawn;
    for (const char* culling : {"none", "positive", "negative"}) {
        // A fresh list for each culling, so that no triangles of the case before are drawn again.
        GraphicsCommandList list(nullptr);
        ASSERT_FALSE(graphicsBeginFill(list, 0xffffff, 1.0));
        ASSERT_FALSE(graphicsDrawTriangles(list, std::span<const double>(vertices), std::span<const int32_t>(indices),
                                           std::nullopt, culling));
        drawn.push_back(drawnCommandList(d, list, kSize));
    }
    const TestOutline square{{8, 8}, {56, 8}, {56, 56}, {8, 56}};
    EXPECT_EQ(matchesCairo(drawn[0], cairoAliasedFill({square}, false, kSize, 0xffffffff)), 0) << "no culling";
    // The two halves share the diagonal from (56, 8) to (8, 56) and together make up the square.
    const TestOutline upperLeft{{8, 8}, {56, 8}, {8, 56}}, lowerRight{{56, 8}, {56, 56}, {8, 56}};
    const auto upper = cairoAliasedFill({upperLeft}, false, kSize, 0xffffffff);
    const auto lower = cairoAliasedFill({lowerRight}, false, kSize, 0xffffffff);
    // The test does not fix which winding counts as positive. It finds out which half the first
    // culling kept, then requires the second culling to keep the other half.
    const bool positiveKeepsUpper = matchesCairo(drawn[1], upper) == 0;
    // If the upper half did not match, this compares with the lower one, so a picture that matches
    // neither fails here.
    EXPECT_EQ(matchesCairo(drawn[1], positiveKeepsUpper ? upper : lower), 0) << "one triangle left";
    EXPECT_EQ(matchesCairo(drawn[2], positiveKeepsUpper ? lower : upper), 0) << "the other one";
#endif
}

TEST(ShapeTessellationPixels, AntialiasedEdgesStayCloseToCairosCoverage) {
#ifndef LUMIO_HAVE_CAIRO
    GTEST_SKIP() << "no cairo";
#else
    constexpr int32_t kSize = 64;
    // cairo's anti-aliased fill of the pentagram (non-zero), grey levels of its coverage.
    const TestOutline star = pentagramOutline(32, 34, 28);
    // An A8 surface keeps one alpha byte a pixel and starts out at 0. Cairo's default source is
    // opaque black, so after the fill each byte is the coverage, 0 to 255.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_move_to(cr, star[0].first, star[0].second);
    for (size_t i = 1; i < star.size(); ++i) cairo_line_to(cr, star[i].first, star[i].second);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    const unsigned char* coverage = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Factor 2 draws into a 2 x 2 supersampled target, factor 4 into a 4-sample multisampled one
    // (the modes the device's level table gives offscreen targets), or, on a device that shades
    // edges, into a single-sampled one whose edges ramp over the outline.
    struct Case {
        int32_t factor;
        // Index into the device's level table; the same number is given to the target as its
        // anti-aliasing level.
        int32_t level;
        MultisampleMode mode;
        bool shadedEdges;
    };
    const Case cases[] = {
        {2, 1, {1, 0, 0, 4, false}, false}, {4, 2, {2, 4, 0, 0, false}, false}, {4, 2, {2, 0, 0, 0, false}, true}};
    for (const Case& c : cases) {
        const int32_t factor = c.factor;
        SCOPED_TRACE(c.shadedEdges ? "shaded edges" : "samples");
        SCOPED_TRACE(factor);
        RendererDevice d(kSize, kSize);
        LUMIO_REQUIRE_RENDERER(d);
        GLCapabilities& caps = d.device.context->platformContext()->caps();
        // The table entry and the edge flag are replaced before the target is given this level and
        // before anything is drawn, so that the draw below runs in the case's mode.
        caps.levelTables[0][static_cast<size_t>(c.level)] = c.mode;
        caps.shadedEdgeCoverage = c.shadedEdges;
        GLRenderInterface& r = *d.renderer;
        r.setRenderScale(factor);
        d.target->setAntialiasLevel(c.level);
        TestOutline scaled;
        // With a render scale the shape's coordinates are in subpixels: at factor 4 the centre
        // (32, 34) becomes (128, 136). The target, the clear rectangle and the result stay at 64 x
        // 64 pixels.
        for (const auto& [x, y] : star) scaled.emplace_back(x * factor, y * factor);
        auto shape = polygonShape({scaled}, false);
        auto fill = std::make_shared<GPURenderParams>();
        fill->setColor(0xffffffff);
        shape->setFillRecord(1, fill);
        const SRECT whole{0, kSize, 0, kSize};
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
        EXPECT_TRUE(shape->draw(r, GPURenderRecord{}, nullptr));
        r.endTarget();
        // The resolved texture (rows bottom first): the target's own framebuffer holds the samples.
        const std::vector<uint8_t> rgba = readTexture(d.target->texture(), kSize, kSize);
        // One channel is enough, as white drawn over black has the same value in all three. Row 0
        // is read from texture row 63, because the texture starts at the bottom.
        std::vector<uint32_t> px(static_cast<size_t>(kSize * kSize));
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x)
                px[static_cast<size_t>(y * kSize + x)] = rgba[static_cast<size_t>(((kSize - 1 - y) * kSize + x) * 4)];
        }
        // Three measures with different aims: worst catches a single bad pixel anywhere, edgeError
        // averages over the partly covered pixels, and partial counts how many drawn pixels are
        // really in between.
        double worst = 0.0;
        double edgeError = 0.0;
        int32_t edges = 0;
        int32_t partial = 0;
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                const double expected = coverage[y * stride + x] / 255.0;
                const double got = (px[static_cast<size_t>(y * kSize + x)] & 0xff) / 255.0;
                worst = std::max(worst, std::abs(got - expected));
                if (expected > 0.0 && expected < 1.0) {
                    edgeError += std::abs(got - expected);
                    ++edges;
                }
                // Counts grey levels 6 to 249: 0.02 * 255 = 5.1 and 0.98 * 255 = 249.9. Rounding
                // near full black or white is not taken for anti-aliasing.
                if (got > 0.02 && got < 0.98) ++partial;
            }
        }
        // 0.4 of full coverage is 102 grey levels.
        EXPECT_LE(worst, 0.4) << "no pixel far from its coverage";
        // Fatal, because the average below divides by this count.
        ASSERT_GT(edges, 0);
        EXPECT_LE(edgeError / edges, 0.12) << "edge pixels close to their coverage on average";
        // An aliased picture has no pixels in between, so it would fail here whatever its average
        // error.
        EXPECT_GT(partial, edges / 2) << "the edges are anti-aliased";
    }
    // Freed after the last case, since coverage points into the surface and every case reads it.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
#endif
}

TEST(ShapeTessellationPixels, MultisampledShapesAgreeWithTheCpuRasteriser) {
    // The same scenes painted by the CPU rasteriser (4 x 4 supersampled) and by GPU shapes at
    // factor 4 into a 4-sample multisampled target: equal inside, close at the edges.
    constexpr int32_t kSize = 64;
    constexpr int32_t kFactor = 4;
    // Curves are flattened to within half a pixel, which an edge pixel's coverage shows.
    struct Case {
        const char* what;
        ScenePath path;
        // The largest channel difference allowed at an edge pixel; the ellipse gets more room than
        // the stars because its outline is flattened and theirs consists of straight lines.
        int32_t maxEdgeDiff;
    };
    const Case cases[] = {
        {"an ellipse of quadratic arcs", ellipsePath(30.3, 33.7, 25.2, 17.6).snapped(kFactor), 160},
        {"a self-crossing star, non-zero", starPath(32, 33, 29, 5, true).snapped(kFactor), 96},
        {"a self-crossing star, even-odd", starPath(32, 33, 29, 5, false).snapped(kFactor), 96},
    };
    SceneTarget scene;
    scene.width = scene.height = kSize;
    scene.factor = kFactor;
    // The GPU target below is cleared to the same white, written there with its alpha byte as
    // 0xffffffff.
    scene.background = 0xffffff;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> cpu = rasterPaint({{c.path, 0xff2030c0}}, scene);
        RendererDevice d(kSize, kSize);
        LUMIO_REQUIRE_RENDERER(d);
        d.device.context->platformContext()->caps().levelTables[0][2] = {2, 4, 0, 0, false};
        d.target->setAntialiasLevel(2);
        GLRenderInterface& r = *d.renderer;
        r.setRenderScale(kFactor);
        // The path in subpixel units, each figure closed.
        GPUShapeBuilder builder;
        builder.begin(1, 0);
        builder.setFill1(1, !c.path.nonZero);
        // Pixels to whole subpixels, to the nearest: 30.3 would become nearbyint(121.2) = 121,
        // which is 30.25 pixels.
        const auto at = [](double v) { return static_cast<int32_t>(std::nearbyint(v * kFactor)); };
        int32_t startX = 0, startY = 0, penX = 0, penY = 0;
        // Draws the side back to the figure's start, unless the pen is already there, which would
        // give a line of no length. Before the first move both points are (0, 0), so the first
        // call adds nothing.
        const auto close = [&] {
            if (penX != startX || penY != startY) builder.lineTo(startX, startY);
        };
        for (const PathCommand& command : c.path.commands) {
            const int32_t x = at(command.x), y = at(command.y);
            if (command.kind == PathCommand::Move) {
                // The old figure is closed before startX and startY are overwritten; afterwards
                // its start would be lost.
                close();
                builder.moveTo(x, y);
                startX = x;
                startY = y;
            } else if (command.kind == PathCommand::Line) {
                builder.lineTo(x, y);
            } else {
                builder.curveTo(at(command.cx), at(command.cy), x, y);
            }
            // Kept up to date after each kind of command, since close compares this point with the
            // start.
            penX = x;
            penY = y;
        }
        // No move follows the last figure, so it has to be closed here.
        close();
        auto shape = builder.finish();
        auto fill = std::make_shared<GPURenderParams>();
        fill->setColor(0xff2030c0);
        shape->setFillRecord(1, fill);
        const SRECT whole{0, kSize, 0, kSize};
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xffffffff));
        EXPECT_TRUE(shape->draw(r, GPURenderRecord{}, nullptr));
        r.endTarget();
        const std::vector<uint8_t> rgba = readTexture(d.target->texture(), kSize, kSize);
        std::vector<uint32_t> gpu(static_cast<size_t>(kSize * kSize));
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                // Turns the texture's bottom-up RGBA bytes into top-down 0xAARRGGBB words, the
                // layout compareImages gets from the CPU picture. Row y comes from texture row 63
                // - y.
                const uint8_t* p = &rgba[static_cast<size_t>(((kSize - 1 - y) * kSize + x) * 4)];
                gpu[static_cast<size_t>(y * kSize + x)] =
                    uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]};
            }
        }
        const ImageComparison diff = compareImages(gpu, cpu, kSize, kSize);
        // Away from edges both pictures hold just the fill colour or the background, so no
        // difference is allowed there.
        EXPECT_EQ(diff.maxInteriorDiff, 0);
        EXPECT_LE(diff.maxEdgeDiff, c.maxEdgeDiff);
        // The maximum above lets each edge pixel be far off; this bounds the error over the whole
        // picture.
        EXPECT_GE(diff.psnr, 28.0);
    }
}

#ifdef LUMIO_HAVE_CAIRO
// cairo's aliased stroke of an open or closed polyline (device pixels) with a cap and a join.
std::vector<uint32_t> cairoAliasedStroke(const TestOutline& points, bool closed, double width, cairo_line_cap_t cap,
                                         cairo_line_join_t join, double miterLimit, int32_t size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_paint(cr);
    // Aliased, so that each pixel is pure black or pure white and can be counted as ink or
    // compared for equality.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, cap);
    cairo_set_line_join(cr, join);
    cairo_set_miter_limit(cr, miterLimit);
    cairo_move_to(cr, points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].first, points[i].second);
    // Closing the path gives a join at the first point. A line drawn back to it would leave two
    // caps there instead.
    if (closed) cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_stroke(cr);
    cairo_surface_flush(surface);
    std::vector<uint32_t> out(static_cast<size_t>(size * size));
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            out[static_cast<size_t>(y * size + x)] = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

// Away from the reference's edges (2 pixels: round parts are polygons) a picture equals cairo's,
// the comparison reaches inside the stroke, and the two ink within 4% of the same area.
void expectLikeCairoAwayFromEdges(const std::vector<uint32_t>& gpu, const std::vector<uint32_t>& reference,
                                  int32_t size) {
    // Counts pixels of exactly opaque white, so both pictures must be white strokes drawn without
    // anti-aliasing.
    const auto ink = [](const std::vector<uint32_t>& picture) {
        return std::count(picture.begin(), picture.end(), 0xffffffffu);
    };
    // The area check covers what the loop below leaves out: a stroke that is too thin or too wide
    // by a pixel differs only near the edges, which are not compared.
    EXPECT_NEAR(static_cast<double>(ink(gpu)), static_cast<double>(ink(reference)),
                static_cast<double>(ink(reference)) * 0.04);
    int32_t compared = 0;
    int32_t inked = 0;
    // A margin of 2 keeps the 5 x 5 neighbourhood inside the picture: at size 64 at most 60 * 60 =
    // 3600 pixels are compared, and more than 2048 must be.
    for (int32_t y = 2; y + 2 < size; ++y) {
        for (int32_t x = 2; x + 2 < size; ++x) {
            const uint32_t ref = reference[static_cast<size_t>(y * size + x)];
            bool uniform = true;
            for (int32_t dy = -2; dy <= 2 && uniform; ++dy) {
                for (int32_t dx = -2; dx <= 2; ++dx) {
                    uniform = uniform && reference[static_cast<size_t>((y + dy) * size + x + dx)] == ref;
                }
            }
            if (!uniform) continue;
            ++compared;
            if (ref == 0xffffffffu) ++inked;
            // Fatal, so it leaves this function at the first mismatch and names one pixel instead
            // of hundreds. The caller goes on with its next case.
            ASSERT_EQ(gpu[static_cast<size_t>(y * size + x)], ref) << x << "," << y;
        }
    }
    // A thin stroke might have no uniform 5 x 5 patch at all; then only background would have been
    // compared.
    EXPECT_GT(inked, 20) << "the comparison reaches inside the stroke";
    EXPECT_GT(compared, size * size / 2);
}
#endif

// A stroke of one width in a plain colour, with the builder's default caps and join; callers set
// those where a case needs others.
std::shared_ptr<GPULineParams> plainStroke(uint32_t width, uint32_t colour) {
    auto line = std::make_shared<GPULineParams>();
    // In shape units: how wide the stroke comes out in pixels depends on the matrix it is drawn
    // under.
    line->setWidth(width);
    auto fill = std::make_unique<GPURenderParams>();
    fill->setColor(colour);
    // The line takes over the fill, which is why a unique_ptr is built here, unlike the shared
    // records given to a shape's fills.
    line->setFill(std::move(fill));
    return line;
}

TEST(ShapeTessellationPixels, StrokesWithEveryCapAndJoinMatchCairo) {
#ifndef LUMIO_HAVE_CAIRO
    GTEST_SKIP() << "no cairo";
#else
    constexpr int32_t kSize = 64;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    const TestOutline open{{10, 10}, {50, 14}, {20, 50}};
    const TestOutline triangle{{12, 12}, {52, 20}, {24, 52}};
    // The shape is drawn in shape units under a matrix of that scale; cairo strokes the device outline.
    struct Case {
        const char* what;
        TestOutline points;
        bool closed;
        GPULineCap cap;
        GPULineJoin join;
        cairo_line_cap_t cairoCap;
        cairo_line_join_t cairoJoin;
        // Divides the outline and the width, then multiplies them back through the matrix. The
        // coordinates of the one case at scale 2 are even, so halving them loses nothing.
        int32_t scale;
    };
    const Case cases[] = {
        {"open, round caps and join", open, false, GPULineCap::Round, GPULineJoin::Round, CAIRO_LINE_CAP_ROUND,
         CAIRO_LINE_JOIN_ROUND, 1},
        {"closed, round joins", triangle, true, GPULineCap::Round, GPULineJoin::Round, CAIRO_LINE_CAP_ROUND,
         CAIRO_LINE_JOIN_ROUND, 1},
        {"open, no caps, bevel", open, false, GPULineCap::None, GPULineJoin::Bevel, CAIRO_LINE_CAP_BUTT,
         CAIRO_LINE_JOIN_BEVEL, 1},
        {"open, square caps, miter", open, false, GPULineCap::Square, GPULineJoin::Miter, CAIRO_LINE_CAP_SQUARE,
         CAIRO_LINE_JOIN_MITER, 1},
        {"closed, miters", triangle, true, GPULineCap::None, GPULineJoin::Miter, CAIRO_LINE_CAP_BUTT,
         CAIRO_LINE_JOIN_MITER, 1},
        {"square caps and miters at twice the shape's scale", open, false, GPULineCap::Square, GPULineJoin::Miter,
         CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GPUShapeBuilder builder;
        builder.begin(0, 1);
        builder.setLine(1);
        builder.moveTo(c.points[0].first / c.scale, c.points[0].second / c.scale);
        for (size_t i = 1; i < c.points.size(); ++i)
            builder.lineTo(c.points[i].first / c.scale, c.points[i].second / c.scale);
        // The builder closes a stroke when the path comes back to its first point, which puts a
        // join there and no caps.
        if (c.closed) builder.lineTo(c.points[0].first / c.scale, c.points[0].second / c.scale);
        auto shape = builder.finish();
        // At scale 2 the shape's line is 4 units wide and the matrix makes it 8 pixels, the width
        // cairo strokes with in all the cases.
        auto line = plainStroke(static_cast<uint32_t>(8 / c.scale), 0xffffffff);
        line->startCap = line->endCap = c.cap;
        line->join = c.join;
        // Not reached by these outlines: the sharpest corner, about 56 degrees at (50, 14), has a
        // miter about 2.1 times the width. Mitres therefore come out whole in both pictures.
        line->miterLimit = 10.0f;
        shape->setLineRecord(1, line);
        GPURenderRecord record;
        record.matrix.setScaleFloat(static_cast<float>(c.scale), static_cast<float>(c.scale));
        GLRenderInterface& r = *d.renderer;
        const SRECT whole{0, kSize, 0, kSize};
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
        EXPECT_TRUE(shape->draw(r, record, nullptr));
        r.endTarget();
        expectLikeCairoAwayFromEdges(
            d.readBack(), cairoAliasedStroke(c.points, c.closed, 8.0, c.cairoCap, c.cairoJoin, 10.0, kSize), kSize);
    }
#endif
}

TEST(ShapeTessellationPixels, StrokesUnderAStretchingGridMatchCairosStrokeOfTheMappedLine) {
#ifndef LUMIO_HAVE_CAIRO
    GTEST_SKIP() << "no cairo";
#else
    constexpr int32_t kSize = 64;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    // The outline lies in the grid's centre cell, which stretches x: the device line is the outline
    // with x stretched, stroked at the plain width (8 pixels) perpendicular to the mapped segments.
    const TestOutline bent{{10, 10}, {50, 14}, {20, 50}};
    struct Case {
        const char* what;
        // The line as it should appear in pixels. Cairo strokes it as it stands, and the shape is
        // built from it with x divided by the stretch.
        TestOutline device;
        int32_t stretch;
        GPULineCap cap;
        GPULineJoin join;
        cairo_line_cap_t cairoCap;
        cairo_line_join_t cairoJoin;
    };
    const Case cases[] = {
        {"square caps, miter", bent, 2, GPULineCap::Square, GPULineJoin::Miter, CAIRO_LINE_CAP_SQUARE,
         CAIRO_LINE_JOIN_MITER},
        {"round caps and join", bent, 2, GPULineCap::Round, GPULineJoin::Round, CAIRO_LINE_CAP_ROUND,
         CAIRO_LINE_JOIN_ROUND},
        {"no caps, bevel", bent, 2, GPULineCap::None, GPULineJoin::Bevel, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_JOIN_BEVEL},
        // A steep line turned to 49 degrees by an eightfold stretch: its offsets along the shape's
        // own normal would leave it about 2 pixels narrow.
        {"a steep line stretched eight times",
         {{8, 4}, {56, 60}},
         8,
         GPULineCap::None,
         GPULineJoin::Bevel,
         CAIRO_LINE_CAP_BUTT,
         CAIRO_LINE_JOIN_BEVEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GPUScale9Record grid;
        // Large enough to hold the whole outline in x and y, so that all of its points fall into
        // the centre cell.
        grid.inner = SRECT{-10, 100, -10, 100};
        // Slice 4 is the middle of the nine, row by row from the top left. Its mapping is x times
        // the stretch with y unchanged.
        grid.slices[4].setValues(0, 0, c.stretch, 0.0, 0.0, 1.0);
        const TestOutline& device = c.device;
        GPUShapeBuilder builder;
        builder.begin(0, 1);
        builder.setLine(1);
        // Undoes the stretch: with a stretch of 2 the device corner (50, 14) is built as (25, 14),
        // which the grid takes back to 50. The x values used here divide without a remainder.
        builder.moveTo(device[0].first / c.stretch, device[0].second);
        for (size_t i = 1; i < device.size(); ++i) builder.lineTo(device[i].first / c.stretch, device[i].second);
        auto shape = builder.finish();
        // The width is not divided by the stretch. The grid moves the line's points, but the
        // stroke around them is expected to stay 8 pixels wide.
        auto line = plainStroke(8, 0xffffffff);
        line->startCap = line->endCap = c.cap;
        line->join = c.join;
        line->miterLimit = 10.0f;
        shape->setLineRecord(1, line);
        GLRenderInterface& r = *d.renderer;
        const SRECT whole{0, kSize, 0, kSize};
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
        EXPECT_TRUE(shape->draw(r, GPURenderRecord{}, &grid));
        r.endTarget();
        expectLikeCairoAwayFromEdges(
            d.readBack(), cairoAliasedStroke(device, false, 8.0, c.cairoCap, c.cairoJoin, 10.0, kSize), kSize);
    }
#endif
}

TEST(ShapeTessellationPixels, AMiterPastItsLimitIsCutAtTheLimit) {
    // A sharp turn at (40, 32): the tip would reach far to the right; a limit of 2 half widths cuts
    // it 8 pixels from the corner along the bisector (the x axis).
    constexpr int32_t kSize = 64;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    GPUShapeBuilder builder;
    builder.begin(0, 1);
    builder.setLine(1);
    // The sides leave the corner at 6 / 36 to the x axis, so the sine of the half angle is 6 /
    // 36.5 = 0.164. With a half width of 4 the uncut tip would lie 4 / 0.164 = 24.3 pixels beyond
    // the corner, near x = 64.
    builder.moveTo(4, 26);
    builder.lineTo(40, 32);
    builder.lineTo(4, 38);
    auto shape = builder.finish();
    auto line = plainStroke(8, 0xffffffff);
    line->startCap = line->endCap = GPULineCap::None;
    line->join = GPULineJoin::Miter;
    // 2 * 4 = 8 pixels from the corner puts the cut at x = 48.
    line->miterLimit = 2.0f;
    shape->setLineRecord(1, line);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kSize, 0, kSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    EXPECT_TRUE(shape->draw(r, GPURenderRecord{}, nullptr));
    r.endTarget();
    const auto px = d.readBack();
    auto at = [&](int32_t x, int32_t y) { return px[static_cast<size_t>(y * kSize + x)]; };
    // A plain bevel would end at about x = 40.7, so ink at 46 shows that the miter is shortened
    // and not dropped. Rows 31 and 32 lie on either side of the axis y = 32.
    EXPECT_EQ(at(46, 31), 0xffffffffu) << "inside the cut miter, beyond the bevel";
    EXPECT_EQ(at(46, 32), 0xffffffffu);
    // The pixel covers x from 49 to 50, past the cut at 48 but well short of the uncut tip.
    EXPECT_EQ(at(49, 32), 0xff000000u) << "past the limit";
    EXPECT_EQ(at(52, 32), 0xff000000u);
}

TEST(ShapeTessellationPixels, ThinStrokesLightOnePixelRow) {
    // A one-pixel stroke of a plain colour goes as its triangles, gathered with the solid draws
    // around it; under a blend that reads the target it is drawn alone, as a line.
    constexpr int32_t kSize = 32;
    struct Case {
        const char* name;
        uint8_t blend;
        // The number of glLineWidth calls expected: none when the stroke goes as triangles, one
        // when it is drawn as a GL line.
        uint64_t lineWidths;
    };
    for (const Case& c : {Case{"gathered", 0, 0}, Case{"under add", static_cast<uint8_t>(BlendMode::Add), 1}}) {
        SCOPED_TRACE(c.name);
        RendererDevice d(kSize, kSize);
        LUMIO_REQUIRE_RENDERER(d);
        GPUShapeBuilder builder;
        builder.begin(0, 1);
        builder.setLine(1);
        builder.moveTo(2, 16);
        builder.lineTo(30, 16);
        auto shape = builder.finish();
        auto line = plainStroke(1, 0xffffffff);
        shape->setLineRecord(1, line);
        GLRenderInterface& r = *d.renderer;
        const SRECT whole{0, kSize, 0, kSize};
        ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
        GPURenderRecord record;
        if (c.blend != 0) {
            // White added to black is still white, so the pixel check below is the same for both
            // cases.
            record.blendStack.count = 1;
            record.blendStack.modes[0] = c.blend;
        }
        // Counting starts after the clear, and the count is read after endTarget so that a
        // gathered draw is included.
        gl().resetCounts();
        EXPECT_TRUE(shape->draw(r, record, nullptr));
        r.endTarget();
        EXPECT_EQ(gl().calls(GLCall::LineWidth), c.lineWidths);
        const auto px = d.readBack();
        int32_t lit = 0;
        // The line runs from x = 2 to 30; the outermost pixels are left out, so the ends do not
        // matter and 28 - 4 = 24 pixels must be lit.
        for (int32_t x = 4; x < 28; ++x) {
            // y = 16 is the border between rows 15 and 16, and a one-pixel line may be rasterised
            // into either, so both are accepted.
            if (px[static_cast<size_t>(15 * kSize + x)] == 0xffffffffu ||
                px[static_cast<size_t>(16 * kSize + x)] == 0xffffffffu)
                ++lit;
        }
        EXPECT_EQ(lit, 24) << "one pixel row lit along the whole line";
    }
}

TEST(ShapeTessellationPixels, SolidFillsAndStrokesOfShapesInARowDrawByOneCallInTheirOrder) {
    // Three overlapping stroked squares, each filled in its own colour: their fills and strokes go
    // by one call, and each square covers the one before it.
    constexpr int32_t kSize = 48;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    const std::array<uint32_t, 3> colours{0xffff0000, 0xff00ff00, 0xff0000ff};
    std::vector<std::unique_ptr<GPUShape>> shapes;
    for (int32_t i = 0; i < 3; ++i) {
        // Squares of side 20 starting at 4, 14 and 24, so each one overlaps the next by 10 pixels
        // in both directions.
        const int32_t at = 4 + 10 * i;
        auto shape = polygonShape({{{at, at}, {at + 20, at}, {at + 20, at + 20}, {at, at + 20}}}, true, 1);
        auto fill = std::make_shared<GPURenderParams>();
        fill->setColor(colours[static_cast<size_t>(i)]);
        shape->setFillRecord(1, fill);
        // Two pixels wide and centred on the outline, so the stroke reaches one pixel to each side
        // of it.
        auto line = plainStroke(2, 0xff808080);
        shape->setLineRecord(1, line);
        shapes.push_back(std::move(shape));
    }
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kSize, 0, kSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    gl().resetCounts();
    for (const auto& shape : shapes) EXPECT_TRUE(shape->draw(r, GPURenderRecord{}, nullptr));
    r.endTarget();
    // Read after endTarget, when the gathered draws have gone out. Six separate draws would
    // otherwise be possible: three fills and three strokes.
    EXPECT_EQ(gl().calls(GLCall::DrawElements), 1u);
    const auto px = d.readBack();
    auto at = [&](int32_t x, int32_t y) { return px[static_cast<size_t>(y * kSize + x)]; };
    // The squares span 4 to 24, 14 to 34 and 24 to 44. (8, 8) lies in the first only, (18, 18) in
    // the first two, and (30, 30) in the last two.
    EXPECT_EQ(at(8, 8), 0xffff0000u) << "the first square where nothing covers it";
    EXPECT_EQ(at(18, 18), 0xff00ff00u) << "the second over the first";
    EXPECT_EQ(at(30, 30), 0xff0000ffu) << "the third over the second";
    EXPECT_EQ(at(24, 14), 0xff808080u) << "the first square's stroke, under no later fill";
    // x = 24 is the first square's right side, and the second's fill covers it at y = 18. Drawing
    // all fills first and all strokes afterwards would leave grey here.
    EXPECT_EQ(at(24, 18), 0xff00ff00u) << "the first square's stroke under the second's fill";
}

// A fill whose whole outline an opaque stroke follows, on a target that ramps its edges in the
// shaders: where the stroke is wide enough to hide the fill's edge the fill's ramp is not drawn
// (its triangles are left out), and the pixels stay within the stated bound (3 % of the contrast)
// of the same fill ramped under the same stroke; a thin or translucent stroke keeps the ramp.
TEST(ShapeTessellationPixels, AFillUnderAnOpaqueStrokeThatHidesItsEdgeDrawsNoRamp) {
    constexpr int32_t kSize = 64;
    constexpr int32_t kFactor = 4;
    struct Case {
        const char* name;
        // In pixels of the target. The shape's units are subpixels, so the line record gets this
        // times kFactor: 2 pixels become 8 units.
        uint32_t strokePixels;
        uint32_t strokeColour;
        bool rampLeftOut;
    };
    const Case cases[] = {
        {"opaque, 2 px", 2, 0xff808080, true},
        {"opaque, 3 px", 3, 0xff3060c0, true},
        {"opaque, 1 px", 1, 0xff808080, false},
        {"translucent, 3 px", 3, 0x80808080, false},
    };
    // A turned quadrilateral: no edge upright.
    TestOutline outline;
    for (const auto& [x, y] : TestOutline{{22, 6}, {58, 22}, {42, 58}, {6, 40}}) {
        outline.emplace_back(x * kFactor, y * kFactor);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RendererDevice d(kSize, kSize);
        LUMIO_REQUIRE_RENDERER(d);
        GLCapabilities& caps = d.device.context->platformContext()->caps();
        // Set before the target takes level 2, so that the draws use a single-sampled target with
        // ramped edges.
        caps.levelTables[0][2] = {2, 0, 0, 0, false};
        caps.shadedEdgeCoverage = true;
        GLRenderInterface& r = *d.renderer;
        r.setRenderScale(kFactor);
        d.target->setAntialiasLevel(2);
        auto fill = std::make_shared<GPURenderParams>();
        fill->setColor(0xffffffff);
        auto line = plainStroke(c.strokePixels * kFactor, c.strokeColour);
        // The stroked fill in one shape, and as two: the fill alone (ramped) and the stroke alone.
        auto stroked = polygonShape({outline}, false, 1);
        stroked->setFillRecord(1, fill);
        stroked->setLineRecord(1, line);
        // Has no stroke at all, so nothing can hide its edge and its ramp is drawn in every case.
        auto fillAlone = polygonShape({outline}, false);
        fillAlone->setFillRecord(1, fill);
        // Given a line record but no fill record, so that only its stroke is drawn.
        auto strokeAlone = polygonShape({outline}, false, 1);
        strokeAlone->setLineRecord(1, line);
        ASSERT_EQ(stroked->fillMeshes().size(), 1u);
        EXPECT_EQ(stroked->fillMeshes()[0].coveringStroke, 0) << "the stroke runs along the whole outline";
        const SRECT whole{0, kSize, 0, kSize};
        // Draws the shapes over fresh black and returns the pixels; elements gets the number of
        // indices drawn between the clear and endTarget. The checks inside are EXPECT because the
        // lambda returns a value.
        auto draw = [&](const std::vector<GPUShape*>& shapes, uint64_t& elements) {
            EXPECT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
            gl().resetCounts();
            for (GPUShape* shape : shapes) EXPECT_TRUE(shape->draw(r, GPURenderRecord{}, nullptr));
            r.endTarget();
            elements = gl().drawnElements();
            return d.readBack();
        };
        uint64_t together = 0;
        uint64_t apart = 0;
        const auto got = draw({stroked.get()}, together);
        if (c.rampLeftOut) {
            // Asked before the reference is drawn, so that the answer is about the stroked shape
            // alone.
            EXPECT_FALSE(r.drewUnshadedEdges()) << "the hidden edge needs no samples";
        }
        const auto reference = draw({fillAlone.get(), strokeAlone.get()}, apart);
        // A ramp draws two triangles an outline edge (an outline triple).
        const uint64_t fillRamp = 2 * stroked->fillMeshes()[0].outline.size();
        // The outline holds three entries an edge, and two triangles take six indices, hence twice
        // its size: four edges give 12 entries and 24 drawn indices. A count of 0 would make the
        // next check empty.
        ASSERT_GT(fillRamp, 0u);
        // Both ways draw the same fill and stroke triangles, so the difference is exactly the ramp
        // that was left out, or 0 where it was kept.
        EXPECT_EQ(apart - together, c.rampLeftOut ? fillRamp : 0u);
        int32_t worst = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            // Shifts 0, 8 and 16 take blue, green and red; alpha is not compared.
            for (int32_t shift = 0; shift < 24; shift += 8) {
                const int32_t a = static_cast<int32_t>((got[i] >> shift) & 0xff);
                const int32_t b = static_cast<int32_t>((reference[i] >> shift) & 0xff);
                worst = std::max(worst, std::abs(a - b));
            }
        }
        // 8 of 255 levels is 3.1 %.
        EXPECT_LE(worst, 8) << "within 3 % of the contrast of the ramped fill under the stroke";
    }
}

TEST(ShapeTessellationPixels, ACachedShapeDrawsFromItsBuffersWithoutUploads) {
    constexpr int32_t kSize = 16;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    auto shape = polygonShape({{{2, 2}, {14, 2}, {14, 14}, {2, 14}}}, false);
    auto fill = std::make_shared<GPURenderParams>();
    fill->setColor(0xffffffff);
    shape->setFillRecord(1, fill);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kSize, 0, kSize};
    // The buffer uploads of one frame's draw (positions and the fill's triangles), and its result.
    auto frame = [&] {
        EXPECT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
        gl().resetCounts();
        EXPECT_TRUE(shape->draw(r, GPURenderRecord{}, nullptr));
        // Read before endTarget, so the number holds just what the shape's own draw uploaded.
        const uint64_t uploads = gl().calls(GLCall::BufferData);
        r.endTarget();
        // Each frame checks a pixel in the middle of the square as well, so that a draw without
        // uploads cannot pass by drawing nothing.
        EXPECT_EQ(d.readBack()[static_cast<size_t>(8 * kSize + 8)], 0xffffffffu);
        return uploads;
    };
    EXPECT_EQ(frame(), 2u) << "the first draw makes the buffers";
    EXPECT_EQ(frame(), 0u) << "a cached shape uploads nothing";
    // Stands in for the lost context: the renderer lets go of its GL objects while the shape keeps
    // its meshes, from which the next draw fills new buffers.
    r.releaseAll();
    EXPECT_EQ(frame(), 2u) << "after a context loss the buffers are made again";
    // From here on the shape draws from its own memory. The 0 uploads that follow mean that there
    // are no buffers, not that cached ones were reused.
    shape->dropBuffers();
    EXPECT_EQ(frame(), 0u) << "client arrays";
    EXPECT_TRUE(shape->usesClientArrays());
}

TEST(ShapeTessellationPixels, AScale9ShapeStretchesItsGradientOverTheStretchedBounds) {
    constexpr int32_t kWidth = 96;
    constexpr int32_t kHeight = 32;
    RendererDevice d(kWidth, kHeight);
    LUMIO_REQUIRE_RENDERER(d);
    // A 40 x 20 rectangle with a black-to-white gradient along x over its width; the grid's middle
    // column (x 10 to 30) is stretched three times, so the rectangle spans 80 pixels from (4, 4).
    auto shape = polygonShape({{{0, 0}, {40, 0}, {40, 20}, {0, 20}}}, false);
    auto gradient = std::make_shared<GPUGradientParams>();
    const uint32_t colours[2] = {0xff000000, 0xffffffff};
    const uint8_t ratios[2] = {0, 255};
    gradient->setStops(2, colours, ratios);
    // Scales the gradient to the rectangle's 40 units, so that unstretched it would run from black
    // at x = 0 to white at x = 40.
    gradient->matrix = {40.0f, 0.0f, 0.0f, 40.0f, 0.0f, 0.0f};
    shape->setFillRecord(1, gradient);
    GPUScale9Record grid;
    grid.inner = SRECT{10, 30, 5, 15};
    // All three rows get the same columns, so the picture is stretched in x only. The slices are
    // numbered row by row, three to a row.
    for (size_t row = 0; row < 3; ++row) {
        // x becomes 3x - 20: 10 stays at 10 and 30 goes to 70, so the 20 units of the middle
        // column take 60 pixels.
        grid.slices[row * 3 + 1].setValues(-20, 0, 3.0, 0.0, 0.0, 1.0);
        // The right column is only moved by the 40 pixels gained: 30 goes to 70, where the middle
        // column ends, and 40 to 80.
        grid.slices[row * 3 + 2].tx = 40;
    }
    // The same offset as in the record's matrix below; the two have to agree for the shape to
    // start at (4, 4).
    grid.toRoot.tx = 4;
    grid.toRoot.ty = 4;
    GPURenderRecord record;
    record.matrix.tx = 4;
    record.matrix.ty = 4;
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kWidth, 0, kHeight};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    EXPECT_TRUE(shape->draw(r, record, &grid));
    r.endTarget();
    const auto px = d.readBack();
    // Row 14 is 10 units below the shape's top, in the middle row of the grid. The gradient is
    // grey, so the lowest byte stands for all three channels.
    auto grey = [&](int32_t x) { return static_cast<int32_t>(px[static_cast<size_t>(14 * kWidth + x)] & 0xff); };
    // Pixel x samples the gradient where the plain matrix would put its share of the bounds:
    // t = ((x + 0.5 - 4) / 2) / 40.
    for (const int32_t x : {24, 44, 64}) {
        // The 80 pixels share the 40 units evenly, at 2 pixels a unit. At x = 24, t = 10.25 / 40 =
        // 0.256 and the grey is about 65. Following the middle column's own threefold stretch
        // would give t = 0.3375 and about 86, far outside the tolerance.
        const double t = ((x + 0.5 - 4.0) / 2.0) / 40.0;
        EXPECT_NEAR(grey(x), (t * 256.0 - 0.5) * 255.0 / 256.0, 3.0) << x;
    }
    // Here t = (78.5 / 2) / 40 = 0.98, close to white.
    EXPECT_GT(grey(82), 230) << "the stretched right end";
    // The rectangle ends at 4 + 80 = 84.
    EXPECT_EQ(px[static_cast<size_t>(14 * kWidth + 86)], 0xff000000u) << "past the stretched bounds";
}

// Run alone under the tracer (apitrace_counts.sh), whose counts must equal the dispatch table's:
// frames of a cached shape upload its buffers once.
TEST(GLTraceFrames, CachedShapeFramesUploadTheirBuffersOnce) {
    {
        // The device and the shape live in an inner block so that both are destroyed before the
        // counts are written at the end.
        constexpr int32_t kSize = 32;
        RendererDevice d(kSize, kSize);
        LUMIO_REQUIRE_RENDERER(d);
        auto shape = polygonShape({pentagramOutline(16, 17, 14)}, false);
        auto fill = std::make_shared<GPURenderParams>();
        fill->setColor(0xff40c020);
        shape->setFillRecord(1, fill);
        // Differences are taken instead of resetting the counters, because the totals written at
        // the end must still include the calls made while setting up the device.
        const uint64_t uploadsBefore = gl().calls(GLCall::BufferData);
        const uint64_t drawsBefore = gl().calls(GLCall::DrawElements);
        constexpr int32_t kFrames = 3;
        const SRECT whole{0, kSize, 0, kSize};
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            ASSERT_TRUE(d.renderer->beginTargetClear(*d.target, &whole, 1, 0xff000000));
            EXPECT_TRUE(shape->draw(*d.renderer, GPURenderRecord{}, nullptr));
            d.renderer->endTarget();
        }
        EXPECT_EQ(gl().calls(GLCall::BufferData) - uploadsBefore, 2u) << "positions and triangles, once";
        // The shape is drawn once a frame, so three frames make three calls, all from the two
        // buffers filled in the first.
        EXPECT_EQ(gl().calls(GLCall::DrawElements) - drawsBefore, static_cast<uint64_t>(kFrames));
        shape.reset();
    }
    // Written once the device is gone, so that its teardown is counted too.
    writeGLCallCountsForTrace();
}

TEST(ShapeTessellationPixels, ARenderListDrawsItsShapesInOrderAsOneCacheEntry) {
    constexpr int32_t kSize = 16;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    // A red square and a green one over its corner.
    GPURenderCache cache;
    // Handed to the cache as a plain pointer further down; the test goes on using it after the
    // insert to draw and to compare.
    auto* list = new GPURenderList;
    size_t bytes = 0;
    for (const auto& [at, colour] : {std::pair{2, 0xffff0000u}, std::pair{6, 0xff00ff00u}}) {
        auto shape = polygonShape({{{at, at}, {at + 8, at}, {at + 8, at + 8}, {at, at + 8}}}, false);
        auto fill = std::make_shared<GPURenderParams>();
        fill->setColor(colour);
        shape->setFillRecord(1, fill);
        // Added up before the move on the next line, which leaves shape empty.
        bytes += shape->byteSize();
        list->append(std::move(shape));
    }
    EXPECT_EQ(list->cost(), static_cast<int32_t>(bytes));
    cache.insert(list);
    // A second entry that adds nothing to the total. Inserted last, it also makes the check after
    // the draw worth something: with the list as the only entry, it would be the most recent
    // anyway.
    cache.insert(new GPURenderCacheEntry);
    EXPECT_EQ(cache.totalCost(), static_cast<int32_t>(bytes));
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kSize, 0, kSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    EXPECT_TRUE(list->draw(r, GPURenderRecord{}, nullptr));
    r.endTarget();
    EXPECT_EQ(cache.mostRecent(), list) << "a draw is a use";
    // The inserts are not counted as uses; the one draw is.
    EXPECT_EQ(cache.useCounter(), 1);
    const auto px = d.readBack();
    // The squares span 2 to 10 and 6 to 14: (4, 4) lies in the red one only, (8, 8) in both, and
    // (12, 12) in the green one only.
    EXPECT_EQ(px[static_cast<size_t>(4 * kSize + 4)], 0xffff0000u);
    EXPECT_EQ(px[static_cast<size_t>(8 * kSize + 8)], 0xff00ff00u) << "the later shape on top";
    EXPECT_EQ(px[static_cast<size_t>(12 * kSize + 12)], 0xff00ff00u);
}

TEST(ShapeTessellationPixels, AMorphRenderListDrawsItsShapesAtTheRatio) {
    constexpr int32_t kSize = 16;
    RendererDevice d(kSize, kSize);
    LUMIO_REQUIRE_RENDERER(d);
    // A square from (0, 0)-(4, 4) to (8, 8)-(16, 16): (4, 4)-(10, 10) half way.
    GPUMorphShapeRecorder recorder;
    recorder.begin(1, 0);
    recorder.setFill1(1);
    // Each call gives a point's start position and then its end position. At ratio 0.5 this one is
    // at ((0 + 8) / 2, (0 + 8) / 2) = (4, 4), and the opposite corner is at (4 + 16) / 2 = 10.
    recorder.moveTo(0, 0, 8, 8);
    recorder.lineTo(4, 0, 16, 8);
    recorder.lineTo(4, 4, 16, 16);
    recorder.lineTo(0, 4, 8, 16);
    // Back to the first point in both positions, so the outline is closed at any ratio.
    recorder.lineTo(0, 0, 8, 8);
    std::unique_ptr<GPUMorphShape> morph = recorder.take();
    auto fill = std::make_shared<GPURenderParams>();
    fill->setColor(0xffffffff);
    morph->setFillRecord(1, fill);
    GPUMorphRenderList list;
    list.append(std::move(morph));
    EXPECT_GT(list.cost(), 0);
    GLRenderInterface& r = *d.renderer;
    const SRECT whole{0, kSize, 0, kSize};
    ASSERT_TRUE(r.beginTargetClear(*d.target, &whole, 1, 0xff000000));
    EXPECT_TRUE(list.draw(r, GPURenderRecord{}, nullptr, 0.5f));
    r.endTarget();
    const auto px = d.readBack();
    // (7, 7) lies between the start square, which ends at 4, and the end square, which begins at
    // 8. Only a shape drawn part way can cover it.
    EXPECT_EQ(px[static_cast<size_t>(7 * kSize + 7)], 0xffffffffu);
    // (2, 2) is inside the start square and (12, 12) inside the end square, so black at both shows
    // that neither end position was drawn.
    EXPECT_EQ(px[static_cast<size_t>(2 * kSize + 2)], 0xff000000u) << "outside the half-way square";
    EXPECT_EQ(px[static_cast<size_t>(12 * kSize + 12)], 0xff000000u);
}

}  // namespace
}  // namespace lumio::test
