#include "text/classic/GpuGlyphRun.h"

#include "display/geom/ColorTransform.h"
#include "render/gpu/IGPURenderInterface.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/Varnel.h"

namespace lumio::classic {

void GlyphAtlasImages::retain(const void* key) {
    const std::lock_guard<std::mutex> guard(lock_);
    Held& held = held_[key];
    // The key is the bitmap itself, which the caller's run still holds a use of.
    if (held.uses++ == 0) held.bitmap = GlyphBitmapRef(const_cast<GlyphBitmap*>(static_cast<const GlyphBitmap*>(key)));
}

void GlyphAtlasImages::release(const void* key) {
    GlyphBitmapRef last;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        const auto found = held_.find(key);
        if (found == held_.end()) return;
        if (--found->second.uses > 0) return;
        last = std::move(found->second.bitmap);
        held_.erase(found);
    }
    // A bitmap the caches dropped goes with this use, outside the lock.
}

void GlyphAtlasImages::collectUnkept(std::vector<const void*>& unkept) {
    const std::lock_guard<std::mutex> guard(lock_);
    // One use is this table's own.
    for (const auto& [key, held] : held_) {
        if (held.bitmap->useCount() <= 1) unkept.push_back(key);
    }
}

size_t GlyphAtlasImages::heldCount() {
    const std::lock_guard<std::mutex> guard(lock_);
    return held_.size();
}

GlyphImage GlyphAtlasImages::imageOf(const GlyphBitmap& bitmap) {
    return GlyphImage{&bitmap, bitmap.width, bitmap.height, bitmap.pixels.get()};
}

bool drawGlyphRunFillOnGpu(GlyphRunFill& fill, IGPURenderInterface& renderer) {
    GPUGlyphQuads* quads = renderer.glyphQuads(Varnel::instance().atlasImages());
    if (quads == nullptr) return false;
    bool drawn = false;
    for (size_t i = 0; i < fill.glyphCount(); ++i) {
        const PlacedGlyph& glyph = fill.glyph(i);
        if (!glyph.bitmap || glyph.bitmap->width == 0 || glyph.bitmap->height == 0) continue;
        quads->drawGlyph(
            GlyphAtlasImages::imageOf(*glyph.bitmap),
            SRECT{glyph.left, glyph.left + glyph.bitmap->width, glyph.top, glyph.top + glyph.bitmap->height},
            argbUnpremultiply(glyph.colour));
        drawn = true;
    }
    quads->flush();
    return drawn;
}

}  // namespace lumio::classic
