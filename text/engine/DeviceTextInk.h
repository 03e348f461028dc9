#pragma once

#include <cstdint>
#include <vector>

#include "text/engine/DeviceGlyphRasterizer.h"

namespace lumio::text {

// A rectangle of a device text surface's pixel space (the surface's left and top included).
struct SurfaceRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const SurfaceRect&) const = default;
};

// The parts of a surface worth showing: tiles of 8 x 2 pixels holding a pixel that is not fully
// transparent or lying next to one (a shown bitmap sampled a fraction of a pixel off reaches its
// neighbours), joined along each row of tiles and down runs of equal rows, cut at the surface's
// edges. The rest of the surface is transparent: compositing only these parts paints the same
// pixels as compositing the whole surface, for much less of it where glyphs leave gaps.
[[nodiscard]] std::vector<SurfaceRect> inkedParts(const DeviceTextSurface& surface);

}  // namespace lumio::text
