/*
 * Covers how bitmaps and video frames are placed and chosen. Rectangles go through
 * addRectangleEdges into an EdgeStore, whose linked edges the tests copy out and measure;
 * snapBitmapEdges then moves the edges held in such a store. Two further tables check placeBitmap,
 * with its matrix and inverse, and videoFramesToDecode, which answers from a query object without
 * decoding anything.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "display/drawing/EdgeBuilder.h"
#include "display/drawing/RectangleEdges.h"
#include "display/drawing/VideoFrameSelection.h"
#include "render/software/RColor.h"

namespace lumio {
namespace {

// The translation comes last here but first in setValues.
MATRIX floatPlacement(double a, double b, double c, double d, int32_t tx, int32_t ty) {
    MATRIX m;
    m.form = MATRIX::kFloatForm;
    m.setValues(tx, ty, a, b, c, d);
    return m;
}

// Copies the edges in list order. The copied next pointers still lead into the store, so callers
// walk the vector and not the links.
std::vector<REdge> rectangleEdgesOf(const EdgeStore& store) {
    std::vector<REdge> out;
    for (const REdge* e = store.head(); e != nullptr; e = e->next) out.push_back(*e);
    return out;
}

TEST(BitmapAndVideoNodesTest, RectangleEdges) {
    struct Case {
        const char* name;
        MATRIX matrix;
        RectangleEdgeOptions options;
        size_t edges;
        int32_t minX, maxX;
    };
    const double c45 = 0.70710678;
    // The rotated square has corners at x = -70.7 and 70.7, hence -71 and 71. In the clamped row
    // the sides would lie at 39900 and 40000, so both end up at 32767. The last row spans 5 to 5 +
    // 0.16 * 100 = 21, which widens to the multiples of 4 around it, 4 and 24.
    const Case cases[] = {
        {"upright: the horizontal sides cross no row", floatPlacement(1, 0, 0, 1, 0, 0), {}, 2, 0, 100},
        {"rotated 45 degrees: four sloped sides", floatPlacement(c45, c45, -c45, c45, 0, 0), {}, 4, -71, 71},
        {"clamped to the 16-bit range", floatPlacement(1, 0, 0, 1, 39900, 0), {.clampTo16Bits = true}, 2, 32767, 32767},
        {"a reduced, smoothed bitmap snapped outward at factor 4", floatPlacement(0.16, 0, 0, 1, 5, 0),
         {.snapFactor = 4}, 2, 4, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeStore store;
        EdgeBuilder builder(&store, 13);
        RColor fill;
        addRectangleEdges(SRECT{0, 100, 0, 100}, c.matrix, &fill, c.options, builder, nullptr);
        const auto edges = rectangleEdgesOf(store);
        ASSERT_EQ(edges.size(), c.edges);
        int32_t minX = INT32_MAX, maxX = INT32_MIN;
        for (const REdge& e : edges) {
            EXPECT_EQ(e.fill1, &fill);
            EXPECT_EQ(e.rule, c.options.readbackOrder ? EdgeRule::EvenOdd : EdgeRule::NonZero);
            // The sides are straight, so their two anchors give the full extent.
            minX = std::min({minX, e.curve.anchor1.x, e.curve.anchor2.x});
            maxX = std::max({maxX, e.curve.anchor1.x, e.curve.anchor2.x});
        }
        EXPECT_NEAR(minX, c.minX, 1);
        EXPECT_NEAR(maxX, c.maxX, 1);
    }
    // Without the first flag the two scales have to match, 1.5 and 1.5 here, and clearing the
    // fourth argument is enough to refuse. With the first flag set, a scale of one half passes
    // even with both later flags false.
    EXPECT_TRUE(bitmapRectangleNeedsAlignment(false, 0x18000, 0x18000, true, true));
    EXPECT_FALSE(bitmapRectangleNeedsAlignment(false, 0x18000, 0x10000, true, true));
    EXPECT_FALSE(bitmapRectangleNeedsAlignment(false, 0x18000, 0x18000, false, true));
    EXPECT_TRUE(bitmapRectangleNeedsAlignment(true, 0x8000, 0x8000, false, false));
}

TEST(BitmapAndVideoNodesTest, SnappingBitmapEdgesToDevicePixels) {
    struct Case {
        const char* name;
        SRECT rect;  // device units
        int32_t factor;
        bool snapped;
        SRECT expected;
    };
    // Snapping here moves edges inward to multiples of the factor: 2..22 at factor 4 becomes
    // 4..20. In the last row the 40-unit width is 20 pixels and snaps, while the 8-unit height is
    // 4 pixels and stays. A true result does not mean that an edge moved, as the second row shows.
    const Case cases[] = {
        {"5 pixels at factor 4, half a pixel off", {2, 22, 2, 22}, 4, true, {4, 20, 4, 20}},
        {"3 pixels at factor 1 is left", {0, 3, 0, 3}, 1, true, {0, 3, 0, 3}},
        {"wide but short: only the sides move", {1, 41, 1, 9}, 2, true, {2, 40, 1, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeStore store;
        EdgeBuilder builder(&store, 13);
        RColor fill;
        MATRIX identity;
        addRectangleEdges(c.rect, identity, &fill, {}, builder, nullptr);
        EXPECT_EQ(snapBitmapEdges(store, c.factor), c.snapped);
        // Sets merge the coordinates that the two sides share, so exactly two values per axis
        // should remain.
        std::set<int32_t> xs, ys;
        for (const REdge& e : rectangleEdgesOf(store)) {
            xs.insert(e.curve.anchor1.x);
            ys.insert(e.curve.anchor1.y);
            ys.insert(e.curve.anchor2.y);
        }
        EXPECT_EQ(xs, (std::set<int32_t>{c.expected.xmin, c.expected.xmax}));
        EXPECT_EQ(ys, (std::set<int32_t>{c.expected.ymin, c.expected.ymax}));
    }
    // Anything but two vertical lines is left alone.
    EdgeStore store;
    EdgeBuilder builder(&store, 13);
    // This line leans from x = 0 to x = 10; the next is vertical, so one sloped edge is enough for
    // a refusal.
    builder.addCurve(curveFromLine({0, 0}, {10, 40}));
    builder.addCurve(curveFromLine({30, 0}, {30, 40}));
    EXPECT_FALSE(snapBitmapEdges(store, 4));
}

TEST(BitmapAndVideoNodesTest, BitmapPlacementAndPixelSnapping) {
    struct Case {
        const char* name;
        double scale;
        int32_t translation;
        uint8_t snapping;
        bool oneToOne;
        int32_t snappedTranslation;
    };
    // At factor 4 a scale of 4 / 20 = 0.2 is one to one. The allowance is 10 / 65536, about
    // 0.00015, so 0.2001 passes and 0.2002 does not. Snapping takes 4003 to 4004, a multiple of 4:
    // value 2 does so for one-to-one bitmaps, 1 even for others, and 0 not at all.
    const Case cases[] = {
        {"one to one, auto", 0.2, 4003, 2, true, 4004},
        {"one to one, never", 0.2, 4003, 0, true, 4003},
        {"within 2^-16 x 10 of one to one", 0.2001, 4003, 2, true, 4004},
        {"beyond it is not one to one", 0.2002, 4003, 2, false, 4003},
        {"not one to one, always", 0.2002, 4003, 1, false, 4004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapPlacement p = placeBitmap(floatPlacement(c.scale, 0, 0, c.scale, c.translation, 8), 4, c.snapping);
        EXPECT_EQ(p.oneToOne, c.oneToOne);
        EXPECT_EQ(p.matrix.tx, c.snappedTranslation);
        // The inverse takes the device pixel of the bitmap's origin back to bitmap pixel 0.
        const double originX = p.matrix.tx / 4.0;
        // The inverse holds 16.16 values and works in whole pixels, hence both divisions: tx =
        // 4004 is pixel 1001, which has to map back to about 0.
        const double mapped = (p.inverse[0] * originX + p.inverse[4]) / 65536.0;
        EXPECT_NEAR(mapped, 0, c.oneToOne ? 1.0 : 0.01);
        if (c.oneToOne) {
            EXPECT_EQ(p.inverse[0], 0x10000);
        }
    }
}

TEST(BitmapAndVideoNodesTest, IncrementalVideoFrames) {
    struct Case {
        const char* name;
        int32_t frames;
        int32_t lastDecoded;
        std::set<int32_t> keyframes;
        std::set<int32_t> empty;
        int32_t target;
        std::vector<int32_t> decoded;
    };
    // Decoding resumes after the last frame unless a keyframe on the way allows a later start:
    // from 5 to 10 with a keyframe at 8, frames 6 and 7 are skipped. Going back needs a keyframe
    // at or before the target, and without one the list is empty. Target 23 of 21 frames wraps to
    // 2.
    const Case cases[] = {
        {"from the keyframe after the last frame", 21, 5, {0, 8}, {}, 10, {8, 9, 10}},
        {"no keyframe on the way: straight on", 21, 9, {0}, {}, 12, {10, 11, 12}},
        {"the frame already shown", 21, 9, {0}, {}, 9, {}},
        {"a target past the end wraps", 21, 1, {0}, {}, 23, {2}},
        {"an empty target falls back to the frame before", 21, 3, {0}, {6}, 6, {4, 5}},
        {"a seek back to a keyframe", 21, 15, {0, 4}, {}, 6, {4, 5, 6}},
        {"a seek back without a keyframe", 21, 15, {}, {}, 6, {}},
        {"frames without data are left out", 21, 2, {0}, {4, 5}, 7, {3, 6, 7}},
        {"the first frame", 21, -1, {0}, {}, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoFrameQuery query;
        query.frameCount = c.frames;
        query.lastDecoded = c.lastDecoded;
        // Frames have data unless listed as empty, but are keyframes only if listed.
        query.hasData = [&](int32_t f) { return c.empty.count(f) == 0; };
        query.isKeyframe = [&](int32_t f) { return c.keyframes.count(f) != 0; };
        EXPECT_EQ(videoFramesToDecode(query, c.target), c.decoded);
    }
}

}  // namespace
}  // namespace lumio
