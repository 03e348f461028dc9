#include <gtest/gtest.h>

#include "render/gpu/BitmapSurface.h"
#include "render/software/RColor.h"
#include "render/software/Rasterizer.h"

namespace lumio {
namespace {

TEST(RColorTest, SolidColoursPremultiplyBelowFullAlpha) {
    struct Case {
        uint8_t alpha;
        uint8_t mode;
        uint16_t red;
    };
    for (const Case c : {Case{255, kModeOpaque, 200}, Case{254, kModeSourceOver, (255 * 200) >> 8}, Case{0, kModeSourceOver, 0}}) {
        RColor fill;
        fill.setSolid(nullptr, 200, 100, 50, c.alpha);
        EXPECT_EQ(fill.mode, c.mode);
        EXPECT_EQ(fill.color.red, c.red);
        EXPECT_EQ(fill.color.alpha, c.alpha);
    }
    ColorTransform halfAlpha;
    halfAlpha.channels.alpha.multiply = 128;
    halfAlpha.flags = ColorTransform::kMultiplierBit;
    RColor faded;
    faded.setSolid(&halfAlpha, 255, 0, 0, 255);
    EXPECT_EQ(faded.mode, kModeSourceOver);
    EXPECT_EQ(faded.color.alpha, 127);
}

TEST(RColorTest, PreparationBindsOnce) {
    auto surface = MemoryBitmapSurface::create(4, 4, 2);
    Rasterizer first, second, unbound;
    first.setTarget(surface.get(), nullptr, 1);
    second.setTarget(surface.get(), nullptr, 1);
    RColor fill;
    fill.setSolid(nullptr, 1, 2, 3, 255);
    fill.prepare(&unbound);  // no target: stays unprepared and paints nothing
    EXPECT_FALSE(fill.isPrepared());
    fill.prepare(&first);
    EXPECT_TRUE(fill.isPrepared());
    EXPECT_EQ(fill.pixelKey, RColor::kNoPixel);
    fill.prepare(&second);
    EXPECT_EQ(fill.rasterizer, &first);  // only releasing the cache rebinds
    fill.releaseCache();
    EXPECT_FALSE(fill.isPrepared());
    EXPECT_EQ(fill.rasterizer, nullptr);
    fill.prepare(&second);
    EXPECT_EQ(fill.rasterizer, &second);
}

TEST(RColorTest, EraserRemembersTheKindItReplaced) {
    RColor fill;
    fill.setSolid(nullptr, 1, 2, 3, 255);
    fill.setFillKind(FillKind::Eraser);
    EXPECT_EQ(fill.kind, FillKind::Eraser);
    EXPECT_EQ(fill.savedKind, FillKind::Solid);
    fill.color = {9, 9, 9, 9};
    fill.pixelColor(fill, 0);
    EXPECT_EQ(fill.color, RPixel{});
    fill.setFillKind(fill.savedKind);
    EXPECT_EQ(fill.kind, FillKind::Solid);
    EXPECT_TRUE(fill.bounds()[0].isEmpty());
}

}  // namespace
}  // namespace lumio
