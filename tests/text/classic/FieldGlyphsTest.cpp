// Field glyphs placed and rendered through the process glyph context: bitmaps shared by whole-pixel
// moves, rendered anew for fractional ones and for rotated glyphs, refused past 1023 pixels, and
// dropped by the caches' expiry once no glyph holds them.
#include <gtest/gtest.h>

#include "text/classic/FieldGlyphs.h"
#include "text/classic/FontHash.h"
#include "text/classic/Varnel.h"

namespace lumio::classic {
namespace {

constexpr uint16_t kHanOne = 0x4E00, kHiraganaA = 0x3042;

// A font whose glyphs ('x', a Han and a Hiragana character) are a square of 700 units in the
// 1024-unit em.
class SquareFont final : public GlyphFontSource {
public:
    explicit SquareFont(uint32_t hash) : hash_(hash) {}
    uint32_t fontHash() override { return hash_; }
    CsmFontKey csmKey() override { return {"Arial"}; }
    bool glyphOutline(uint16_t code, GlyphOutline& out) override {
        ++outlinesBuilt;
        if (code != 'x' && code != kHanOne && code != kHiraganaA) return false;
        out = {};
        out.xmax = out.ymax = 700;
        out.contourCount = 1;
        out.points = {{OutlineCommand::MoveTo, 0, 0},     {OutlineCommand::LineTo, 700, 0},
                      {OutlineCommand::LineTo, 700, 700}, {OutlineCommand::LineTo, 0, 700},
                      {OutlineCommand::LineTo, 0, 0}};
        return true;
    }
    int outlinesBuilt = 0;

private:
    uint32_t hash_;
};

// A renderer at one pixel per 20 twips, rotated by `degrees`.
SVarnelRenderer rendererAt(double degrees = 0, int32_t gridFit = kGridFitNone, uint16_t movieVersion = 10) {
    GlyphTextSettings text;
    text.gridFit = gridFit;
    text.movieVersion = text.contentVersion = movieVersion;
    const double r = degrees * 3.14159265358979 / 180, s = 1.0 / 20;
    return SVarnelRenderer(Varnel::instance(), s * std::cos(r), s * std::sin(r), -s * std::sin(r), s * std::cos(r), 0,
                           0, 1, text);
}

TEST(FieldGlyphs, WholePixelMovesShareABitmapAndFractionalOnesDoNot) {
    SquareFont font(0x51A5E001);
    SVarnelRenderer renderer = rendererAt();
    GlyphRunFill fill(Varnel::instance().glyphLock(), nullptr);
    // 24-pixel text (480 twips); origins 30 pixels apart, then half a pixel off (upright origins
    // snap to halves without grid fitting).
    for (const float x : {200.0f, 800.0f, 810.0f}) {
        ASSERT_TRUE(placeFieldGlyph(renderer, font, 'x', 0xFF000000, 480, x, 400, fill));
    }
    ASSERT_EQ(fill.glyphCount(), 3u);
    const PlacedGlyph &a = fill.glyph(0), &b = fill.glyph(1), &c = fill.glyph(2);
    EXPECT_EQ(a.bitmap.get(), b.bitmap.get());
    EXPECT_NE(a.bitmap.get(), c.bitmap.get());
    EXPECT_EQ(b.left - a.left, 30);
    EXPECT_EQ(b.top, a.top);
    // The square covers 700 / 1024 of 24 pixels (16.4) of its bitmap's middle row, fully inside.
    const GlyphBitmap& bitmap = *a.bitmap;
    int32_t inked = 0, full = 0;
    for (int32_t x = 0; x < bitmap.width; ++x) {
        inked += bitmap.at(x, bitmap.height / 2) != 0 ? 1 : 0;
        full += bitmap.at(x, bitmap.height / 2) == 255 ? 1 : 0;
    }
    EXPECT_GE(inked, 16);
    EXPECT_LE(inked, 18);
    EXPECT_GE(full, 15);
    EXPECT_EQ(a.bottom - a.top, a.bitmap->height);
    EXPECT_EQ(font.outlinesBuilt, 1);  // the outline cache served the others
    EXPECT_EQ(a.colour, 0xFF000000u);
}

TEST(FieldGlyphs, MissingHugeAndRotatedGlyphs) {
    SquareFont font(0x51A5E002);
    GlyphRunFill fill(Varnel::instance().glyphLock(), nullptr);
    SVarnelRenderer upright = rendererAt();
    EXPECT_FALSE(placeFieldGlyph(upright, font, 'y', 0xFF000000, 480, 0, 400, fill));
    // 1600 pixels of text make a square over 1023 pixels: no bitmap, nothing queued.
    EXPECT_FALSE(placeFieldGlyph(upright, font, 'x', 0xFF000000, 32000, 0, 400, fill));
    EXPECT_EQ(fill.glyphCount(), 0u);
    // A rotated glyph's bitmap is not kept in the bitmap cache.
    GlyphCache& bitmaps = *Varnel::instance().caches().bitmaps;
    const uint32_t entries = bitmaps.entryCount();
    SVarnelRenderer rotated = rendererAt(30);
    ASSERT_TRUE(placeFieldGlyph(rotated, font, 'x', 0xFF000000, 480, 0, 400, fill));
    EXPECT_EQ(bitmaps.entryCount(), entries);
    EXPECT_EQ(fill.glyph(0).bitmap->useCount(), 1);
}

TEST(FieldGlyphs, ExpiryDropsBitmapsNoGlyphHolds) {
    SquareFont font(0x51A5E003);
    Varnel& context = Varnel::instance();
    context.expireGlyphCaches(1000);
    auto held = std::make_unique<GlyphRunFill>(context.glyphLock(), nullptr);
    GlyphRunFill dropped(context.glyphLock(), nullptr);
    SVarnelRenderer renderer = rendererAt();
    ASSERT_TRUE(placeFieldGlyph(renderer, font, 'x', 0xFF000000, 480, 0, 400, *held));
    ASSERT_TRUE(placeFieldGlyph(renderer, font, 'x', 0xFF000000, 400, 0, 400, dropped));
    dropped.clear();
    const GlyphBitmap* kept = held->glyph(0).bitmap.get();
    EXPECT_EQ(kept->useCount(), 2);  // the cache's and the glyph's
    const uint32_t entries = context.caches().bitmaps->entryCount();
    context.expireGlyphCaches(1000 + 29999);
    EXPECT_EQ(context.caches().bitmaps->entryCount(), entries);
    context.expireGlyphCaches(1000 + 30000);
    EXPECT_EQ(context.caches().bitmaps->entryCount(), entries - 1);  // the held one stays
    EXPECT_EQ(kept->useCount(), 2);
    held.reset();
    context.expireGlyphCaches(1000 + 30001);
    EXPECT_EQ(context.caches().bitmaps->entryCount(), entries - 2);
}

TEST(FieldGlyphs, HanAndHiraganaGlyphsOfNewerMoviesAreStemHinted) {
    SquareFont font(0x51A5E004);
    GlyphRunFill fill(Varnel::instance().glyphLock(), nullptr);
    const struct {
        uint16_t code;
        int32_t gridFit;
        uint16_t movieVersion;
        int32_t placedWith;
    } cases[] = {
        {kHanOne, kGridFitPixel, 10, kGridFitStems},    {kHiraganaA, kGridFitPixel, 10, kGridFitStems},
        {kHanOne, kGridFitPixel, 9, kGridFitPixel},     {kHanOne, kGridFitSubpixel, 10, kGridFitSubpixel},
        {'x', kGridFitPixel, 10, kGridFitPixel},
    };
    for (const auto& c : cases) {
        SVarnelRenderer renderer = rendererAt(0, c.gridFit, c.movieVersion);
        fill.clear();
        ASSERT_TRUE(placeFieldGlyph(renderer, font, c.code, 0xFF000000, 480, 0, 400, fill));
        EXPECT_EQ(fill.glyph(0).gridFit, c.placedWith) << std::hex << c.code << std::dec << " v" << c.movieVersion;
    }
}

TEST(FieldGlyphs, FontHashesFollowTheIncrementalHash) {
    // Values of an independent transcription of the hash (python3), one per tail length.
    const struct {
        const char* bytes;
        uint32_t hash;
    } cases[] = {{"", 0x0},          {"a", 0x4866210b},   {"ab", 0x8d55535e},
                 {"abc", 0x1d272c17}, {"abcd", 0x1cb7712c}, {"hello world", 0x0721b312}};
    for (const auto& c : cases) {
        const std::string_view text(c.bytes);
        EXPECT_EQ(fontDataHash({reinterpret_cast<const uint8_t*>(text.data()), text.size()}), c.hash) << text;
    }
    // Bytes above 127 count unsigned.
    std::vector<uint8_t> high;
    for (int v = 200; v < 255; ++v) high.push_back(static_cast<uint8_t>(v));
    EXPECT_EQ(fontDataHash(high), 0xab2cf66bu);
}

}  // namespace
}  // namespace lumio::classic
