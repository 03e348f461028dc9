// Device text as placed glyphs of a glyph-run fill, their bitmaps kept in the glyph caches.
#include "text/classic/DeviceGlyphRun.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "text/classic/FieldGlyphs.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/KeptGlyphImages.h"
#include "text/classic/Varnel.h"

namespace lumio::classic {

namespace {

// Keys of device glyphs carry this mark in their first word (embedded glyphs' hold a grid fit).
constexpr uint32_t kDeviceGlyphMark = 0x10000;

// A glyph bitmap of the coverage, its rows bottom first as glyph bitmaps keep them; null when the
// image is too large or memory is short.
GlyphBitmapRef deviceGlyphBitmap(const text::PlacedDeviceCoverage& glyph) {
    if (glyph.width > kLargestGlyphSide || glyph.rows > kLargestGlyphSide) return {};
    GlyphBitmapRef bitmap = GlyphBitmap::create(static_cast<uint16_t>(glyph.width), static_cast<uint16_t>(glyph.rows));
    if (!bitmap) return {};
    const auto width = static_cast<size_t>(glyph.width);
    for (int32_t row = 0; row < glyph.rows; ++row) {
        std::memcpy(bitmap->pixels.get() + static_cast<size_t>(glyph.rows - 1 - row) * width,
                    glyph.coverage + static_cast<size_t>(row) * width, width);
    }
    return bitmap;
}

// The bitmap cache key of a device glyph: the device mark, the face (its file's path hash, its
// index there and synthetic style, each a word of its own), the glyph, the 26.6 pixel size and the
// glyph's turns (device glyphs sit on whole pixels: no fraction of the position).
GlyphImageKey deviceGlyphBitmapKey(const text::PlacedDeviceCoverage& glyph) {
    const auto size = static_cast<uint64_t>(glyph.size26);
    const text::DeviceFaceIdentity& face = glyph.face;
    return {kDeviceGlyphMark,
            static_cast<uint32_t>(face.pathHash),
            static_cast<uint32_t>(face.pathHash >> 32),
            face.faceIndex,
            static_cast<uint32_t>(face.boldX),
            static_cast<uint32_t>(face.boldY),
            face.slanted ? 1u : 0u,
            glyph.glyph,
            static_cast<uint32_t>(size),
            static_cast<uint32_t>(size >> 32),
            glyph.turns};
}

// Queues one glyph's coverage on the fill in the shown glyph's colour with its bitmap.
void placeDeviceCoverage(const text::PlacedDeviceCoverage& coverage, const PlacedGlyph& shown, GlyphBitmapRef bitmap,
                         GlyphRunFill& fill) {
    PlacedGlyph glyph = shown;
    glyph.glyphCode = coverage.glyph;
    glyph.fontHash = static_cast<uint32_t>(coverage.face.pathHash) ^ coverage.face.faceIndex;
    glyph.size = static_cast<int16_t>(std::clamp<int64_t>(coverage.size26 / 16, 0, 0x7FFF));
    glyph.left = coverage.left;
    glyph.right = coverage.left + bitmap->width;
    glyph.top = coverage.top;
    glyph.bottom = coverage.top + bitmap->height;
    glyph.bitmap = std::move(bitmap);
    fill.appendGlyph(std::move(glyph), CSMEntry{});
}

// Queues one glyph's coverage as placeDeviceCoverage does, its bitmap the one the rasteriser keeps
// attached to its image, else from the bitmap cache or made and kept there (and attached); the
// bitmap, or null when it got none.
GlyphBitmapRef queueDeviceCoverage(Varnel& context, const text::PlacedDeviceCoverage& coverage, const PlacedGlyph& shown,
                                   GlyphRunFill& fill) {
    GlyphBitmapRef bitmap;
    if (coverage.attachment != nullptr && *coverage.attachment) {
        bitmap = *static_cast<const GlyphBitmapRef*>(coverage.attachment->get());
    } else {
        bitmap = keptGlyphImage(context, deviceGlyphBitmapKey(coverage), [&coverage] { return deviceGlyphBitmap(coverage); });
        if (bitmap && coverage.attachment != nullptr) *coverage.attachment = std::make_shared<const GlyphBitmapRef>(bitmap);
    }
    if (bitmap) placeDeviceCoverage(coverage, shown, bitmap, fill);
    return bitmap;
}

}  // namespace

bool drawDeviceGlyphRun(Varnel& context, text::DeviceGlyphRasterizer& rasterizer, const text::DeviceTextRun& run,
                        double x, double y, double scale, uint32_t colour, GlyphRunFill& fill) {
    const PlacedGlyph shown = shownGlyphImage(colour);
    bool whole = true;
    rasterizer.placeRun(run, x, y, scale, [&](const text::PlacedDeviceCoverage& coverage) {
        whole = queueDeviceCoverage(context, coverage, shown, fill) && whole;
    });
    return whole;
}

bool drawDeviceGlyphs(Varnel& context, text::DeviceGlyphRasterizer& rasterizer, const fonts::FontFace* face,
                      double size, const text::PlacedDeviceGlyph* glyphs, std::size_t count, uint32_t colour,
                      GlyphRunFill& fill) {
    const PlacedGlyph shown = shownGlyphImage(colour);
    bool whole = true;
    rasterizer.placeGlyphs(face, size, glyphs, count, [&](const text::PlacedDeviceCoverage& coverage) {
        whole = queueDeviceCoverage(context, coverage, shown, fill) && whole;
    });
    return whole;
}

}  // namespace lumio::classic
