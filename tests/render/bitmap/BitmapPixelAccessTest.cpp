// Size limits by content version and single-pixel reads and writes with premultiplication.
#include <gtest/gtest.h>

#include "render/bitmap/BitmapPixelAccess.h"
#include "tests/render/bitmap/SurfaceTestSupport.h"

namespace lumio {
namespace {

TEST(BitmapPixelAccessTest, SizeLimitsByContentVersion) {
    struct Case {
        int32_t version, width, height;
        bool valid;
    };
    const Case cases[] = {
        {9, 2880, 2880, true},      {9, 2881, 1, false},       {9, 1, 2881, false},
        {10, 8191, 2048, true},     {12, 8192, 1, false},      {11, 4096, 4096, false},
        {12, 4095, 4096, true},     {13, 107374182, 1, true},  {13, 107374183, 1, false},
        {13, 23170, 23170, true},   {13, 32768, 16384, false}, {9, -1, 5, false},
        {13, 0, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidBitmapSize(c.version, c.width, c.height), c.valid)
            << c.version << " " << c.width << " x " << c.height;
}

TEST(BitmapPixelAccessTest, PixelsReadAndWriteStraightColourThroughPremultipliedStorage) {
    auto transparent = MemoryBitmapSurface::create(3, 1, 2);
    auto opaque = MemoryBitmapSurface::create(2, 1, 1);
    writePixel32(*transparent, 0, 0, 0x00FF8040u);  // alpha 0 stores 0
    writePixel32(*transparent, 1, 0, 0x80FF0000u);
    writePixelRgb(*transparent, 2, 0, 0x123456u);  // a transparent pixel stays transparent
    writePixel32(*opaque, 0, 0, 0x10203040u);      // alpha forced to 255
    writePixelRgb(*opaque, 1, 0, 0xABCDEFu);
    writePixel32(*opaque, 5, 0, 0xFFFFFFFFu);      // outside: nothing
    EXPECT_EQ(bitmaptest::surfaceWords(*transparent), (std::vector<uint32_t>{0u, 0x80800000u, 0u}));
    EXPECT_EQ(bitmaptest::surfaceWords(*opaque), (std::vector<uint32_t>{0xFF203040u, 0xFFABCDEFu}));
    EXPECT_EQ(readPixel32(*transparent, 0, 0), 0u);
    EXPECT_EQ(readPixel32(*transparent, 1, 0), 0x80FF0000u);
    EXPECT_EQ(readPixel32(*opaque, 0, 0), 0xFF203040u);
    EXPECT_EQ(readPixel32(*opaque, -1, 0), 0u);

    // setPixel keeps the alpha of the pixel it replaces: alpha 128 gets the new colour at 128.
    writePixel32(*transparent, 1, 0, 0x80000000u);
    writePixelRgb(*transparent, 1, 0, 0xFF0000u);
    EXPECT_EQ(bitmaptest::surfaceWords(*transparent)[1], 0x80800000u);
    EXPECT_EQ(readPixel32(*transparent, 1, 0), 0x80FF0000u);
}

}  // namespace
}  // namespace lumio
