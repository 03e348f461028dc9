// Embedded glyphs as images of the engine's glyph scaler, placed on a glyph-run fill.
#include "player/movie/fonts/ScaledGlyphImages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "text/classic/FieldGlyphs.h"
#include "text/classic/KeptGlyphImages.h"
#include "text/classic/Varnel.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace lumio {

namespace {

// Keys of scaled glyphs carry this mark in their first word (device glyphs' 0x10000, embedded
// glyphs of the anti-aliased renderer a grid fit).
constexpr uint32_t kScaledGlyphMark = 0x20000;
// The largest term of a form the scaler's images are made for, in pixels.
constexpr double kLargestScaledEm = 100;
// A pen is placed to a quarter pixel: a 16.16 origin's fraction in quarter steps.
constexpr int32_t kQuarterPixel = 0x4000;

int32_t fixed16(double v) { return static_cast<int32_t>(std::lround(v * 65536)); }

// A pen coordinate as whole pixels and the quarter of a pixel beyond them (0 to 3).
struct QuarterPen {
    int32_t whole;
    int32_t quarter;
};
QuarterPen quarterPen(double v) {
    const auto quarters = static_cast<int64_t>(std::floor(v * 4 + 0.5));
    return {static_cast<int32_t>(quarters >> 2), static_cast<int32_t>(quarters & 3)};
}

// The scaler's coverage as a glyph bitmap (rows bottom first, as glyph bitmaps keep them), its first
// two metric words the image's left column and top row from the pen's whole pixel; for a glyph that
// covers nothing (a space) a bitmap of no pixels, kept as any other, so that the scaler is asked for
// it once; null when its image is too large.
classic::GlyphBitmapRef scaledBitmap(const fonts::GlyphBitmapResult& coverage) {
    if (coverage.width <= 0 || coverage.height <= 0) return classic::GlyphBitmap::create(0, 0);
    if (coverage.width > classic::kLargestGlyphSide || coverage.height > classic::kLargestGlyphSide) return {};
    classic::GlyphBitmapRef bitmap =
        classic::GlyphBitmap::create(static_cast<uint16_t>(coverage.width), static_cast<uint16_t>(coverage.height));
    if (!bitmap) return {};
    const auto width = static_cast<size_t>(coverage.width);
    for (int32_t row = 0; row < coverage.height; ++row) {
        std::memcpy(bitmap->pixels.get() + static_cast<size_t>(coverage.height - 1 - row) * width,
                    coverage.pixels + static_cast<size_t>(row) * static_cast<size_t>(coverage.rowBytes), width);
    }
    bitmap->metrics[0] = static_cast<uint32_t>(coverage.left);
    bitmap->metrics[1] = static_cast<uint32_t>(coverage.top);
    return bitmap;
}

}  // namespace

bool scaledGlyphImageFits(const ScaledGlyphForm& form) {
    const double largest = std::max({std::fabs(form.a), std::fabs(form.b), std::fabs(form.c), std::fabs(form.d)});
    return largest > 0 && largest <= kLargestScaledEm;
}

bool queueScaledGlyph(classic::Varnel& context, EmbeddedFontOutlines& font, const ScaledGlyphForm& form,
                      uint16_t glyph, double x, double y, uint32_t colour, classic::GlyphRunFill& fill) {
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e8 || std::fabs(y) > 1e8) return true;
    const QuarterPen penX = quarterPen(x), penY = quarterPen(y);
    fonts::GlyphTransform transform;
    transform.a = fixed16(form.a);
    transform.b = fixed16(form.b);
    transform.c = fixed16(form.c);
    transform.d = fixed16(form.d);
    transform.originX = penX.quarter * kQuarterPixel;
    transform.originY = penY.quarter * kQuarterPixel;
    const classic::GlyphImageKey key{kScaledGlyphMark,
                                     font.dataHash(),
                                     glyph,
                                     static_cast<uint32_t>(transform.a),
                                     static_cast<uint32_t>(transform.b),
                                     static_cast<uint32_t>(transform.c),
                                     static_cast<uint32_t>(transform.d),
                                     static_cast<uint32_t>(penX.quarter | penY.quarter << 2),
                                     0,
                                     0,
                                     0};
    classic::GlyphBitmapRef bitmap = classic::keptGlyphImage(context, key, [&] {
        const fonts::GlyphBitmapResult* coverage = font.glyphCoverage(glyph, transform);
        return coverage != nullptr ? scaledBitmap(*coverage) : classic::GlyphBitmapRef{};
    });
    if (!bitmap) return false;
    // A glyph that covers nothing (a space) is no failure.
    if (bitmap->width == 0 || bitmap->height == 0) return true;
    classic::PlacedGlyph placed = classic::shownGlyphImage(colour);
    placed.glyphCode = glyph;
    placed.fontHash = font.dataHash();
    placed.left = penX.whole + static_cast<int32_t>(bitmap->metrics[0]);
    placed.top = penY.whole + static_cast<int32_t>(bitmap->metrics[1]);
    placed.right = placed.left + bitmap->width;
    placed.bottom = placed.top + bitmap->height;
    placed.bitmap = std::move(bitmap);
    fill.appendGlyph(std::move(placed), classic::CSMEntry{});
    return true;
}

}  // namespace lumio
