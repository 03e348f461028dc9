#include "shell/ios/StageLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace ios {
namespace {

TEST(StageLayoutTest, Placement) {
    struct Case {
        StageLayoutInput input;
        PixelRect source;
        PixelRect dest;
        std::vector<PixelRect> bars;
    };
    const std::vector<Case> cases{
        // Not full screen: the surface's bitmap, whatever the screen.
        {{false, 320, 200, 2048, 1536, {0, 400, 0, 300}}, {0, 320, 0, 200}, {0, 320, 0, 200}, {}},
        // Full screen without a source rectangle: the whole screen.
        {{true, 320, 200, 1024, 768, {}}, {0, 1024, 0, 768}, {0, 1024, 0, 768}, {}},
        // Equal scales: the height limits and both bars are empty.
        {{true, 1, 1, 2048, 1536, {0, 400, 0, 300}}, {0, 400, 0, 300}, {0, 2048, 0, 1536}, {}},
        // A wide screen: bars left and right.
        {{true, 1, 1, 1136, 640, {0, 480, 0, 320}},
         {0, 480, 0, 320},
         {88, 1048, 0, 640},
         {{0, 88, 0, 640}, {1048, 1136, 0, 640}}},
        // A tall screen: bars below and above.
        {{true, 1, 1, 640, 1136, {0, 480, 0, 320}},
         {0, 480, 0, 320},
         {0, 640, 354, 781},
         {{0, 640, 0, 354}, {0, 640, 781, 1136}}},
        // A source not at the origin is measured by its size.
        {{true, 1, 1, 1136, 640, {100, 580, 50, 370}},
         {0, 480, 0, 320},
         {88, 1048, 0, 640},
         {{0, 88, 0, 640}, {1048, 1136, 0, 640}}},
        // An odd leftover: the second bar is one pixel wider, and only the non-empty bar counts.
        {{true, 1, 1, 101, 100, {0, 100, 0, 100}}, {0, 100, 0, 100}, {0, 100, 0, 100}, {{100, 101, 0, 100}}},
    };
    for (const Case& c : cases) {
        const StageLayout layout = layoutStage(c.input);
        EXPECT_EQ(layout.source, c.source);
        EXPECT_EQ(layout.dest, c.dest) << c.dest.xmin << "," << c.dest.xmax << "," << c.dest.ymin << "," << c.dest.ymax
                                       << " got " << layout.dest.xmin << "," << layout.dest.xmax << ","
                                       << layout.dest.ymin << "," << layout.dest.ymax;
        ASSERT_EQ(layout.barCount, static_cast<int32_t>(c.bars.size()));
        for (size_t i = 0; i < c.bars.size(); ++i) EXPECT_EQ(layout.bars[i], c.bars[i]);
        EXPECT_EQ(layout.screenWidth, c.input.fullScreen ? c.input.screenWidth : c.input.backingWidth);
    }
}

TEST(StageLayoutTest, SurfaceFormats) {
    const std::vector<int32_t> expected{0, 16, 1, 17, 2, 18, 3, 19, 6};
    for (int32_t index = 0; index < 9; ++index) {
        int32_t format = -1;
        ASSERT_TRUE(surfaceFormatForIndex(index, format));
        EXPECT_EQ(format, expected[static_cast<size_t>(index)]);
    }
    int32_t untouched = -7;
    EXPECT_FALSE(surfaceFormatForIndex(9, untouched));
    EXPECT_FALSE(surfaceFormatForIndex(-1, untouched));
    EXPECT_EQ(untouched, -7);
    struct Case {
        int32_t kind;
        bool flag;
        int32_t format;
    };
    for (const Case c : {Case{0, false, 0}, Case{3, true, 19}, Case{2, false, 2}, Case{4, true, 5}, Case{-1, false, 5}}) {
        EXPECT_EQ(surfaceFormatFor(c.kind, c.flag), c.format) << c.kind;
    }
}

}  // namespace
}  // namespace ios
