/*
 * Runs decideRenderCache over a table of inputs and checks its four answers: free the cached data,
 * mark it as hit-test only, clear that mark, and build. Rows start from one shared set of inputs
 * and change just what they are about, so the expected flags can be traced to the fields a row's
 * lambda sets. One loop then runs the rows, and no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include "display/drawing/RenderCacheDecision.h"

namespace lumio {
namespace {

// Only the two scale terms differ from 0, so passing 0 for sx or sy gives the zero-width or
// zero-height matrix of the degenerate cases.
MATRIX scaledPlacement(double sx, double sy) {
    MATRIX m;
    m.form = MATRIX::kFloatForm;
    m.setValues(0, 0, sx, 0, 0, sy);
    return m;
}

TEST(RenderCacheDecisionTest, StaleDataAndDegenerateMatrices) {
    struct Case {
        const char* name;
        RenderCacheInputs in;
        bool freeData, markHitTest, clearHitTest, build;
    };
    RenderCacheInputs base;
    base.hasTimeline = true;
    base.lmvVersion = 13;
    base.matrix = scaledPlacement(0.2, 0.2);
    // Works on a copy of base, so a change made for one row can't leak into another.
    const auto with = [&](auto change) {
        RenderCacheInputs in = base;
        change(in);
        return in;
    };
    // The four flags after the inputs are freeData, markHitTest, clearHitTest and build, in that
    // order.
    const Case cases[] = {
        {"nothing built yet: build for painting", base, false, false, true, true},
        {"a hit test on an undrawn node marks its data", with([](auto& in) { in.hitTestOnly = true; }), false, true, false, true},
        {"painting over hit-test data frees and rebuilds it",
         with([](auto& in) { in.hasEdges = in.hasFills = in.builtForHitTest = true; }), true, false, true, true},
        {"painting data is reused", with([](auto& in) { in.hasEdges = in.hasFills = true; }), false, false, false, false},
        {"a hit test over painting data reuses it",
         with([](auto& in) { in.hasEdges = in.hasFills = in.hitTestOnly = true; }), false, false, false, false},
        {"fills made without a rasteriser are freed",
         with([](auto& in) { in.hasEdges = in.hasFills = in.fillsLackRasterizer = true; }), true, false, true, true},
        {"a damaged movie builds nothing", with([](auto& in) { in.movieDamaged = true; }), false, false, true, false},
        {"zero width in LMV 8 builds nothing", with([](auto& in) { in.lmvVersion = 8; in.matrix = scaledPlacement(0, 1); }),
         false, false, true, false},
        {"zero width in LMV 7 builds", with([](auto& in) { in.lmvVersion = 7; in.matrix = scaledPlacement(0, 1); }),
         false, false, true, true},
        {"zero height without a timeline builds nothing",
         with([](auto& in) { in.hasTimeline = false; in.matrix = scaledPlacement(1, 0); }), false, false, true, false},
        {"the GPU path draws again over kept data", with([](auto& in) { in.gpu = true; in.hasFills = true; }), false, false,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderCacheDecision d = decideRenderCache(c.in);
        EXPECT_EQ(d.freeData, c.freeData);
        EXPECT_EQ(d.markHitTestOnly, c.markHitTest);
        EXPECT_EQ(d.clearHitTestOnly, c.clearHitTest);
        EXPECT_EQ(d.build, c.build);
    }
}

}  // namespace
}  // namespace lumio
