#include "base/geom/Scale9Mapping.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

MATRIX scaleMatrix(int32_t sx, int32_t sy) {
    MATRIX m;
    m.fixed.a = sx;
    m.fixed.d = sy;
    return m;
}

// A 400-twip square with a grid 100 twips inside each side.
constexpr SRECT kContent{0, 400, 0, 400};
constexpr SRECT kGrid{100, 300, 100, 300};

TEST(Scale9MappingTest, CornersKeepTheirSizeAndTheCentreStretches) {
    Scale9Mapping mapping;
    mapping.init(nullptr, MATRIX());
    ASSERT_TRUE(mapping.compute(kGrid, scaleMatrix(0x20000, 0x20000), kContent, nullptr));
    struct Case {
        SPOINT in, out;
        int32_t region;
    };
    const Case cases[] = {
        {{50, 50}, {50, 50}, 0},        // top-left corner: unscaled
        {{100, 50}, {100, 50}, 0},      // on the grid's left edge: column 0
        {{300, 50}, {700, 50}, 2},      // on its right edge: column 2
        {{200, 200}, {400, 400}, 4},    // the centre stretches
        {{350, 350}, {750, 750}, 8},    // bottom-right corner keeps its size
        {{200, 50}, {400, 50}, 1},      // top edge stretches across only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
        EXPECT_EQ(mapping.regionIndex(c.in), c.region);
        const SPOINT out = mapping.mapPoint(c.in);
        EXPECT_EQ(out.x, c.out.x);
        EXPECT_EQ(out.y, c.out.y);
    }
}

TEST(Scale9MappingTest, CornerColumnsShrinkWhenTheScaledSpanIsNarrowerThanTheMargins) {
    Scale9Mapping mapping;
    mapping.init(nullptr, MATRIX());
    // A quarter of 400 twips is 100, below the margins' 200: o = round(100 · 65536 / 201).
    ASSERT_TRUE(mapping.compute(kGrid, scaleMatrix(0x4000, 0x10000), kContent, nullptr));
    EXPECT_EQ(mapping.mapPoint({100, 50}).x, 50);
    EXPECT_EQ(mapping.mapPoint({300, 50}).x, 50);
    EXPECT_EQ(mapping.mapPoint({400, 50}).x, 100);
}

// Content and grids near the ends of the 32-bit range: margins wider than an int holds, and stops
// past the range, stay ordered inside the scaled span instead of wrapping.
TEST(Scale9MappingTest, MarginsAndSpansAcrossTheWholeCoordinateRangeStayOrdered) {
    constexpr int32_t kLow = INT32_MIN + 1;
    constexpr int32_t kHigh = INT32_MAX - 1;
    const SRECT wideContent{kLow, kHigh, kLow, kHigh};
    const SRECT wideGrid{-1, 1, -1, 1};
    for (const int32_t scale : {0x10000, 0x100}) {
        SCOPED_TRACE(scale);
        Scale9Mapping mapping;
        mapping.init(nullptr, MATRIX());
        ASSERT_TRUE(mapping.compute(wideGrid, scaleMatrix(scale, scale), wideContent, nullptr));
        const SPOINT first = mapping.mapPoint({kLow, kLow});
        const SPOINT middle = mapping.mapPoint({0, 0});
        const SPOINT last = mapping.mapPoint({kHigh, kHigh});
        EXPECT_LE(first.x, middle.x);
        EXPECT_LE(middle.x, last.x);
        EXPECT_LE(first.y, middle.y);
        EXPECT_LE(middle.y, last.y);
    }
}

TEST(Scale9MappingTest, UnusableGridsAreRefused) {
    MATRIX rotated;
    rotated.fixed.a = 0;
    rotated.fixed.b = 0x10000;
    rotated.fixed.c = -0x10000;
    rotated.fixed.d = 0;
    struct Case {
        const char* name;
        SRECT grid, content;
        MATRIX matrix;
    };
    const Case cases[] = {
        {"grid touching the content", {0, 300, 100, 300}, kContent, MATRIX()},
        {"inverted grid", {300, 100, 100, 300}, kContent, MATRIX()},
        {"rotated node", kGrid, kContent, rotated},
        {"empty content", kGrid, SRECT{}, MATRIX()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Mapping mapping;
        mapping.init(nullptr, MATRIX());
        EXPECT_FALSE(mapping.compute(c.grid, c.matrix, c.content, nullptr));
    }
}

}  // namespace
}  // namespace lumio
