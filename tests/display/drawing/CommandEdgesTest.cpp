/*
 * Checks how a recorded list of graphics calls becomes edges, fills, stroke widths and bounds. The
 * graphics functions append records to a GraphicsCommandList, and buildCommandEdges replays that
 * list into a DrawingData under a given context and options. One list can be replayed several
 * times, which the tests use to compare options on the same drawing. Calls take pixels while edges
 * come out in twips, 20 to a pixel, at the scale of unitContext.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/drawing/DrawingEdges.h"
#include "display/drawing/GraphicsCalls.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"

namespace lumio {
namespace {

// A context at one device unit per twip, without a rasteriser.
DrawingContext unitContext() {
    DrawingContext context;
    context.renderScale = 1;
    return context;
}

std::vector<QuadCurve> commandCurvesOf(const DrawingData& data) {
    std::vector<QuadCurve> out;
    for (const REdge* e = data.edges().head(); e != nullptr; e = e->next) out.push_back(e->curve);
    return out;
}

// Matches the anchors in the given order, so an edge stored from y1 to y0 would not be found.
bool hasVerticalEdgeAt(const DrawingData& data, int32_t x, int32_t y0, int32_t y1) {
    for (const QuadCurve& c : commandCurvesOf(data)) {
        if (c.anchor1.x == x && c.anchor2.x == x && c.anchor1.y == y0 && c.anchor2.y == y1) return true;
    }
    return false;
}

TEST(CommandEdgesTest, OpenFillsCloseBackToTheirStart) {
    {
        // beginFill, lineTo (100, 0), lineTo (100, 100), no endFill: closed at the end, and the list
        // notifies its owner again.
        GraphicsCommandList list(nullptr);
        // These calls return something that tests false on success, hence ASSERT_FALSE around
        // each.
        ASSERT_FALSE(graphicsBeginFill(list, 0xFF0000, 1));
        ASSERT_FALSE(graphicsLineTo(list, 100, 0));
        ASSERT_FALSE(graphicsLineTo(list, 100, 100));
        // Switched off by hand so that the check after the build proves that building turns it on
        // again.
        list.setNotifyOwner(false);
        DrawingData data;
        buildCommandEdges(list, unitContext(), {}, data);
        // The top side from (0, 0) to (2000, 0) is horizontal and yields no edge.
        EXPECT_EQ(data.edges().size(), 2u);  // the right side and the closing diagonal
        EXPECT_TRUE(hasVerticalEdgeAt(data, 2000, 0, 2000));
        EXPECT_TRUE(list.notifyOwner());
        EXPECT_EQ(data.fillCount(), 1u);
    }
    {
        // A move between two runs closes the first before moving.
        GraphicsCommandList list(nullptr);
        ASSERT_FALSE(graphicsBeginFill(list, 0xFF0000, 1));
        ASSERT_FALSE(graphicsLineTo(list, 10, 0));
        ASSERT_FALSE(graphicsLineTo(list, 10, 10));
        ASSERT_FALSE(graphicsMoveTo(list, 50, 0));
        ASSERT_FALSE(graphicsLineTo(list, 60, 0));
        ASSERT_FALSE(graphicsLineTo(list, 60, 10));
        ASSERT_FALSE(graphicsEndFill(list));
        DrawingData data;
        buildCommandEdges(list, unitContext(), {}, data);
        // Each run gives one vertical side and one closing diagonal. If the move did not close the
        // first run, its diagonal would be missing.
        EXPECT_EQ(data.edges().size(), 4u);
        EXPECT_TRUE(hasVerticalEdgeAt(data, 200, 0, 200));
        EXPECT_TRUE(hasVerticalEdgeAt(data, 1200, 0, 200));
    }
}

TEST(CommandEdgesTest, LineStylesStrokeUntilANoLineRecord) {
    GraphicsCommandList list(nullptr);
    LineStyleCallArgs style;
    style.thickness = 2;
    ASSERT_FALSE(graphicsLineStyle(list, style));
    ASSERT_FALSE(graphicsLineTo(list, 0, 10));
    ASSERT_FALSE(graphicsLineStyle(list, {}));  // no thickness: no line
    ASSERT_FALSE(graphicsLineTo(list, 0, 20));
    DrawingData stroked;
    buildCommandEdges(list, unitContext(), {}, stroked);
    EXPECT_EQ(stroked.fillCount(), 1u);
    // The first line ends at y = 200 and the width is 40, so its outline stays within 240. If the
    // second line were stroked as well, edges would reach 400.
    for (const QuadCurve& c : commandCurvesOf(stroked)) EXPECT_LE(std::max(c.anchor1.y, c.anchor2.y), 200 + 40);
    DrawingData clipShape;
    // The list holds lines but no fill, so a build restricted to fills comes out empty.
    buildCommandEdges(list, unitContext(), {.fillsOnly = true}, clipShape);
    EXPECT_EQ(clipShape.edges().size(), 0u);
}

TEST(CommandEdgesTest, TrianglesWithoutFillOrLineEmitNothing) {
    GraphicsCommandList list(nullptr);
    const std::vector<double> vertices = {0, 0, 10, 0, 0, 10};
    ASSERT_FALSE(graphicsDrawTriangles(list, vertices, std::nullopt, std::nullopt, std::nullopt));
    DrawingData data;
    buildCommandEdges(list, unitContext(), {}, data);
    EXPECT_EQ(data.edges().size(), 0u);
    // Added to the same list, so the next build replays the unfilled triangle first and then the
    // filled one.
    ASSERT_FALSE(graphicsBeginFill(list, 0x00FF00, 1));
    ASSERT_FALSE(graphicsDrawTriangles(list, vertices, std::nullopt, std::nullopt, std::nullopt));
    DrawingData filled;
    buildCommandEdges(list, unitContext(), {}, filled);
    // The side from (0, 0) to (10, 0) is horizontal, which leaves the left side and the diagonal
    // as the least to expect.
    EXPECT_GE(filled.edges().size(), 2u);
}

TEST(CommandEdgesTest, HitTestBuildsLeaveFillsUnprepared) {
    GraphicsCommandList list(nullptr);
    ASSERT_FALSE(graphicsBeginFill(list, 0x0000FF, 1));
    ASSERT_FALSE(graphicsDrawRect(list, 0, 0, 10, 10));
    auto surface = MemoryBitmapSurface::create(16, 16, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, 1);
    DrawingContext context = unitContext();
    context.rasterizer = &rasterizer;
    for (const bool hitTestOnly : {true, false}) {
        SCOPED_TRACE(hitTestOnly);
        DrawingData data;
        buildCommandEdges(list, context, {.hitTestOnly = hitTestOnly}, data);
        ASSERT_NE(data.fillHead(), nullptr);
        // A hit test needs the geometry but not the paint, so the fill stays unprepared; it is
        // still given its rasterizer, as the next check shows.
        EXPECT_EQ(data.fillHead()->isPrepared(), !hitTestOnly);
        EXPECT_EQ(data.fillHead()->rasterizer, &rasterizer);
    }
}

TEST(CommandEdgesTest, StrokeWidthsByScaleMode) {
    struct Case {
        const char* name;
        int32_t recorded;
        uint16_t flags;
        double a, d;
        int32_t renderScale;
        bool readback;
        int32_t device;
    };
    // Recorded widths are in twips. Under "none" the matrix is ignored: 100 * 4 / 20 = 20 units. A
    // width of 5 at scale 1 would be 0.25 and is raised to 1. The "vertical" row has an x scale of
    // 0, so its width would vanish without the same minimum.
    const Case cases[] = {
        {"normal scales with the matrix", 100, 0, 2, 2, 1, false, 200},
        {"none: the render scale alone", 100, 6, 2, 2, 4, false, 20},
        {"none is at least one unit", 5, 6, 2, 2, 1, false, 1},
        {"vertical takes x's scale, at least 1", 100, 2, 0, 3, 1, false, 1},
        {"horizontal takes y's scale", 100, 4, 1, 3, 1, false, 300},
        {"a read-back ignores the scale mode", 100, 6, 2, 2, 4, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingContext context;
        context.matrix.form = MATRIX::kFloatForm;
        context.matrix.setValues(0, 0, c.a, 0, 0, c.d);
        context.renderScale = c.renderScale;
        context.readback = c.readback;
        EXPECT_NEAR(drawingStrokeWidth(c.recorded, c.flags, context), c.device, 1);
    }
}

TEST(CommandEdgesTest, ExactBoundsReachTheMiterAndSkipLegacyRanges) {
    // The lambda returns nothing because the ASSERT macros can be used only in functions returning
    // void.
    const auto miterList = [](GraphicsCommandList& list) {
        LineStyleCallArgs style;
        style.thickness = 10;
        style.joints = "miter";
        style.miterLimit = 10;
        ASSERT_FALSE(graphicsLineStyle(list, style));
        ASSERT_FALSE(graphicsMoveTo(list, 0, 100));
        ASSERT_FALSE(graphicsLineTo(list, 20, 0));
        ASSERT_FALSE(graphicsLineTo(list, 40, 100));
    };
    GraphicsCommandList list(nullptr);
    miterList(list);
    ASSERT_TRUE(list.exactBoundsNeeded());
    // Read before the update, because afterwards strokeBounds() gives the exact rectangle instead
    // of the estimate.
    const SRECT estimate = list.strokeBounds();
    updateExactBounds(list, 44);
    EXPECT_FALSE(list.exactBoundsNeeded());
    const SRECT exact = list.strokeBounds();
    // The sharp joint's miter reaches above the apex, but not as far as the estimate's margin.
    EXPECT_LT(exact.ymin, 0);
    EXPECT_GE(exact.ymin, estimate.ymin);
    EXPECT_LE(exact.xmax, estimate.xmax);

    // Version 9 leaves cubic curves out of the exact bounds; version 10 counts them.
    GraphicsCommandList cubic(nullptr);
    // The line ends at y = 10 pixels, or 200 twips, and the cubic curve at 100 pixels, or 2000.
    // The bottom edge therefore tells whether the curve was counted.
    ASSERT_FALSE(graphicsBeginFill(cubic, 0, 1));
    ASSERT_FALSE(graphicsLineTo(cubic, 0, 10));
    ASSERT_FALSE(graphicsCubicCurveTo(cubic, 100, 10, 100, 100, 0, 100));
    MATRIX identity;
    EXPECT_EQ(computeExactBounds(cubic, identity, 9).ymax, 200);
    EXPECT_EQ(computeExactBounds(cubic, identity, 10).ymax, 2000);
}

}  // namespace
}  // namespace lumio
