/*
 * Turns one character of a text field into a positioned bitmap and queues it for drawing.
 * placeFieldGlyph maps the origin to device pixels, picks the style row and hands a PlacedGlyph to
 * renderPlacedGlyph, which takes a bitmap from the cache or rasterises a normalised outline. The
 * caches are looked up and filled under the glyph lock, while outlines are built and drawn without
 * it, so a miss is looked up again before inserting. The table and style row chosen for one glyph
 * stay in the renderer for the next.
 */
#include "text/classic/FieldGlyphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/geom/ColorTransform.h"
#include "text/classic/DistanceFieldRasterizer.h"
#include "text/classic/GlyphCache.h"
#include "text/classic/NormalizedOutline.h"
#include "text/classic/Varnel.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::classic {

namespace {

float roundEven(float v) { return std::nearbyint(v); }

bool stemHintedScript(uint16_t code) {
    constexpr int kHanScript = 24, kHiraganaScript = 27;
    const int script = fonts::script(code);
    return script == kHanScript || script == kHiraganaScript;
}

// The cache key of a glyph's normalised outline.
std::array<uint32_t, 3> outlineKeyOf(uint32_t fontHash, uint16_t code) { return {fontHash, code, 0}; }

// The normalised outline of a glyph: a copy of the cached one (taken under the glyph lock, as the
// cache may drop its own while the copy is drawn), or one built from the font without the lock
// (`built` set: the cache is offered it afterwards). Null when the font has none.
std::unique_ptr<NormalizedOutline> normalizedGlyphOutline(Varnel& context, GlyphFontSource& font, uint32_t fontHash,
                                                          uint16_t code, bool& built) {
    GlyphCaches& caches = context.caches();
    built = false;
    if (caches.outlines) {
        platform::SpinLock::Guard guard(context.glyphLock());
        const NormalizedOutline* hit = caches.outlines->lookup(outlineKeyOf(fontHash, code), true, caches.stamp).outline;
        if (hit) return std::make_unique<NormalizedOutline>(*hit);
    }
    GlyphOutline outline;
    // An outline of fewer than two points counts as none, which leaves the glyph without a bitmap
    // and makes placeFieldGlyph return false.
    if (!font.glyphOutline(code, outline) || outline.points.size() < 2) return nullptr;
    built = true;
    return normalizeOutline(outline);
}

GlyphPlacementInput placementInputOf(const PlacedGlyph& glyph, const CSMEntry& style) {
    GlyphPlacementInput input;
    input.x = input.centreX = glyph.x;
    // Placement works with y up and the device with y down, so y is negated here and setGlyphBox
    // turns the result back.
    input.y = input.centreY = -glyph.y;
    // The glyph's size is in quarter pixels, before the matrix scale: a 240-twip font arrives as
    // 48 and becomes 12.
    input.pixelSize = static_cast<float>(glyph.size) / 4;
    input.xScale = glyph.xScale;
    input.yScale = glyph.yScale;
    input.angle = glyph.angle;
    input.gridFit = glyph.angle != 0 ? kGridFitNone : glyph.gridFit;
    input.insideCutoff = style.effectiveInsideCutoff;
    input.outsideCutoff = style.effectiveOutsideCutoff;
    return input;
}

// The top argument is the box's lowest y with y up. For top -3 and height 12 the glyph gets top -9
// and bottom 3, with y down.
void setGlyphBox(PlacedGlyph& glyph, int32_t left, int32_t top, const GlyphBitmapRef& bitmap) {
    glyph.left = left;
    glyph.right = left + bitmap->width;
    glyph.top = -(top + bitmap->height);
    glyph.bottom = glyph.top + bitmap->height;
    glyph.bitmap = bitmap;
}

}  // namespace

SVarnelRenderer::SVarnelRenderer(Varnel& context, double a, double b, double c, double d, double tx, double ty,
                                 int32_t factor, GlyphTextSettings text)
    : context(context), text(text) {
    // A factor below 1 counts as 1, which also rules out a division by zero.
    const double f = std::max(factor, 1);
    this->a = a / f;
    this->b = b / f;
    this->c = c / f;
    this->d = d / f;
    this->tx = tx / f;
    this->ty = ty / f;
    // a to d are the parameters here, not the members already divided by f, so f is applied once.
    // The 20 undoes the twips in the matrix: with a = 0.1, b = 0 and factor 2 the scale is 20 / 2
    // * 0.1 = 1.
    xScale = static_cast<float>(20 / f * std::hypot(a, b));
    yScale = static_cast<float>(20 / f * std::hypot(c, d));
    angle = static_cast<float>(-std::atan2(b, a));
}

// The order of the words must match loadGlyphFit. The floats are copied bit for bit behind the
// flags, so they come back exactly.
void storeGlyphFit(const GlyphFitRecord& fit, GlyphBitmap& bitmap) {
    const float words[11] = {fit.xZonePosition,      fit.yZonePosition,      fit.xOffset,
                             fit.yOffset,            fit.fittedXScale,       fit.fittedYScale,
                             fit.yScale,             fit.scales.xScale,      fit.scales.yScale,
                             fit.scales.fittedXScale, fit.scales.fittedYScale};
    bitmap.metrics[0] = fit.flags;
    std::memcpy(&bitmap.metrics[1], words, sizeof(words));
}

GlyphFitRecord loadGlyphFit(const GlyphBitmap& bitmap) {
    float words[11];
    std::memcpy(words, &bitmap.metrics[1], sizeof(words));
    GlyphFitRecord fit;
    fit.flags = bitmap.metrics[0];
    fit.xZonePosition = words[0];
    fit.yZonePosition = words[1];
    fit.xOffset = words[2];
    fit.yOffset = words[3];
    fit.fittedXScale = words[4];
    fit.fittedYScale = words[5];
    fit.yScale = words[6];
    // The last two members are not stored in the bitmap and come back as 0.
    fit.scales = {words[7], words[8], words[9], words[10], 0, 0};
    return fit;
}

void renderPlacedGlyph(Varnel& context, GlyphFontSource& font, const GlyphTextSettings& text, const CSMEntry& style,
                       PlacedGlyph& glyph) {
    const GlyphPlacementInput input = placementInputOf(glyph, style);
    const bool newContent = text.movieVersion > 8;
    GlyphCaches& caches = context.caches();
    // Rotated glyphs are rendered again each time: their bitmaps are not kept.
    const bool cached = glyph.angle == 0 && caches.bitmaps;
    std::array<uint32_t, 11> key{};
    // Under the glyph lock: the cached bitmap of the key placed on the glyph, when there is one.
    const auto placeCachedBitmap = [&]() {
        GlyphBitmap* hit = caches.bitmaps->lookup(key, true, caches.stamp).bitmap;
        if (hit == nullptr) return false;
        const ReproducedPlacement placement = placeGlyphFromFit(input, loadGlyphFit(*hit), newContent);
        setGlyphBox(glyph, placement.left, placement.top, GlyphBitmapRef(hit));
        return true;
    };
    if (cached) {
        // A hit is used without further comparison, so whatever shapes the bitmap has to be in the
        // key. Colour is not, which lets glyphs that differ only in colour share one.
        key = glyphBitmapKey({input.gridFit, glyph.fontHash, glyph.glyphCode, input.x, input.y, input.pixelSize,
                              input.xScale, input.yScale, input.insideCutoff, input.outsideCutoff,
                              text.contentVersion, text.movieVersion, input.angle});
        // This guard ends with the block, so the lock is free again when normalizedGlyphOutline
        // takes it.
        platform::SpinLock::Guard guard(context.glyphLock());
        if (placeCachedBitmap()) return;
    }
    // A miss is built, normalised and rasterised without the lock.
    bool built = false;
    std::unique_ptr<NormalizedOutline> outline =
        normalizedGlyphOutline(context, font, glyph.fontHash, glyph.glyphCode, built);
    if (!outline) return;
    const GlyphPlacement placement = placeGlyph(outline->header, input, newContent);
    GlyphBitmapRef bitmap;
    // The range is checked before the casts to uint16_t, where -1 would become 65535. A glyph
    // outside it goes on without a bitmap, so its newly built outline can still be cached below.
    if (placement.box.width <= kLargestGlyphSide && placement.box.height <= kLargestGlyphSide &&
        placement.box.width >= 0 && placement.box.height >= 0) {
        bitmap = GlyphBitmap::create(static_cast<uint16_t>(placement.box.width),
                                     static_cast<uint16_t>(placement.box.height));
        if (bitmap) {
            rasterizeGlyph(outline.get(), placement.params, *bitmap);
            storeGlyphFit(placement.fit, *bitmap);
        }
    }
    // Looked up again before inserting: another thread may have rendered the same glyph meanwhile.
    platform::SpinLock::Guard guard(context.glyphLock());
    if (built && caches.outlines) {
        const std::array<uint32_t, 3> outlineKey = outlineKeyOf(glyph.fontHash, glyph.glyphCode);
        const GlyphCache::Found found = caches.outlines->lookup(outlineKey, false, caches.stamp);
        // The outline is moved away here, so placement and rasterising have to come first. The
        // bucket comes from the lookup just above, under the same guard.
        if (!found.outline) (void)caches.outlines->insertOutline(found.bucket, outlineKey, std::move(outline), caches.stamp);
    }
    if (!bitmap) return;
    if (cached) {
        // If another thread has inserted this key meanwhile, its bitmap is used and the one
        // rendered here is dropped.
        if (placeCachedBitmap()) return;
        (void)caches.bitmaps->insertBitmap(caches.bitmaps->lookup(key, false, caches.stamp).bucket, key, bitmap,
                                           caches.stamp);
    }
    setGlyphBox(glyph, placement.box.left, placement.box.top, bitmap);
}

bool placeFieldGlyph(SVarnelRenderer& renderer, GlyphFontSource& font, uint16_t code, uint32_t colour,
                     int32_t fontHeight, float originX, float originY, GlyphRunFill& fill) {
    Varnel& context = renderer.context;
    const GlyphTextSettings& text = renderer.text;
    int32_t gridFit = text.gridFit;
    float angle = renderer.angle;
    // A tilt this small is taken as upright; any other angle would turn grid fitting off and
    // bypass the bitmap cache.
    if (gridFit != kGridFitNone && std::abs(angle) < 0.001f) angle = 0;
    if (renderer.tableFont != &font) {
        renderer.table = chooseCSMTable(context.globalTables(), text.movieTables, font.csmKey());
        // The font is remembered even when no table was found, so its next glyph does not repeat
        // the choice.
        renderer.tableFont = &font;
    }
    const CSMTable* table = renderer.table;
    if (table == nullptr) return false;
    const uint32_t rgb = colour & 0xFFFFFF;
    // Pixel size also depends on yScale, which is set once per renderer and needs no check. Alpha
    // is not part of rgb, so a change of opacity alone keeps the row.
    if (renderer.styleTable != table || renderer.styleRgb != rgb || renderer.styleFontHeight != fontHeight) {
        const float pixelSize = renderer.yScale * static_cast<float>(fontHeight) / 20;
        const CsmRowPair rows =
            selectCSMRows(table, context.globalTables(), text.movieSwitchSet, isLightText(rgb), pixelSize);
        renderer.style = interpolateCSM(rows, pixelSize, text.settings.sharpness, text.settings.thickness);
        renderer.styleTable = table;
        renderer.styleRgb = rgb;
        renderer.styleFontHeight = fontHeight;
    }
    const CSMEntry& style = renderer.style;
    // The origin on the device, snapped to eighths or halves of a pixel when the glyph is upright.
    float x = static_cast<float>(renderer.a * originX + renderer.c * originY + renderer.tx);
    float y = static_cast<float>(renderer.b * originX + renderer.d * originY + renderer.ty);
    // Rounding to whole degrees lets angles within about half a degree of a quarter turn be
    // snapped as well.
    const auto degrees = static_cast<int32_t>(std::lround(angle / 3.141f * 180));
    if (degrees % 90 == 0) {
        // Pixel fitting takes the nearest eighth plus half a pixel: x = 10.3 gives 86 / 8 = 10.75.
        // Otherwise x goes to the nearest half, here 10.5.
        x = gridFit == kGridFitPixel ? roundEven(8 * x + 4) / 8 : roundEven(2 * x) / 2;
        y = gridFit != kGridFitNone ? roundEven(y) : roundEven(2 * y) / 2;
    }
    // Cleared only after the snapping, so a glyph turned by 90 degrees is still snapped by the
    // requested grid fit. It also keeps rotated glyphs from getting stem hinting below.
    if (angle != 0) gridFit = kGridFitNone;
    // Han and Hiragana glyphs of newer movies are stem-hinted.
    constexpr int32_t kStemHintingFrom = 10;
    if (gridFit == kGridFitPixel && text.movieVersion >= kStemHintingFrom && stemHintedScript(code)) {
        gridFit = kGridFitStems;
    }
    PlacedGlyph glyph;
    // The colour is made opaque first, so that its alpha is applied once, as the scale.
    glyph.colour = argbScale(colour | 0xFF000000u, colour >> 24);
    glyph.glyphCode = code;
    glyph.fontHash = font.fontHash();
    glyph.x = x;
    glyph.y = y;
    // Twips to quarter pixels, 240 giving 48, clamped before the cast so that it fits int16_t.
    glyph.size = static_cast<int16_t>(std::clamp(std::lround(fontHeight / 5.0), 0L, 0x7FFFL));
    glyph.angle = angle;
    glyph.xScale = renderer.xScale;
    glyph.yScale = renderer.yScale;
    glyph.gridFit = static_cast<uint8_t>(gridFit);
    renderPlacedGlyph(context, font, text, style, glyph);
    // Covers a missing outline, a box outside the size limits and a bitmap that could not be
    // created; nothing has been queued yet.
    if (!glyph.bitmap) return false;
    glyph.ready = true;
    fill.appendGlyph(std::move(glyph), style);
    return true;
}

}  // namespace lumio::classic
