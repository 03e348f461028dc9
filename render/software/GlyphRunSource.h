#pragma once

#include <cstdint>
#include <memory>

#include "render/software/RColor.h"
#include "render/software/RPixel.h"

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
};

// Preparation of kind 4: the painters that composite the source's glyphs.
void prepareGlyphRunFill(RColor& fill);

}  // namespace lumio
