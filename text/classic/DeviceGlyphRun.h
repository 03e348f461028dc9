#pragma once

#include <cstddef>
#include <cstdint>

#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/engine/DeviceTextRun.h"

namespace lumio::classic {

class GlyphRunFill;
class Varnel;

// Queues a laid-out device text run on a glyph-run fill, its origin on the baseline at (x, y)
// device pixels and its size and positions times scale, each glyph where the device rasteriser
// draws it into a bitmap. A glyph's bitmap is made once from the rasteriser's coverage and kept in
// the process's bitmap cache, so text drawn again over frames reuses the same bitmaps (and a GPU
// atlas, its images). The glyphs take the colour (0xAARRGGBB, not premultiplied) and the plain
// blend: their coverage is shown as the rasteriser made it. False when a glyph got no bitmap (above
// 1023 pixels a side, or memory short): it was left out, and the run does not show as the
// rasteriser draws it. The caller holds the rasteriser's drawing.
bool drawDeviceGlyphRun(Varnel& context, text::DeviceGlyphRasterizer& rasterizer, const text::DeviceTextRun& run,
                        double x, double y, double scale, uint32_t colour, GlyphRunFill& fill);

// Queues glyphs of one face at a pixel size, each at its pen (device pixels) where the device
// rasteriser's drawGlyphs draws it (the glyphs of a composed line), as drawDeviceGlyphRun does; false
// when a glyph got no bitmap (it was left out).
bool drawDeviceGlyphs(Varnel& context, text::DeviceGlyphRasterizer& rasterizer, const fonts::FontFace* face,
                      double size, const text::PlacedDeviceGlyph* glyphs, std::size_t count, uint32_t colour,
                      GlyphRunFill& fill);

}  // namespace lumio::classic
