#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace lumio::fonts {
namespace {

constexpr const char* kFreeSans = "/usr/share/fonts/opentype/freefont/FreeSans.otf";
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct ScalerOn {
    testing::TestAllocator allocator;
    std::unique_ptr<testing::OpenedFace> opened;
    GlyphScaler* scaler = nullptr;
    FontStatus createStatus = 0;
    GlyphPath path;
    GlyphBitmapResult bitmap;

    ScalerOn(const char* file, uint32_t renderMode = 1, uint32_t flags = 0) {
        opened = testing::openFace(allocator, testing::readFile(file));
        scaler = GlyphScaler::create(allocator, &createStatus, *opened->face, allocator, renderMode, flags);
    }
    ~ScalerOn() {
        allocator.release(path.data);
        allocator.release(bitmap.pixels);
        GlyphScaler::destroy(scaler);
    }
};

GlyphTransform pixels(int32_t ppem) {
    GlyphTransform t;
    t.a = ppem << 16;
    t.d = -(ppem << 16);
    return t;
}

TEST(GlyphScaler, CreationRefusesBadModesAndFlags) {
    struct Case {
        const char* label;
        uint32_t renderMode, flags;
        FontStatus status;
    };
    const Case cases[] = {
        {"grey hinted", 1, kScalerHinting, 0},
        {"render mode 3", 3, 0, scaler_codes::kRenderMode},
        {"flags 16", 1, 16, scaler_codes::kFlags},
    };
    for (const Case& c : cases) {
        ScalerOn on(kFreeSans, c.renderMode, c.flags);
        EXPECT_EQ(on.createStatus, c.status) << c.label;
        EXPECT_EQ(on.scaler == nullptr, c.status != 0) << c.label;
    }
    ScalerOn on(kFreeSans);
    FontStatus status = 0;
    on.scaler->setOutlineMode(&status, 4);
    EXPECT_EQ(status, scaler_codes::kOutlineMode);
}

TEST(GlyphScaler, TransformLimits) {
    ScalerOn on(kFreeSans);
    ASSERT_NE(on.scaler, nullptr);
    struct Case {
        const char* label;
        int32_t a, originX;
        FontStatus status;
    };
    const Case cases[] = {
        {"2000.0 accepted", 2000 << 16, 0, 0},
        {"just above 2000.0 refused", (2000 << 16) + 1, 0, scaler_codes::kTransformRange},
        {"origin 24000.0 accepted", 12 << 16, 24000 << 16, 0},
        {"origin beyond 24000.0 refused", 12 << 16, -(24000 << 16) - 1, scaler_codes::kTransformRange},
    };
    for (const Case& c : cases) {
        GlyphTransform t;
        t.a = t.d = c.a;
        t.originX = c.originX;
        FontStatus status = 0;
        on.scaler->glyphOutline(&status, 36, t, on.path);
        EXPECT_EQ(status, c.status) << c.label;
        if (c.status != 0) {
            EXPECT_EQ(on.path.intCount, 0u) << c.label;
            EXPECT_EQ(on.path.advanceX, c.originX) << c.label;
        }
    }
}

TEST(GlyphScaler, GlyphIdBeyondTheCountDrawsGlyphZero) {
    ScalerOn on(kFreeSans);
    FontStatus status = 0;
    on.scaler->glyphOutline(&status, 0, pixels(20), on.path);
    const std::vector<int32_t> zero(on.path.data, on.path.data + on.path.intCount);
    on.scaler->glyphOutline(&status, on.scaler->glyphCount(), pixels(20), on.path);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::vector<int32_t>(on.path.data, on.path.data + on.path.intCount), zero);
}

TEST(GlyphScaler, PerSizeSetupRunsOncePerSize) {
    ScalerOn on(kFreeSans);
    FontStatus status = 0;
    on.scaler->glyphBitmap(&status, 36, pixels(16), on.bitmap);
    on.scaler->glyphBitmap(&status, 37, pixels(16), on.bitmap);
    EXPECT_EQ(on.scaler->sizeSetups(), 1u);
    EXPECT_EQ(on.scaler->decompositions(), 1u);
    on.scaler->setFlags(&status, kScalerStemDarkening);
    on.scaler->glyphBitmap(&status, 36, pixels(16), on.bitmap);
    EXPECT_EQ(on.scaler->sizeSetups(), 2u);
    EXPECT_EQ(on.scaler->decompositions(), 1u);
    EXPECT_TRUE(on.scaler->cffTransform().darkeningActive);
    on.scaler->glyphBitmap(&status, 36, pixels(17), on.bitmap);
    EXPECT_EQ(on.scaler->decompositions(), 2u);
    EXPECT_EQ(status, 0);
}

// Darkening thickens: the darkened outline reaches further than the plain one.
TEST(GlyphScaler, StemDarkeningEmboldensSmallSizes) {
    ScalerOn plain(kFreeSans), darkened(kFreeSans, 1, kScalerStemDarkening);
    FontStatus status = 0;
    const uint32_t glyph = glyphForCode(&status, *plain.opened->face, 'l');
    plain.scaler->glyphOutline(&status, glyph, pixels(10), plain.path);
    darkened.scaler->glyphOutline(&status, glyph, pixels(10), darkened.path);
    ASSERT_EQ(status, 0);
    EXPECT_GT(darkened.path.bounds.xMax - darkened.path.bounds.xMin, plain.path.bounds.xMax - plain.path.bounds.xMin);
}

TEST(GlyphScaler, BitmapLayoutsPerRenderMode) {
    FontStatus status = 0;
    ScalerOn grey(kFreeSans, 1), lcd(kFreeSans, 2), mono(kFreeSans, 0);
    const uint32_t glyph = glyphForCode(&status, *grey.opened->face, 'H');
    GlyphTransform t = pixels(24);
    t.originX = (5 << 16) + 0x4000;
    grey.scaler->glyphBitmap(&status, glyph, t, grey.bitmap);
    lcd.scaler->glyphBitmap(&status, glyph, t, lcd.bitmap);
    mono.scaler->glyphBitmap(&status, glyph, t, mono.bitmap);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(grey.bitmap.rowBytes, grey.bitmap.width);
    EXPECT_GE(grey.bitmap.left, 5);
    EXPECT_EQ(lcd.bitmap.rowBytes, 3 * lcd.bitmap.width);
    EXPECT_GE(lcd.bitmap.width, grey.bitmap.width + 1);
    EXPECT_EQ(mono.bitmap.rowBytes, (mono.bitmap.width + 7) / 8);
    // The advance of 'H' at 24 pixels, origin included.
    const int32_t unitsAdvance = advance(&status, *grey.opened->face, glyph);
    EXPECT_NEAR(grey.bitmap.advanceX, t.originX + (int64_t{unitsAdvance} * (24 << 16)) / 1000, 2);
}

TEST(GlyphScaler, TrueTypeGlyphsLoadAndIdsBeyondTheCountFail) {
    ScalerOn on(kDejaVuSans);
    ASSERT_NE(on.scaler, nullptr);
    EXPECT_FALSE(on.scaler->isCff());
    EXPECT_GT(on.scaler->glyphCount(), 1000u);
    FontStatus status = 0;
    on.scaler->glyphOutline(&status, 36, pixels(12), on.path);
    EXPECT_EQ(status, 0);
    EXPECT_GT(on.path.quadCount + on.path.lineCount, 3u);
    EXPECT_LT(on.path.bounds.xMin, on.path.bounds.xMax);
    status = 0;
    on.scaler->glyphOutline(&status, on.scaler->glyphCount(), pixels(12), on.path);
    EXPECT_EQ(status, scaler_codes::kTrueTypeGlyphRange);
}

}  // namespace
}  // namespace lumio::fonts
