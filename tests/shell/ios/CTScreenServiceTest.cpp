#include "shell/ios/CTScreenService.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ios {
namespace {

// A 1024x768-point screen drawn at scale 2, with a 20-point bar at the top of the application frame.
const ScreenGeometry kGeometry{{0, 0, 1024, 768}, {0, 20, 1024, 748}, {0, 0, 1024, 768}, 2};

TEST(CTScreenServiceTest, RecordsInDevicePixelsFromTheBottom) {
    const CTScreenService service(kGeometry);
    const ScreenRecord main = service.mainScreen();
    EXPECT_EQ(main.bounds, (std::array<int32_t, 4>{0, 2048, 0, 1536}));
    EXPECT_EQ(main.visibleBounds, (std::array<int32_t, 4>{0, 2048, 0, 1496}));
    EXPECT_EQ(main.colorDepth, 32);
    EXPECT_EQ(service.screens(), std::vector<ScreenRecord>{main});
    // A point rectangle near the top edge lands near the top of the flipped pixel space.
    EXPECT_EQ(service.devicePixels({10.25, 1, 5.5, 2}), (std::array<int32_t, 4>{20, 31, 1530, 1534}));
}

// Edges truncate toward zero (never to the nearest or down), pass through single precision, and saturate
// at the int32 limits; a NaN edge is 0. The key window is 100 x 50 points at scale 1, so y flips about 50.
TEST(CTScreenServiceTest, EdgesTruncateTowardZeroAndSaturate) {
    const CTScreenService service(ScreenGeometry{{0, 0, 100, 50}, {0, 0, 100, 50}, {0, 0, 100, 50}, 1});
    constexpr int32_t kMax = 2147483647;
    constexpr int32_t kMin = -2147483647 - 1;
    const double nan = std::nan("");
    struct Case {
        PointRect rect;
        std::array<int32_t, 4> pixels;  // xmin, xmax, ymin, ymax
    };
    const Case cases[] = {
        {{0.75, 0.25, 10.5, 5.5}, {0, 11, 44, 49}},
        {{-0.75, 49.5, 1, 1}, {0, 0, 0, 0}},
        {{-2.5, 60.25, 1, 0}, {-2, -1, -10, -10}},
        {{16777217, 0, 0, 0}, {16777216, 16777216, 50, 50}},
        {{1e12, -1e12, 1e12, 0}, {kMax, kMax, kMax, kMax}},
        {{-1e12, 1e12, 0, 1e12}, {kMin, kMin, kMin, kMin}},
        {{nan, nan, 1, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(service.devicePixels(c.rect), c.pixels) << c.rect.x << "," << c.rect.y;
    }
}

TEST(CTScreenServiceTest, ScreensForRect) {
    const CTScreenService service(kGeometry);
    struct Case {
        std::array<int32_t, 4> rect;
        size_t screens;
    };
    for (const Case& c : {Case{{0, 100, 0, 100}, 1}, Case{{1000, 1100, 700, 800}, 1}, Case{{5000, 6000, 0, 10}, 0},
                          Case{{0, 10, 2000, 2100}, 0}, Case{{-50, -10, 0, 10}, 0}, Case{{10, 10, 0, 10}, 0}}) {
        EXPECT_EQ(service.screensForRect(c.rect).size(), c.screens) << c.rect[0] << "," << c.rect[2];
    }
}

}  // namespace
}  // namespace ios
