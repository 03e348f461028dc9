#pragma once

#include <cstdint>
#include <memory>

#include "render/software/RColor.h"
#include "render/software/RPixel.h"
#include "render/software/RasterTarget.h"

namespace lumio {

// The per-kind data of a glyph-run record (kind 4): glyph bitmaps placed at whole device pixels,
// composited over what lies below them. The text renderer queues the glyphs; the rasteriser only
// asks for the coverage of the rows and columns it paints. Each band worker paints through its own
// copy, which shares the glyphs and keeps its own scan state.
class GlyphRunSource : public FillKindData {
public:
    // Orders the queued glyphs for painting (when the rasteriser takes the record).
    virtual void beginPainting() = 0;
    // Composites the glyphs crossing columns [x0, x1) of pixel row y onto dst (dst[0] is x0).
    virtual void compositeSpan(int32_t y, int32_t x0, int32_t x1, RPixel* dst) = 0;
    // The source a band worker paints with.
    [[nodiscard]] virtual std::shared_ptr<GlyphRunSource> copyForWorker() = 0;
    // Whether compositeSpanOverArgb shows the glyphs: their blend needs nothing but the pixels below.
    [[nodiscard]] virtual bool compositesOverArgb() const { return false; }
    // Composites the glyphs crossing columns [x0, x1) of pixel row y straight onto premultiplied
    // 0xAARRGGBB words (row[0] is x0), touching only the pixels they cover; with opaqueBelow the
    // words read as opaque.
    virtual void compositeSpanOverArgb(int32_t /*y*/, int32_t /*x0*/, int32_t /*x1*/, uint32_t* /*row*/,
                                       bool /*opaqueBelow*/) {}
};

// Preparation of kind 4: the painters that composite the source's glyphs.
void prepareGlyphRunFill(RColor& fill);

// Whether a glyph-run record alone over the target it reads composites its glyphs into the target's
// 32-bit row in place (source over, outside blend groups, glyphs of the plain blend).
[[nodiscard]] bool compositesGlyphRunOverTarget(const RColor& record);
// Composites the record's glyphs over columns [x0, x1) of the target's current row in place.
void compositeGlyphRunOverTarget(RColor& record, const RasterTarget& target, int32_t x0, int32_t x1);

}  // namespace lumio
