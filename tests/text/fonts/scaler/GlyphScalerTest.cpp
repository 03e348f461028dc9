/*
 * Checks GlyphScaler through its public calls, on FreeSans (CFF), DejaVuSans (TrueType) and the
 * built-in fallback font. Most tests build a ScalerOn, which opens a face and creates a scaler on
 * it, then pass a transform from pixels() and let the scaler fill the path and bitmap kept beside
 * it. Images are compared with fixed values or with those of a second scaler. The scaler's own
 * counters (sizeSetups, decompositions, glyphRuns) show whether work was reused, which the pixels
 * alone cannot tell.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/BuiltinNotdefFont.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace lumio::fonts {
namespace {

constexpr const char* kFreeSans = "/usr/share/fonts/opentype/freefont/FreeSans.otf";
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Owns everything one scaler needs. The allocator is declared first so that it is destroyed last,
// after the opened face that was given it.
struct ScalerOn {
    testing::TestAllocator allocator;
    std::unique_ptr<testing::OpenedFace> opened;
    GlyphScaler* scaler = nullptr;
    FontStatus createStatus = 0;
    GlyphPath path;
    GlyphBitmapResult bitmap;

    // The file has to open, because the face is dereferenced here. A refused creation is not an
    // error at this point: scaler stays null and createStatus holds the code for the test to
    // inspect.
    ScalerOn(const char* file, uint32_t renderMode = 1, uint32_t flags = 0) {
        opened = testing::openFace(allocator, testing::readFile(file));
        scaler = GlyphScaler::create(allocator, &createStatus, *opened->face, allocator, renderMode, flags);
    }
    // The outline and pixel buffers were filled by the scaler but are the caller's to release. The
    // body runs before any member is destroyed, so the scaler goes while its face and allocator
    // still exist. After a refused creation, destroy receives null.
    ~ScalerOn() {
        allocator.release(path.data);
        allocator.release(bitmap.pixels);
        GlyphScaler::destroy(scaler);
    }
};

// An upright transform in 16.16, so 20 pixels gives a = 20 << 16 = 1310720. The negative d turns
// the font's upward y into the bitmap's downward y; fields not set here keep their defaults.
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
        // A scaler must come back exactly when the status is zero, never together with an error
        // code.
        EXPECT_EQ(on.scaler == nullptr, c.status != 0) << c.label;
    }
    ScalerOn on(kFreeSans);
    FontStatus status = 0;
    on.scaler->setOutlineMode(&status, 4);
    EXPECT_EQ(status, scaler_codes::kOutlineMode);
}

// The built-in fallback font draws its one glyph as a hollow box: at 20 pixels 10 wide and 14 tall
// standing on the baseline, its sides one pixel thick.
TEST(GlyphScaler, TheFallbackGlyphIsAHollowBox) {
    testing::TestAllocator allocator;
    const std::span<const uint8_t> font = builtinNotdefFont();
    auto opened = testing::openFace(allocator, std::vector<uint8_t>(font.begin(), font.end()));
    ASSERT_NE(opened->face, nullptr);
    FontStatus status = 0;
    GlyphScaler* scaler = GlyphScaler::create(allocator, &status, *opened->face, allocator, 1, 0);
    ASSERT_NE(scaler, nullptr);
    GlyphBitmapResult bitmap;
    scaler->glyphBitmap(&status, 0, pixels(20), bitmap);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(bitmap.width, 10);
    EXPECT_EQ(bitmap.height, 14);
    EXPECT_EQ(bitmap.top, -14);  // rows from the baseline up, y down
    // Grey mode stores one byte per pixel, so a column is a plain offset into a row of rowBytes.
    const auto at = [&](int32_t x, int32_t y) { return bitmap.pixels[y * bitmap.rowBytes + x]; };
    struct Cell {
        int32_t x, y;
        uint8_t coverage;
    };
    // The 255 cells lie on the box's border. Cells 1,1 and 8,12 are the inner corners, one step in
    // from the outer ones at 0,0 and 9,13; full coverage beside zero there shows that the sides
    // are exactly one pixel thick and fall on pixel edges.
    for (const Cell c : {Cell{0, 0, 255}, Cell{9, 13, 255}, Cell{0, 7, 255}, Cell{5, 0, 255}, Cell{9, 7, 255},
                         Cell{5, 7, 0}, Cell{1, 1, 0}, Cell{8, 12, 0}}) {
        EXPECT_EQ(at(c.x, c.y), c.coverage) << c.x << "," << c.y;
    }
    allocator.release(bitmap.pixels);
    GlyphScaler::destroy(scaler);
}

TEST(GlyphScaler, TransformLimits) {
    ScalerOn on(kFreeSans);
    ASSERT_NE(on.scaler, nullptr);
    struct Case {
        const char* label;
        int32_t a, originX;
        FontStatus status;
    };
    // Each limit is tried at its last accepted value and one 16.16 unit (1/65536) beyond it; the
    // origin is refused on the negative side, so the range has to hold for both signs.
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
        // A refusal still writes the result: an empty path whose advance is just the origin. The
        // path object is shared by all cases, so this also shows that nothing of the accepted case
        // before it remains.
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
    // Copied out because the next call writes into the same path.
    const std::vector<int32_t> zero(on.path.data, on.path.data + on.path.intCount);
    // The count itself is the first id out of range. This CFF face answers with glyph 0 and no
    // error, whereas a TrueType face refuses such an id, as the last test checks.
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
    // New flags make the per-size setup run again, but the transform is unchanged, so its
    // decomposition is kept: setups go from 1 to 2 while decompositions stay at 1.
    on.scaler->setFlags(&status, kScalerStemDarkening);
    on.scaler->glyphBitmap(&status, 36, pixels(16), on.bitmap);
    EXPECT_EQ(on.scaler->sizeSetups(), 2u);
    EXPECT_EQ(on.scaler->decompositions(), 1u);
    EXPECT_TRUE(on.scaler->cffTransform().darkeningActive);
    // A new size changes the matrix itself, so this time the decomposition is redone too.
    on.scaler->glyphBitmap(&status, 36, pixels(17), on.bitmap);
    EXPECT_EQ(on.scaler->decompositions(), 2u);
    EXPECT_EQ(status, 0);
}

// Darkening thickens: the darkened outline reaches further than the plain one.
TEST(GlyphScaler, StemDarkeningEmboldensSmallSizes) {
    ScalerOn plain(kFreeSans), darkened(kFreeSans, 1, kScalerStemDarkening);
    FontStatus status = 0;
    // The letter is a single upright stem in this face, so the width of its bounds follows the
    // stem's thickness.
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
    // The pen stands at 5.25 pixels (0x4000 is a quarter), so left must include the whole part, 5.
    t.originX = (5 << 16) + 0x4000;
    grey.scaler->glyphBitmap(&status, glyph, t, grey.bitmap);
    lcd.scaler->glyphBitmap(&status, glyph, t, lcd.bitmap);
    mono.scaler->glyphBitmap(&status, glyph, t, mono.bitmap);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(grey.bitmap.rowBytes, grey.bitmap.width);
    EXPECT_GE(grey.bitmap.left, 5);
    // Three bytes per pixel, one for each subpixel, and an image at least one pixel wider than the
    // grey one.
    EXPECT_EQ(lcd.bitmap.rowBytes, 3 * lcd.bitmap.width);
    EXPECT_GE(lcd.bitmap.width, grey.bitmap.width + 1);
    // Eight pixels to a byte with the last byte padded: a width of 17 gives (17 + 7) / 8 = 3
    // bytes.
    EXPECT_EQ(mono.bitmap.rowBytes, (mono.bitmap.width + 7) / 8);
    // The advance of 'H' at 24 pixels, origin included.
    const int32_t unitsAdvance = advance(&status, *grey.opened->face, glyph);
    // The face has 1000 units per em, so 500 units would be 12 pixels, ending at 17.25 with the
    // origin. The product is taken in 64 bits because at this size it passes 32 bits above 1365
    // units. The tolerance is 2/65536 of a pixel.
    EXPECT_NEAR(grey.bitmap.advanceX, t.originX + (int64_t{unitsAdvance} * (24 << 16)) / 1000, 2);
}

// A bitmap taken right after the glyph's outline draws the kept outline instead of running the
// glyph again; it must equal the bitmap a scaler that never took the outline draws.
TEST(GlyphScaler, BitmapAfterTheOutlineEqualsTheBitmapAlone) {
    struct Case {
        const char* font;
        uint32_t renderMode, flags;
        int32_t ppem, originX, originY;
        uint32_t runsPerGlyph;  // of the outline and bitmap pair
    };
    const Case cases[] = {
        {kDejaVuSans, 1, kScalerHinting, 12, 0, 0, 1},
        {kDejaVuSans, 1, 0, 16, 0x4000, 0x8000, 1},
        {kDejaVuSans, 0, kScalerHinting, 16, 0, 0xC000, 1},
        // TrueType outlines moved by whole pixels are not kept (their midpoints round differently).
        {kDejaVuSans, 1, kScalerHinting, 16, (3 << 16) + 0x2000, -(2 << 16), 2},
        {kDejaVuSans, 2, kScalerHinting, 12, 0, 0, 2},
        {kFreeSans, 1, kScalerHinting | kScalerStemDarkening, 12, (7 << 16) + 0x6000, -(5 << 16) - 0x1000, 1},
        {kFreeSans, 0, kScalerHinting, 16, 0, 0, 1},
    };
    constexpr uint32_t kGlyphs = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " mode " + std::to_string(c.renderMode) + " flags " +
                     std::to_string(c.flags) + " ppem " + std::to_string(c.ppem));
        // Both scalers get the same settings and transform; the only difference is that pair takes
        // the outline first.
        ScalerOn pair(c.font, c.renderMode, c.flags), alone(c.font, c.renderMode, c.flags);
        GlyphTransform t = pixels(c.ppem);
        t.originX = c.originX;
        t.originY = c.originY;
        for (uint32_t glyph = 0; glyph < kGlyphs; ++glyph) {
            FontStatus status = 0;
            pair.scaler->glyphOutline(&status, glyph, t, pair.path);
            pair.scaler->glyphBitmap(&status, glyph, t, pair.bitmap);
            alone.scaler->glyphBitmap(&status, glyph, t, alone.bitmap);
            ASSERT_EQ(status, 0) << "glyph " << glyph;
            const GlyphBitmapResult& a = pair.bitmap;
            const GlyphBitmapResult& b = alone.bitmap;
            // The sizes must match before the pixels are compared, since the byte count below
            // comes from one bitmap and is used to read both.
            ASSERT_EQ(std::make_tuple(a.width, a.height, a.left, a.top, a.rowBytes, a.advanceX, a.advanceY),
                      std::make_tuple(b.width, b.height, b.left, b.top, b.rowBytes, b.advanceX, b.advanceY))
                << "glyph " << glyph;
            ASSERT_EQ(std::memcmp(a.pixels, b.pixels, size_t(a.rowBytes) * a.rowCount), 0) << "glyph " << glyph;
        }
        // A kept outline costs one run for each outline and bitmap pair, 300 in all; where the
        // bitmap cannot use it the count is 600. Equal pixels alone would not reveal a lost reuse.
        EXPECT_EQ(pair.scaler->glyphRuns(), c.runsPerGlyph * kGlyphs);
        EXPECT_EQ(alone.scaler->glyphRuns(), kGlyphs);
    }
}

// A setting changed between the outline and the bitmap makes the bitmap run the glyph anew.
TEST(GlyphScaler, SettingsChangedAfterTheOutlineRunTheGlyphAgain) {
    // The second scaler is unhinted from the start. It gives the image the first must produce once
    // its hinting is turned off, so a bitmap drawn from the stale hinted outline would differ.
    ScalerOn pair(kDejaVuSans, 1, kScalerHinting), alone(kDejaVuSans, 1, 0);
    FontStatus status = 0;
    const uint32_t glyph = glyphForCode(&status, *pair.opened->face, 'g');
    pair.scaler->glyphOutline(&status, glyph, pixels(11), pair.path);
    pair.scaler->setFlags(&status, 0);
    pair.scaler->glyphBitmap(&status, glyph, pixels(11), pair.bitmap);
    alone.scaler->glyphBitmap(&status, glyph, pixels(11), alone.bitmap);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(pair.scaler->glyphRuns(), 2u);
    ASSERT_EQ(pair.bitmap.rowBytes * pair.bitmap.rowCount, alone.bitmap.rowBytes * alone.bitmap.rowCount);
    EXPECT_EQ(std::memcmp(pair.bitmap.pixels, alone.bitmap.pixels, size_t(pair.bitmap.rowBytes) * pair.bitmap.rowCount),
              0);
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
    // Cleared so that the check below sees only the code of the call with the bad id.
    status = 0;
    on.scaler->glyphOutline(&status, on.scaler->glyphCount(), pixels(12), on.path);
    EXPECT_EQ(status, scaler_codes::kTrueTypeGlyphRange);
}

}  // namespace
}  // namespace lumio::fonts
