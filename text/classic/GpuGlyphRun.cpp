#include "text/classic/GpuGlyphRun.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "display/geom/ColorTransform.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/tess/GPUShapeBuilder.h"
#include "text/classic/FieldGlyphs.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/Varnel.h"

namespace lumio::classic {

namespace {

// Outline units are fractional: the shape is built in sixteenths of them.
constexpr double kVectorGlyphUnits = 16.0;

int32_t vectorGlyphUnit(float value) { return static_cast<int32_t>(std::lround(value * kVectorGlyphUnits)); }

// A glyph outline as a GPU shape of one fill in its colour, by the non-zero rule.
std::unique_ptr<GPUShape> vectorGlyphShape(const VectorGlyph& glyph) {
    GPUShapeBuilder builder;
    builder.begin(1, 0);
    builder.setFill0(1, false);
    for (const OutlinePoint& point : glyph.outline.points) {
        switch (point.command) {
            case OutlineCommand::MoveTo: builder.moveTo(vectorGlyphUnit(point.x), vectorGlyphUnit(point.y)); break;
            case OutlineCommand::LineTo: builder.lineTo(vectorGlyphUnit(point.x), vectorGlyphUnit(point.y)); break;
            case OutlineCommand::QuadTo:
                builder.curveTo(vectorGlyphUnit(point.cx), vectorGlyphUnit(point.cy), vectorGlyphUnit(point.x),
                                vectorGlyphUnit(point.y));
                break;
        }
    }
    return builder.finishForOneDraw(glyph.colour);
}

bool drawVectorGlyph(const VectorGlyph& glyph, IGPURenderInterface& renderer) {
    const std::unique_ptr<GPUShape> shape = vectorGlyphShape(glyph);
    if (!shape) return false;
    // Device pixels to the renderer's world units; the shape's units are sixteenths of the outline's.
    const double world = std::max(renderer.renderScale(), 1);
    const double unit = world / kVectorGlyphUnits;
    GPURenderRecord draw;
    draw.matrix.form = MATRIX::kFloatForm;
    draw.matrix.setValues(static_cast<int32_t>(std::lround(glyph.tx * world)),
                          static_cast<int32_t>(std::lround(glyph.ty * world)), glyph.a * unit, glyph.b * unit,
                          glyph.c * unit, glyph.d * unit);
    return shape->draw(renderer, draw, nullptr);
}

}  // namespace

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

bool placeGpuGlyph(SVarnelRenderer& renderer, GlyphFontSource& font, uint16_t code, uint32_t colour,
                   int32_t fontHeight, float originX, float originY, GlyphRunFill& fill) {
    if (placeFieldGlyph(renderer, font, code, colour, fontHeight, originX, originY, fill)) return true;
    VectorGlyph glyph;
    if (!font.glyphOutline(code, glyph.outline) || glyph.outline.points.empty() || glyph.outline.emSize <= 0) {
        return false;
    }
    glyph.colour = colour;
    glyph.glyphCode = code;
    // Outline units (y up) to the node's twips at the origin, then to device pixels.
    const double scale = static_cast<double>(fontHeight) / glyph.outline.emSize;
    glyph.a = renderer.a * scale;
    glyph.b = renderer.b * scale;
    glyph.c = -renderer.c * scale;
    glyph.d = -renderer.d * scale;
    glyph.tx = renderer.a * originX + renderer.c * originY + renderer.tx;
    glyph.ty = renderer.b * originX + renderer.d * originY + renderer.ty;
    fill.appendVectorGlyph(std::move(glyph));
    return true;
}

bool drawGlyphRunFillOnGpu(GlyphRunFill& fill, IGPURenderInterface& renderer) {
    bool drawn = false;
    bool bitmaps = false;
    for (size_t i = 0; i < fill.glyphCount() && !bitmaps; ++i) bitmaps = static_cast<bool>(fill.glyph(i).bitmap);
    if (bitmaps) {
        GPUGlyphQuads* quads = renderer.glyphQuads(Varnel::instance().atlasImages());
        if (quads == nullptr) return false;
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
    }
    for (const VectorGlyph& glyph : fill.vectorGlyphs()) drawn = drawVectorGlyph(glyph, renderer) || drawn;
    return drawn;
}

}  // namespace lumio::classic
