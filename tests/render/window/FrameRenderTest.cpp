// The frame render update of a stage window: what is repainted, what is left alone, and that the
// incremental result equals a full repaint and cairo's drawing of the same scene.
#include <gtest/gtest.h>

#include "render/window/GpuVectorRects.h"
#include "support/StandInTree.h"
#include "support/WindowFakes.h"
#include "../software/support/RasterTestSupport.h"
#if LUMIO_HAVE_CAIRO
#include "../software/support/CairoOracle.h"
#endif

namespace lumio::test {
namespace {

constexpr int32_t kFrameWidth = 96;
constexpr int32_t kFrameHeight = 72;
// The top byte is 0x5a, whereas painting over the opaque background leaves alpha 0xff, so a
// repainted pixel cannot be mistaken for an untouched one.
constexpr uint32_t kPoison = 0x5a3c961eu;

// A window on a view the size of its 96 x 72 pixel stage, with a tree of a few shapes.
struct Stage {
    // The shift sets the supersampling factor, 1 << shift, so shift 2 means 4 subpixels per pixel
    // along each axis.
    Stage(int32_t shift, uint32_t format = 2) : context(kFrameWidth, kFrameHeight, format), window(&player) {
        window.setTree(&tree);
        window.setView(&view);
        window.setDisplayContext(&context);
        window.bindRootPlayer();
        window.setBackgroundColor(0x20a0f0, -1);
        // The stage is given in twentieths of a pixel: 96 * 20 by 72 * 20 units fit the view
        // exactly, so one stage pixel is one device pixel with no margin.
        window.setStageMatrix({0, kFrameWidth * 20, 0, kFrameHeight * 20}, view.viewRect(), shift, kScaleModeShowAll);
        StandInNode& ring = tree.add();
        ring.shapes.push_back({ellipsePath(0, 0, 14, 10), 0xffc02040});
        ring.moveTo(20, 20);
        StandInNode& triangle = tree.add();
        // Partly transparent, so blending it twice over the same pixels, or without restoring the
        // background first, would change the result.
        triangle.shapes.push_back({polygonPath({{0, 0}, {30.5, 4.25}, {9.75, 26}}), 0xc0208000});
        triangle.moveTo(50, 30);
        StandInNode& square = tree.add();
        square.shapes.push_back({polygonPath({{0, 0}, {12, 0}, {12, 12}, {0, 12}}), 0xff102030});
        square.moveTo(70, 8);
        window.requestCalc();
    }
    // The calculation is requested first so that node moves made since the last frame turn into
    // dirty rectangles before rendering.
    void frame() {
        window.requestCalc();
        window.render();
    }
    [[nodiscard]] std::vector<uint32_t> pixels() { return surfaceArgb(context.surface()); }

    // The window holds pointers to the members declared before it. Being last, it is destroyed
    // first, while they still exist.
    FakePlayer player;
    FakeView view{{0, kFrameWidth, 0, kFrameHeight}};
    FakeContext context;
    StandInTree tree;
    DisplayList window;
};

void poison(BitmapSurface& surface) {
    ASSERT_TRUE(surface.lock());
    auto* words = reinterpret_cast<uint32_t*>(surface.lockedBits());
    // Covers whole rows including any padding, and treats the surface as 32-bit words, so it suits
    // 4-byte pixel formats.
    const size_t count = static_cast<size_t>(surface.rowBytes() / 4) * surface.height();
    std::fill(words, words + count, kPoison);
    surface.unlock();
}

// Moves applied one frame after another.
struct Move {
    int32_t node;
    double x, y;
};
// The fractional positions put edges inside pixels, and nodes 0 and 1 move twice, so areas already
// repainted once are exposed again.
const std::vector<Move> kMoves = {{0, 24.5, 21.25}, {1, 44, 36.75}, {2, 4, 50}, {0, 60.3, 50.6}, {1, 10.1, 3.9}};

TEST(FrameRenderTest, IncrementalFramesEqualAFullRepaintExactly) {
    for (const uint32_t format : {2u, 1u, 0u}) {
        for (const int32_t shift : {0, 2, 4}) {
            SCOPED_TRACE("format " + std::to_string(format) + ", shift " + std::to_string(shift));
            Stage incremental(shift, format);
            // This first frame paints the whole stage; the five that follow repaint just what the
            // moves made dirty.
            incremental.frame();
            for (const Move& m : kMoves) {
                incremental.tree.node(static_cast<size_t>(m.node)).moveTo(m.x, m.y);
                incremental.frame();
            }
            Stage full(shift, format);
            // All moves are made before the first frame, so this stage paints the final scene
            // once, with no earlier picture beneath it.
            for (const Move& m : kMoves) full.tree.node(static_cast<size_t>(m.node)).moveTo(m.x, m.y);
            full.frame();
            // Compared without tolerance: clipping to a dirty rectangle must not alter a pixel's
            // coverage or blending, or seams would show at its edges.
            EXPECT_EQ(incremental.pixels(), full.pixels());
        }
    }
}

TEST(FrameRenderTest, PixelsOutsideTheDirtyRectanglesStayUntouched) {
    for (const int32_t shift : {0, 2}) {
        Stage stage(shift);
        stage.frame();
        stage.window.clearCompositorDirty();
        // Overwriting the finished picture makes each later write visible. The list was cleared
        // just before, so it will describe the second frame alone.
        poison(stage.context.surface());
        stage.tree.node(0).moveTo(26, 23);
        stage.frame();
        const DirtyRectList& painted = stage.window.compositorDirty();
        ASSERT_GT(painted.count(), 0);

        Stage reference(shift);
        reference.tree.node(0).moveTo(26, 23);
        // A first frame with the ring already at its new place, giving the full picture to compare
        // with.
        reference.frame();
        const auto ours = stage.pixels();
        const auto expected = reference.pixels();
        int32_t insideCount = 0;
        for (int32_t y = 0; y < kFrameHeight; ++y) {
            for (int32_t x = 0; x < kFrameWidth; ++x) {
                bool inside = false;
                for (int32_t i = 0; i < painted.count(); ++i) {
                    const SRECT& r = painted.rect(i);
                    // The rectangles are in device pixels with exclusive max edges. A pixel in
                    // several of them still counts once.
                    inside = inside || (x >= r.xmin && x < r.xmax && y >= r.ymin && y < r.ymax);
                }
                const uint32_t p = ours[static_cast<size_t>(y) * kFrameWidth + x];
                if (inside) {
                    ++insideCount;
                    // Matching the full picture here also proves that the background was laid down
                    // again, since poison would otherwise show through.
                    ASSERT_EQ(p, expected[static_cast<size_t>(y) * kFrameWidth + x]) << x << ", " << y;
                } else {
                    // Poison must survive here: a write outside the reported rectangles would
                    // change pixels the compositor was never told about.
                    ASSERT_EQ(p, kPoison) << x << ", " << y;
                }
            }
        }
        // Only the area around the old and new places of the ring was repainted.
        EXPECT_LT(insideCount, kFrameWidth * kFrameHeight / 3);
    }
}

TEST(FrameRenderTest, NothingDirtyPaintsNothingButEndsTheFrame) {
    Stage stage(2);
    stage.frame();
    const int32_t draws = stage.tree.drawPasses;
    const int32_t ends = stage.context.ends;
    stage.window.clearCompositorDirty();
    stage.frame();
    EXPECT_EQ(stage.tree.drawPasses, draws);
    EXPECT_EQ(stage.window.compositorDirty().count(), 0);
    // The context still has to see its frame ended, even though no drawing pass ran.
    EXPECT_EQ(stage.context.ends, ends + 1);
}

TEST(FrameRenderTest, RefusedFrameMakesTheNextAFullRepaint) {
    Stage stage(2);
    stage.frame();
    stage.window.clearCompositorDirty();
    stage.context.refuseNext = true;
    stage.frame();
    // A refused frame must not report rectangles, as nothing reached the surface.
    EXPECT_EQ(stage.window.compositorDirty().count(), 0);
    stage.context.refuseNext = false;
    // The refused frame had no moves pending, so what follows is due to the refusal alone. The
    // poison shows whether each pixel is really painted again.
    poison(stage.context.surface());
    stage.frame();
    ASSERT_EQ(stage.window.compositorDirty().count(), 1);
    EXPECT_EQ(stage.window.compositorDirty().rect(0), (SRECT{0, kFrameWidth, 0, kFrameHeight}));
    for (const uint32_t p : stage.pixels()) ASSERT_NE(p, kPoison);
}

TEST(FrameRenderTest, TransparentWindowsAndPlanesLeaveTheBackgroundOut) {
    Stage transparent(2);
    transparent.window.transparent = true;
    // The flag is set before the first frame, so no opaque background was ever painted beneath.
    transparent.frame();
    // Far from every shape the window is transparent black.
    EXPECT_EQ(transparent.pixels()[static_cast<size_t>(kFrameHeight - 2) * kFrameWidth + kFrameWidth - 2], 0u);

    Stage planes(2);
    // The flag decides the outcome: the area of the plane marked true is left at zero, the one
    // marked false gets the normal background. Both sampled pixels lie clear of the shapes.
    planes.view.planes.push_back({true, {0, 10, 60, 70}});
    planes.view.planes.push_back({false, {80, 90, 60, 70}});
    planes.frame();
    const auto pixels = planes.pixels();
    EXPECT_EQ(pixels[static_cast<size_t>(65) * kFrameWidth + 5], 0u);
    EXPECT_EQ(pixels[static_cast<size_t>(65) * kFrameWidth + 85], 0xff20a0f0u);
}

TEST(FrameRenderTest, GpuPathDrawsAllRectanglesInOnePass) {
    Stage stage(2);
    FakeGpuInterface gpu;
    stage.context.gpu = &gpu;
    stage.frame();
    stage.window.clearCompositorDirty();
    // The ring goes far from its old place, so old and new areas are apart, yet the frame must
    // still cost a single draw call.
    stage.tree.node(0).moveTo(80, 60);
    stage.frame();
    EXPECT_EQ(gpu.drawCalls, 2);
    EXPECT_EQ(gpu.glyphFrames, 2);
    // The drawn rectangles add up over both frames, while the compositor list was cleared in
    // between. Taking off the first frame's single full rectangle leaves those of the second.
    EXPECT_EQ(static_cast<int32_t>(gpu.drawnRects.size()) - 1, stage.window.compositorDirty().count());
    // Forced software rendering ignores the interface.
    stage.player.software = true;
    stage.tree.node(0).moveTo(20, 20);
    stage.frame();
    // Still two: this frame went through the software path.
    EXPECT_EQ(gpu.drawCalls, 2);
}

TEST(FrameRenderTest, FocusRectangleAndRedrawOutlinesPaintOverTheStage) {
    Stage stage(2);
    // A focus rectangle in supersampled pixels: 3-pixel yellow bars on the stage's pixels 40..60, 40..56.
    stage.window.focusRect = {160, 240, 160, 224};
    stage.frame();
    auto pixels = stage.pixels();
    // Captures the vector by reference, so after pixels is assigned again the same lambda reads
    // the new frame.
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * kFrameWidth + x]; };
    // At factor 4 the rectangle is 40..60 by 40..56 in device pixels. The samples sit in the
    // middle of the left, right and top bars, and (50, 48) lies in the open interior.
    EXPECT_EQ(at(41, 48), 0xffffff00u);
    EXPECT_EQ(at(58, 48), 0xffffff00u);
    EXPECT_EQ(at(50, 41), 0xffffff00u);
    EXPECT_NE(at(50, 48), 0xffffff00u);
    stage.window.stageFocusRect = false;
    // A frame repaints dirty areas alone, so the whole window is invalidated to have the old bars
    // painted over.
    stage.window.invalidateAll();
    stage.frame();
    pixels = stage.pixels();
    EXPECT_NE(at(41, 48), 0xffffff00u);

    // The redraw-region option outlines every repainted rectangle, one pixel wide.
    stage.player.redrawRegions = true;
    // Given in supersampled pixels, and inflated by default: 320..360 becomes 312..368, which
    // divided by 4 is 78..92.
    stage.window.invalidateRect({4 * 80, 4 * 90, 4 * 60, 4 * 70});
    stage.frame();
    pixels = stage.pixels();
    // The rectangle grew by two pixels on each side: 78..92, 58..72.
    EXPECT_EQ(at(78, 65), 0xffff0000u);
    // Max edges are exclusive, so the last column of 78..92 is 91.
    EXPECT_EQ(at(91, 65), 0xffff0000u);
    EXPECT_EQ(at(85, 58), 0xffff0000u);
    EXPECT_NE(at(85, 65), 0xffff0000u);
}

TEST(FrameRenderTest, CompositorListKeepsFourClippedRectangles) {
    struct VisibleView : FakeView {
        using FakeView::FakeView;
        // Returning true tells the window that a visible region exists, here the top left quarter
        // of the view.
        [[nodiscard]] bool visibleRegion(SRECT& out) const override {
            out = {0, 50, 0, 50};
            return true;
        }
    };
    VisibleView view({0, 100, 0, 100});
    DisplayList window(nullptr);
    window.setView(&view);
    // Five of the six meet the visible region, one more than the list may hold, so at least one
    // join is needed.
    const SRECT added[] = {{0, 5, 0, 5}, {20, 25, 0, 5}, {40, 45, 0, 5}, {0, 5, 40, 45}, {60, 70, 60, 70},
                           {10, 12, 40, 45}};
    for (const SRECT& r : added) window.addCompositorDirty(r);
    const DirtyRectList& list = window.compositorDirty();
    // The fifth lies outside the visible region; the fourth and sixth forced a join each.
    ASSERT_LE(list.count(), 4);
    for (const SRECT& r : added) {
        // Skips the rectangle at 60..70, which lies outside the region and need not be covered.
        if (r.xmin >= 50) continue;
        bool covered = false;
        for (int32_t i = 0; i < list.count(); ++i) {
            const SRECT& c = list.rect(i);
            // Each one must lie inside a single listed rectangle, which holds because a join
            // replaces two rectangles by the box around both.
            covered = covered || (c.xmin <= r.xmin && c.xmax >= r.xmax && c.ymin <= r.ymin && c.ymax >= r.ymax);
        }
        EXPECT_TRUE(covered) << r.xmin << ", " << r.ymin;
    }
    for (int32_t i = 0; i < list.count(); ++i) EXPECT_LE(list.rect(i).xmax, 50);
}

TEST(FrameRenderTest, TakingCompositorRectanglesCalculatesFirst) {
    Stage stage(2);
    stage.frame();
    stage.window.clearCompositorDirty();
    stage.tree.node(2).moveTo(71, 9);
    // No frame is rendered after this, so the pending move can reach the list only through the
    // calculation that taking it performs.
    stage.window.requestCalc();
    // Sized to the capacity of the list, so whatever count comes back fits.
    SRECT out[DirtyRectList::kCapacity];
    const int32_t count = stage.window.takeCompositorDirty(out);
    ASSERT_EQ(count, 1);
    // The square moved a pixel: its old and new places, grown by two pixels, in device pixels.
    EXPECT_LE(out[0].xmin, 68);
    // The square spans 70..82 before and 71..83 after. The box 70..83 grown by two is 68..85, and
    // the bounds allow one pixel either way at the right edge. The two places overlap heavily,
    // hence one rectangle.
    EXPECT_GE(out[0].xmax, 84);
    EXPECT_LE(out[0].xmax, 86);
}

TEST(FrameRenderTest, GpuVectorRectanglesMergeAndOverflow) {
    struct Case {
        const char* name;
        std::vector<SRECT> nodes;
        bool full;
        size_t expectedNonEmpty;
        bool expectEmptyList;  // the compositor redraws everything
    };
    std::vector<SRECT> many;
    // Each is 8 wide with a gap of 32 to the next, so none of them join and the 257th really
    // exceeds the limit of 256.
    for (int32_t i = 0; i < 257; ++i) many.push_back({i * 40, i * 40 + 8, 0, 8});
    const Case cases[] = {
        {"nothing found gives one empty rectangle", {}, false, 0, false},
        {"overlapping nodes join", {{0, 8, 0, 8}, {4, 20, 4, 20}}, false, 1, false},
        {"far apart nodes stay", {{0, 8, 0, 8}, {400, 408, 0, 8}}, false, 2, false},
        {"an overlay redraws everything", {{0, 8, 0, 8}}, true, 0, true},
        {"the 257th rectangle redraws everything", many, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GpuVectorRects rects({0, 100000, 0, 1000}, 4, c.full);
        for (const SRECT& r : c.nodes) rects.addCached(r);
        rects.finish();
        const auto nonEmpty = std::count_if(rects.rects().begin(), rects.rects().end(),
                                            [](const SRECT& r) { return !r.isEmpty(); });
        EXPECT_EQ(static_cast<size_t>(nonEmpty), c.expectedNonEmpty);
        // An empty list means redraw everything, so a frame with nothing to draw must hand back
        // one empty rectangle instead. The count of non-empty ones is zero in both cases and
        // cannot tell them apart.
        EXPECT_EQ(rects.rects().empty(), c.expectEmptyList);
    }
    // Ordinary nodes grow by the factor and join the last rectangle they meet; the result is in
    // device pixels.
    GpuVectorRects grown({0, 1000, 0, 1000}, 4, false);
    grown.addNode({8, 16, 8, 16});
    // Growing by 4 gives {4, 20, 4, 20} and {16, 32, 4, 20}, which overlap although the nodes
    // themselves are 4 apart. The box {4, 32, 4, 20} divided by 4 is {1, 8, 1, 5}.
    grown.addNode({20, 28, 8, 16});
    grown.finish();
    ASSERT_EQ(grown.rects().size(), 1u);
    EXPECT_EQ(grown.rects()[0], (SRECT{1, 8, 1, 5}));
}

#if LUMIO_HAVE_CAIRO

TEST(FrameRenderTest, FinalSceneMatchesCairoWithinTheRasterTolerance) {
    for (const int32_t shift : {2, 4}) {
        Stage stage(shift);
        stage.frame();
        // The picture is built up frame by frame, so leftovers of earlier positions would show
        // against the reference.
        for (const Move& m : kMoves) {
            stage.tree.node(static_cast<size_t>(m.node)).moveTo(m.x, m.y);
            stage.frame();
        }
        const int32_t factor = 1 << shift;
        SceneTarget target{kFrameWidth, kFrameHeight, 2, factor, 0x20a0f0};
        // The reference is drawn once from the final node positions and the window's own stage
        // matrix, so the comparison concerns rasterising and repainting, not placement.
        const auto reference = cairoPaint(devicePaths(stage.tree.nodes(), stage.window.stageMatrix(), factor), target);
        const ImageComparison c = compareImages(stage.pixels(), reference, kFrameWidth, kFrameHeight);
        EXPECT_LE(c.maxInteriorDiff, 1);
        // Where the edges of two shapes meet in one pixel, each adds its subpixel error.
        EXPECT_LE(c.maxEdgeDiff, 2 * 255 / (2 * factor) + 2 + 9);
        EXPECT_GE(c.psnr, 35.0);
    }
}

TEST(FrameRenderTest, LetterboxedShowAllStageMatchesCairo) {
    // A 100 x 100 pixel stage in a 120 x 60 view: scaled by 0.6 and centred, 30 pixels in.
    FakePlayer player;
    FakeView view({0, 120, 0, 60});
    FakeContext context(120, 60);
    StandInTree tree;
    DisplayList window(&player);
    window.setTree(&tree);
    window.setView(&view);
    window.setDisplayContext(&context);
    window.bindRootPlayer();
    window.setBackgroundColor(0xffffff, -1);
    // The stage is 2000 / 20 = 100 pixels a side. The smaller of 120 / 100 and 60 / 100 wins, so
    // it becomes 60 wide, leaving (120 - 60) / 2 = 30 on each side.
    window.setStageMatrix({0, 2000, 0, 2000}, view.viewRect(), 2, kScaleModeShowAll);
    StandInNode& disc = tree.add();
    disc.shapes.push_back({ellipsePath(50, 50, 48, 30), 0xff3040a0});
    // The disc reference is read again after this second add, so the test relies on the tree
    // leaving earlier nodes in place.
    StandInNode& corner = tree.add();
    corner.shapes.push_back({polygonPath({{0, 0}, {40, 0}, {0, 40}}), 0xffa03000});
    window.requestCalc();
    window.render();

    CairoCanvas canvas(120, 60, 0xffffff);
    cairo_t* cr = canvas.context();
    // Much finer than cairo's default of 0.1, so that flattening the ellipse adds next to no error
    // to the reference.
    cairo_set_tolerance(cr, 0.001);
    // Translating before scaling keeps the 30 in device pixels; the other way round it would
    // shrink to 18. Stage x 50 lands at 30 + 0.6 * 50 = 60, the middle of the view.
    cairo_translate(cr, 30, 0);
    cairo_scale(cr, 0.6, 0.6);
    // Same order as in the tree, so any overlap would be painted alike.
    for (const FilledPath& shape : {disc.shapes[0], corner.shapes[0]}) {
        cairo_new_path(cr);
        cairoPath(cr, shape.path);
        cairoColor(cr, shape.color);
        cairo_fill(cr);
    }
    const ImageComparison c = compareImages(surfaceArgb(context.surface()), canvas.pixels(), 120, 60);
    EXPECT_LE(c.maxInteriorDiff, 1);
    // Allows 31 + 15 = 46: one edge's subpixel error at factor 4 plus a fixed margin.
    EXPECT_LE(c.maxEdgeDiff, 255 / 8 + 2 + 9 + 4);
    EXPECT_GE(c.psnr, 35.0);
}

#endif

}  // namespace
}  // namespace lumio::test
