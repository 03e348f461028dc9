// Glyph images of the device rasteriser and the glyph scaler, kept in the process's bitmap cache.
#include "text/classic/KeptGlyphImages.h"

#include "base/geom/ColorTransform.h"
#include "text/classic/GlyphGamma.h"
#include "text/classic/Varnel.h"

namespace lumio::classic {

GlyphBitmapRef keptGlyphImage(Varnel& context, const GlyphImageKey& key, const std::function<GlyphBitmapRef()>& make) {
    GlyphCaches& caches = context.caches();
    {
        platform::SpinLock::Guard guard(context.glyphLock());
        if (caches.bitmaps) {
            if (GlyphBitmap* hit = caches.bitmaps->lookup(key, true, caches.stamp).bitmap) return GlyphBitmapRef(hit);
        }
    }
    // Made outside the lock; another player may have kept the same glyph meanwhile.
    GlyphBitmapRef made = make();
    if (!made) return {};
    platform::SpinLock::Guard guard(context.glyphLock());
    if (caches.bitmaps) {
        const GlyphCache::Found found = caches.bitmaps->lookup(key, true, caches.stamp);
        if (found.bitmap != nullptr) return GlyphBitmapRef(found.bitmap);
        (void)caches.bitmaps->insertBitmap(found.bucket, key, made, caches.stamp);
    }
    return made;
}

PlacedGlyph shownGlyphImage(uint32_t colour) {
    PlacedGlyph shown;
    shown.colour = argbScale(colour | 0xFF000000u, colour >> 24);
    shown.ready = true;
    shown.luminanceClass = static_cast<uint8_t>(glyphLuminanceClass(colour));
    return shown;
}

}  // namespace lumio::classic
