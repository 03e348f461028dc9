#include <gtest/gtest.h>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/scaler/GlyphScaler.h"
#include "text/fonts/truetype/OutlineDarkening.h"

namespace lumio::fonts {
namespace {

constexpr const char* kDarkeningTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The total coverage of a glyph's bitmap.
int64_t inkOf(const GlyphBitmapResult& bitmap) {
    int64_t sum = 0;
    for (int32_t i = 0; i < bitmap.rowBytes * bitmap.rowCount; ++i) sum += bitmap.pixels[i];
    return sum;
}

// Stem darkening thickens TrueType glyphs at small sizes whichever way the transform turns their
// contours, and leaves them alone where the darkening curve reaches zero.
TEST(TrueTypeDarkening, ThickensSmallGlyphsInEveryOrientation) {
    struct Case {
        const char* label;
        int32_t ppem;
        bool mirrored;
        bool thicker;
    };
    const Case cases[] = {
        {"12 pixels", 12, false, true},
        {"12 pixels mirrored", 12, true, true},
        {"9 pixels, y down", 9, false, true},
        {"40 pixels: the curve is zero", 40, false, false},
    };
    testing::TestAllocator allocator;
    auto opened = testing::openFace(allocator, testing::readFile(kDarkeningTestFont));
    FontStatus status = 0;
    GlyphScaler* scaler = GlyphScaler::create(allocator, &status, *opened->face, allocator, 1, kScalerHinting);
    ASSERT_NE(scaler, nullptr);
    const uint32_t glyph = glyphForCode(&status, *opened->face, 'l');
    GlyphBitmapResult plain, dark;
    for (const Case& c : cases) {
        GlyphTransform t;
        t.a = (c.mirrored ? -c.ppem : c.ppem) << 16;
        t.d = -(c.ppem << 16);
        scaler->setFlags(&status, kScalerHinting);
        scaler->glyphBitmap(&status, glyph, t, plain);
        const int64_t plainInk = inkOf(plain);
        scaler->setFlags(&status, kScalerHinting | kScalerStemDarkening);
        scaler->glyphBitmap(&status, glyph, t, dark);
        ASSERT_EQ(status, 0) << c.label;
        if (c.thicker) {
            EXPECT_GT(inkOf(dark), plainInk + 255 / 4) << c.label;
        } else {
            EXPECT_EQ(inkOf(dark), plainInk) << c.label;
        }
    }
    allocator.release(plain.pixels);
    allocator.release(dark.pixels);
    GlyphScaler::destroy(scaler);
}

// The edge walk on a clockwise square of two by two pixels (16.16): vertical edges move by the x
// amount, horizontal ones by twice the y amount, with the direction that pushes outwards; zero
// amounts only accumulate the signed area.
TEST(TrueTypeDarkening, EdgeWalkPushesEdgesOutwards) {
    struct Case {
        const char* label;
        int32_t x, y;
        int32_t left, right, bottom, top;  // where the square's sides end up
    };
    constexpr int32_t px = 0x10000;
    const Case cases[] = {
        {"no amounts", 0, 0, 0, 2 * px, 0, 2 * px},
        {"x only", -px / 4, 0, -px / 4, 2 * px + px / 4, 0, 2 * px},
        {"y only", 0, px / 4, 0, 2 * px, 0, 2 * px + px / 2},
    };
    for (const Case& c : cases) {
        int32_t xs[4] = {0, 0, 2 * px, 2 * px}, ys[4] = {0, 2 * px, 2 * px, 0};
        int32_t unused[4]{};
        uint8_t on[4] = {1, 1, 1, 1};
        uint16_t starts[1] = {0}, ends[1] = {3};
        truetype::Zone zone;
        zone.x = xs, zone.y = ys, zone.scaledX = zone.scaledY = zone.unitX = zone.unitY = unused;
        zone.onCurve = on, zone.contourStarts = starts, zone.contourEnds = ends;
        zone.contourCount = 1;
        zone.pointCount = 4;
        int64_t area = 0;
        truetype::darkenOutline(zone, truetype::DarkeningAmounts{c.x, c.y, false}, area);
        EXPECT_LT(area, 0) << c.label << ": clockwise";
        EXPECT_EQ(xs[0], c.left) << c.label;
        EXPECT_EQ(xs[1], c.left) << c.label;
        EXPECT_EQ(xs[2], c.right) << c.label;
        EXPECT_EQ(ys[0], c.bottom) << c.label;
        EXPECT_EQ(ys[1], c.top) << c.label;
        EXPECT_EQ(ys[2], c.top) << c.label;
    }
}

}  // namespace
}  // namespace lumio::fonts
