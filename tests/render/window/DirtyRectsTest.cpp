// The dirty-rectangle list of a render target: invalidation, merging, re-cutting and the conversion
// to device pixels.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "render/window/DirtyRectList.h"
#include "render/window/DisplayList.h"
#include "render/window/RenderTarget.h"
#include "support/WindowFakes.h"

namespace lumio::test {
namespace {

// The numbers come out in the order xmin, xmax, ymin, ymax, so both x edges stand before the y
// edges, as in the SRECT initialisers below. Comparing these strings makes a failed check print
// all four edges.
std::string describe(const SRECT& r) {
    return "{" + std::to_string(r.xmin) + ", " + std::to_string(r.xmax) + ", " + std::to_string(r.ymin) + ", " +
           std::to_string(r.ymax) + "}";
}

// A target with a 100 x 80 surface at the factor.
struct SurfaceTarget {
    // The factor is set before the surface is attached, and the list is cleared last, so whatever
    // the setup queued is gone and a test's counts begin at zero.
    explicit SurfaceTarget(int32_t factor) : target(nullptr, nullptr, nullptr) {
        target.setFactor(factor);
        target.setSurface(surface.get());
        target.dirty().clear();
    }
    // Declared before the target because the target is handed a raw pointer to it: members are
    // destroyed in reverse order, so the surface outlives the target.
    std::unique_ptr<MemoryBitmapSurface> surface = MemoryBitmapSurface::create(100, 80, 2);
    RenderTarget target;
};

TEST(DirtyRectsTest, InvalidationKeepsOnlyRectanglesTouchingTheBounds) {
    struct Case {
        const char* name;
        SRECT rect;
        bool inflate;
        int32_t expectedCount;
        SRECT expected;
    };
    // Bounds at factor 2 are {0, 200, 0, 160}.
    const Case cases[] = {
        {"empty", SRECT{}, false, 0, {}},
        {"empty inflated", SRECT{}, true, 0, {}},
        {"wholly outside", {300, 320, 10, 20}, false, 0, {}},
        {"touching the right edge", {200, 210, 10, 20}, false, 1, {200, 200, 10, 20}},
        {"inside", {10, 20, 30, 40}, false, 1, {10, 20, 30, 40}},
        {"inflated by twice the factor", {10, 20, 30, 40}, true, 1, {6, 24, 26, 44}},
        {"clipped to the bounds", {-50, 50, 150, 400}, false, 1, {0, 50, 150, 160}},
        {"grown out of outside", {203, 210, 10, 20}, true, 1, {199, 200, 6, 24}},
        {"huge coordinates", {INT32_MIN + 1, INT32_MAX - 1, -5, 5}, true, 1, {0, 200, 0, 9}},
    };
    // A fresh target per row keeps the counts independent. Inflating adds 2 * 2 = 4 on each side
    // before clipping: {203, 210, 10, 20} becomes {199, 214, 6, 24} and is cut to {199, 200, 6,
    // 24}. A rectangle that merely touches the edge is kept with zero width. In the huge case,
    // growing must not wrap around the int32 range.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceTarget t(2);
        t.target.invalidateRect(c.rect, c.inflate);
        ASSERT_EQ(t.target.dirty().count(), c.expectedCount);
        if (c.expectedCount) {
            EXPECT_EQ(describe(t.target.dirty().rect(0)), describe(c.expected));
            // With one rectangle in the list, the union has to equal that rectangle.
            EXPECT_EQ(describe(t.target.dirty().unionRect()), describe(c.expected));
        }
    }
}

// Each flag is tried by itself. The rectangle {1, 5, 1, 5} lies well inside the 100 x 80 bounds,
// so a count of zero comes from the flag and not from clipping.
TEST(DirtyRectsTest, InactiveOrSuspendedTargetsIgnoreInvalidation) {
    SurfaceTarget inactive(1);
    inactive.target.active = false;
    inactive.target.invalidateRect({1, 5, 1, 5}, false);
    EXPECT_EQ(inactive.target.dirty().count(), 0);
    SurfaceTarget suspended(1);
    suspended.target.suspendInvalidation = true;
    suspended.target.invalidateRect({1, 5, 1, 5}, false);
    EXPECT_EQ(suspended.target.dirty().count(), 0);
}

TEST(DirtyRectsTest, ListMergesToAtMostThreeJoiningTheCheapestPair) {
    struct Case {
        const char* name;
        std::vector<SRECT> added;
        std::vector<SRECT> expected;
    };
    const Case cases[] = {
        // Far apart: the fourth forces a join, and the pair with the smallest waste wins.
        {"four far apart",
         {{0, 10, 0, 10}, {100, 110, 0, 10}, {0, 10, 100, 110}, {20, 30, 0, 10}},
         {{0, 10, 0, 10}, {100, 110, 0, 10}, {0, 10, 100, 110}, {20, 30, 0, 10}}},
        // Overlapping enough that the box is smaller than both areas: joined at once.
        {"overlapping pair", {{0, 10, 0, 10}, {2, 10, 0, 10}}, {{0, 10, 0, 10}}},
        // Side by side: the box costs exactly the two areas, which is not below zero.
        {"adjacent pair stays", {{0, 10, 0, 10}, {10, 20, 0, 10}}, {{0, 10, 0, 10}, {10, 20, 0, 10}}},
    };
    {
        const Case& c = cases[0];
        DirtyRectList list;
        // The cost of a join is the area of the box minus both areas. First and fourth: 300 - 200
        // = 100. Second and fourth: 900 - 200 = 700. First with second or third: 1100 - 200 = 900.
        for (const SRECT& r : c.added) list.add(r);
        ASSERT_EQ(list.count(), 3);
        // The first and fourth cost 100 to join, less than any other pair.
        EXPECT_EQ(describe(list.rect(0)), describe({0, 30, 0, 10}));
        // The joined box takes the place of the first rectangle, and the other two keep their
        // order.
        EXPECT_EQ(describe(list.rect(1)), describe({100, 110, 0, 10}));
        EXPECT_EQ(describe(list.rect(2)), describe({0, 10, 100, 110}));
        // The stored area has to follow the join, 30 * 10, since later cost comparisons depend on
        // it.
        EXPECT_EQ(list.area(0), 300);
    }
    for (size_t k = 1; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        DirtyRectList list;
        // For the overlapping pair the box has area 100 and the parts 100 + 80, a cost of -80, so
        // they join although there is room for both. The adjacent pair costs 200 - 200 = 0 and
        // stays apart.
        for (const SRECT& r : c.added) list.add(r);
        ASSERT_EQ(static_cast<size_t>(list.count()), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(describe(list.rect(static_cast<int32_t>(i))), describe(c.expected[i]));
        }
    }
}

// The pixels a list of rectangles covers.
std::set<std::pair<int32_t, int32_t>> coveredPixels(const DirtyRectList& list) {
    // A set counts a pixel once even when several rectangles cover it, which the overlap check
    // below depends on. The max edges are exclusive.
    std::set<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < list.count(); ++i) {
        const SRECT& r = list.rect(i);
        for (int32_t y = r.ymin; y < r.ymax; ++y) {
            for (int32_t x = r.xmin; x < r.xmax; ++x) out.insert({x, y});
        }
    }
    return out;
}

TEST(DirtyRectsTest, FinishRecutsOverlapsWithoutLosingPixels) {
    // Cross-shaped pair: the union is cut into bands and nothing overlaps afterwards.
    DirtyRectList cross;
    cross.append({10, 20, 0, 30});
    cross.append({0, 30, 10, 20});
    cross.finish();
    // The exact union would need three bands. With two rectangles the second spans y 10 to 30 at
    // full width and takes in 200 pixels that neither input had, so finishing may add pixels but
    // not drop any.
    ASSERT_EQ(cross.count(), 2);
    EXPECT_EQ(describe(cross.rect(0)), describe({10, 20, 0, 10}));
    EXPECT_EQ(describe(cross.rect(1)), describe({0, 30, 10, 30}));

    // Touching only at an edge: not overlapping, left alone.
    DirtyRectList touching;
    touching.append({0, 10, 0, 10});
    touching.append({10, 20, 5, 15});
    touching.finish();
    EXPECT_EQ(describe(touching.rect(0)), describe({0, 10, 0, 10}));
    EXPECT_EQ(describe(touching.rect(1)), describe({10, 20, 5, 15}));

    // Random lists: finishing covers every pixel the list covered; a pair is left without overlap.
    std::mt19937 random(7);
    // The fixed seed repeats the same lists on each run, so a reported round can be replayed.
    std::uniform_int_distribution<int32_t> coordinate(0, 40);
    for (int round = 0; round < 300; ++round) {
        DirtyRectList list;
        // Gives 2, 3 or 4 rectangles; four exceed the limit and also exercise the forced join.
        const int32_t n = 2 + round % 3;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t x = coordinate(random), y = coordinate(random);
            // Width and height are 1 to 21, so no rectangle is empty.
            list.add({x, x + 1 + coordinate(random) / 2, y, y + 1 + coordinate(random) / 2});
        }
        // Taken after the adds, because joining there may already have enlarged the area; this
        // compares finish() alone.
        const auto before = coveredPixels(list);
        list.finish();
        const auto after = coveredPixels(list);
        for (const auto& p : before) ASSERT_TRUE(after.count(p)) << "round " << round;
        if (list.count() != 2) continue;
        size_t painted = 0;
        for (int32_t i = 0; i < list.count(); ++i) painted += static_cast<size_t>(rectArea(list.rect(i)));
        // The summed areas equal the number of distinct pixels exactly when no pixel is covered
        // twice.
        EXPECT_EQ(painted, after.size()) << "round " << round;
    }
}

TEST(DirtyRectsTest, SupersampledRectanglesRoundOutwardToDevicePixels) {
    struct Case {
        SRECT in;
        int32_t factor;
        SRECT out;
    };
    // Min edges round down and max edges round up, also below zero: at factor 8, -1 gives -1 and
    // -9 gives -2, while 9 gives 2 and 17 gives 3. Plain integer division would turn -1 into 0 and
    // lose a column.
    const Case cases[] = {
        {{1, 6, 1, 6}, 4, {0, 2, 0, 2}},     {{1, 6, 1, 6}, 1, {1, 6, 1, 6}},   {{3, 5, 4, 8}, 2, {1, 3, 2, 4}},
        {{-1, 9, -9, 17}, 8, {-1, 2, -2, 3}}, {{15, 33, 0, 16}, 16, {0, 3, 0, 1}}, {{}, 4, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(toDevicePixels(c.in, c.factor)), describe(c.out)) << describe(c.in) << " at " << c.factor;
    }
}

TEST(DirtyRectsTest, BoundsFollowTheSurfaceAndFactor) {
    for (const int32_t factor : {1, 4, 16}) {
        RenderTarget bare(nullptr, nullptr, nullptr);
        bare.setFactor(factor);
        bare.resetBounds();
        // Without a surface the bounds fall back to 2000 device pixels a side, scaled by the
        // factor.
        EXPECT_EQ(describe(bare.bounds()), describe({0, 2000 * factor, 0, 2000 * factor}));
        SurfaceTarget withSurface(factor);
        EXPECT_EQ(describe(withSurface.target.bounds()), describe({0, 100 * factor, 0, 80 * factor}));
    }
}

TEST(DirtyRectsTest, BackgroundColourObeysPriority) {
    struct Step {
        uint32_t color;
        int32_t priority;
        uint32_t expectedColor;
        bool invalidates;
    };
    // A new window holds priority 0: priority 0 is ignored, -1 always applies without storing.
    const Step steps[] = {
        {0x112233, 0, 0xffffffff, false}, {0x112233, 1, 0x112233, true},  {0x445566, 1, 0x112233, false},
        {0x445566, -1, 0x445566, true},   {0x778899, 1, 0x445566, false}, {0x778899, 2, 0x778899, true},
        {0x778899, 3, 0x778899, false},
    };
    FakeContext context(20, 20);
    DisplayList window(nullptr);
    window.setDisplayContext(&context);
    // The steps share one window, so their order matters. After -1 has applied 0x445566, the
    // stored priority is still 1: the next step at priority 1 is refused and priority 2 gets
    // through. The last step sets the colour already shown, so nothing is invalidated.
    for (const Step& s : steps) {
        // Cleared per step so that the emptiness check speaks for this step's call alone.
        window.mainTarget().dirty().clear();
        window.setBackgroundColor(s.color, s.priority);
        EXPECT_EQ(window.backgroundColor(), s.expectedColor);
        EXPECT_EQ(!window.mainTarget().dirty().isEmpty(), s.invalidates);
    }
}

}  // namespace
}  // namespace lumio::test
