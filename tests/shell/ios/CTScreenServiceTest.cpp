#include "shell/ios/CTScreenService.h"

#include <gtest/gtest.h>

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
