#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "text/engine/DeviceGlyphRasterizer.h"

namespace lumio::text {

// The parts of a surface worth showing: tiles of 8 x 2 pixels holding a pixel that is not fully
// transparent or lying next to one (a shown bitmap sampled a fraction of a pixel off reaches its
// neighbours), joined along each row of tiles and down runs of equal rows, cut at the surface's
// edges. The rest of the surface is transparent: compositing only these parts paints the same
// pixels as compositing the whole surface, for much less of it where glyphs leave gaps.
// Only the pixel rows of the rectangles of `drawn` (rectangles of the surface's pixel space, those
// the glyphs were drawn over) are read, each across the whole 8-pixel tiles the rectangle touches,
// so pixels up to 7 columns either side of a rectangle are read too: the rest of the surface must
// be transparent.
[[nodiscard]] std::vector<SurfaceRect> inkedParts(const DeviceTextSurface& surface, std::span<const SurfaceRect> drawn);
// The same over the whole surface.
[[nodiscard]] std::vector<SurfaceRect> inkedParts(const DeviceTextSurface& surface);

}  // namespace lumio::text
