#include <algorithm>
#include <cstddef>

#include "render/software/FillCompositing.h"
#include "render/software/GlyphRunSource.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

GlyphRunSource& glyphRunSourceOf(RColor& fill) { return fill.data<GlyphRunSource>(); }

// Inside a blend level the glyphs' colours go through the level's compositing: they are laid on
// transparent black first (coverage times the premultiplied colour) and then composited.
void glyphRunComposite(RColor& fill, int32_t x0, int32_t x1, RPixel* dst) {
    const int32_t row = fill.rasterizer->target().pixelRow;
    if (fill.mode == kModeSourceOver && !fill.blendGroup) {
        glyphRunSourceOf(fill).compositeSpan(row, x0, x1, dst);
        return;
    }
    RPixelChunk chunk;
    for (int32_t x = x0; x < x1; x += kChunkPixels) {
        const int32_t end = std::min(x1, x + kChunkPixels);
        std::fill(chunk.pixels, chunk.pixels + (end - x), RPixel{});
        glyphRunSourceOf(fill).compositeSpan(row, x, end, chunk);
        compositeFillColors(fill, chunk, false, dst + (x - x0), end - x);
    }
}

// A run painted straight to the target: what lies below is read, the glyphs composited onto it.
void glyphRunPaint(RColor& fill, int32_t x0, int32_t x1, bool opaque) {
    const Rasterizer& r = *fill.rasterizer;
    RPixelChunk chunk;
    for (int32_t x = x0; x < x1; x += kChunkPixels) {
        const int32_t end = std::min(x1, x + kChunkPixels);
        r.baseLayer()(r.target(), x, end, chunk);
        glyphRunComposite(fill, x, end, chunk);
        r.procs().writeRun(r.target(), x, end, chunk, opaque);
    }
}

// The supersampled resolve asks each record for one premultiplied colour per pixel: the glyphs'
// coverage over transparent black, which composited source-over gives what the glyph blend gives.
void glyphRunPixel(RColor& fill, int32_t x) {
    RPixel pixel;
    glyphRunSourceOf(fill).compositeSpan(fill.rasterizer->target().pixelRow, x, x + 1, &pixel);
    fill.color = pixel;
}

}  // namespace

void prepareGlyphRunFill(RColor& fill) {
    glyphRunSourceOf(fill).beginPainting();
    fill.paintRun = glyphRunPaint;
    fill.compositeRun = glyphRunComposite;
    fill.pixelColor = glyphRunPixel;
}

bool compositesGlyphRunOverTarget(const RColor& record) {
    return record.kind == FillKind::GlyphRun && record.mode == kModeSourceOver && !record.blendGroup &&
           record.blendShader == nullptr && record.rasterizer != nullptr && record.rasterizer->target().format != 0 &&
           record.data<GlyphRunSource>().compositesOverArgb();
}

void compositeGlyphRunOverTarget(RColor& record, const RasterTarget& target, int32_t x0, int32_t x1) {
    uint32_t* row = reinterpret_cast<uint32_t*>(target.rowPixels) + target.firstPixel + x0;
    const auto* end = reinterpret_cast<const uint32_t*>(target.bitsEnd);
    if (row >= end) return;
    const auto n = static_cast<int32_t>(std::min<ptrdiff_t>(x1 - x0, end - row));
    glyphRunSourceOf(record).compositeSpanOverArgb(target.pixelRow, x0, x0 + n, row,
                                                    target.readsOpaque && target.format == 1);
}

void RColor::setGlyphRun(std::shared_ptr<GlyphRunSource> source) {
    releaseCache();
    if (!source) {
        setFillKind(FillKind::Solid);
        color = {};
        mode = kModeSourceOver;
        return;
    }
    setFillKind(FillKind::GlyphRun);
    kindData = std::move(source);
    mode = kModeSourceOver;
}

}  // namespace lumio
