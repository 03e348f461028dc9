#pragma once

#include <array>
#include <cstdint>

#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/engine/DeviceTextRun.h"

namespace lumio::classic {

class GlyphRunFill;
class Varnel;

// How a run of device glyphs is queued: its colour (0xAARRGGBB, not premultiplied) and whether it
// is composited with the gamma-correct blend (the rasteriser's; the GPU draws coverage as it is).
struct DeviceGlyphRunStyle {
    uint32_t colour = 0;
    bool gamma = false;
};

// The bitmap cache key of a device glyph: the device mark and gamma flag, the face's hash, the
// glyph, the 26.6 pixel size (device glyphs sit on whole pixels, so no fraction of the position).
[[nodiscard]] std::array<uint32_t, 11> deviceGlyphBitmapKey(const text::PlacedDeviceCoverage& glyph, bool gamma);

// Queues a laid-out device text run on a glyph-run fill, its origin on the baseline at (x, y)
// device pixels and its size and positions times scale, each glyph where the device rasteriser
// draws it into a bitmap. A glyph's bitmap is made once from the rasteriser's coverage and kept in
// the process's bitmap cache, so text drawn again over frames reuses the same bitmaps (and a GPU
// atlas, its images). Answers the run's luminance class. The caller holds the rasteriser's drawing.
int32_t drawDeviceGlyphRun(Varnel& context, text::DeviceGlyphRasterizer& rasterizer, const text::DeviceTextRun& run,
                           double x, double y, double scale, const DeviceGlyphRunStyle& style, GlyphRunFill& fill);

}  // namespace lumio::classic
