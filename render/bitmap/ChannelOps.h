#pragma once

#include <array>
#include <cstdint>

#include "base/geom/SRECT.h"
#include "render/bitmap/CopyRect.h"

namespace lumio {

class BackgroundThreadManager;
class BitmapSurface;
struct ColorTransform;

// Operations that rewrite 32-bit surfaces channel by channel. Those with a source clip the source
// rectangle placed at destPoint against both surfaces (clipCopyRects) and do nothing when nothing is
// left. "Un-premultiplied" means through argbUnpremultiply for a transparent surface and as stored for
// an opaque one; results are stored premultiplied by their alpha (opaque surfaces: alpha 255).

// Channel codes of copySurfaceChannel.
enum BitmapChannel : uint32_t {
    kChannelRed = 1,
    kChannelGreen = 2,
    kChannelBlue = 4,
    kChannelAlpha = 8,
};

// Comparisons of thresholdSurface, by their codes.
enum class ThresholdOperation : uint32_t {
    Less = 0,
    Greater = 1,
    Equal = 2,
    NotEqual = 3,
    LessEqual = 4,
    GreaterEqual = 5,
};

// The lookup table of one channel under multiplier m (8.8) and offset o:
// clamp(floor((o · 256 + i · m) / 256), 0, 255).
[[nodiscard]] std::array<uint8_t, 256> buildChannelTable(int32_t multiplier, int32_t offset);

// Applies a colour transform to a rectangle of the surface in place. A pure alpha multiplier scales all
// four channels; otherwise the channels go through their tables, colour un-premultiplied first unless
// the surface is opaque and alpha can only grow. Rows are cut into bands over up to 15 idle workers of
// the pool (null: the calling thread alone); the result does not depend on the number of bands.
void colorTransformSurface(BitmapSurface& surface, const SRECT& rect, const ColorTransform& transform,
                           BackgroundThreadManager* workers);

// Replaces one channel of each destination pixel by one channel of the source pixel (un-premultiplied
// both). A source code other than the four reads 0; a destination code other than the four changes
// nothing but the round trip through un-premultiplication.
void copySurfaceChannel(BitmapSurface& destination, BitmapSurface& source, const SRECT& sourceRect,
                        PixelPoint destPoint, uint32_t sourceChannel, uint32_t destChannel);

// Blends source into destination channel by channel: (s · m + d · (256 - m)) >> 8, keeping the low 8
// bits. Multipliers are not clamped.
void mergeSurfaces(BitmapSurface& destination, BitmapSurface& source, const SRECT& sourceRect, PixelPoint destPoint,
                   int32_t redMultiplier, int32_t greenMultiplier, int32_t blueMultiplier, int32_t alphaMultiplier);

// Maps each channel of the un-premultiplied source through its table (null: the channel as it is) and
// stores the wrapping sum of the four results.
void paletteMapSurface(BitmapSurface& destination, BitmapSurface& source, const SRECT& sourceRect,
                       PixelPoint destPoint, const uint32_t* redTable, const uint32_t* greenTable,
                       const uint32_t* blueTable, const uint32_t* alphaTable);

// Tests each stored source word (premultiplied as it is) AND mask against threshold AND mask; passing
// pixels become `color` (already in stored form), failing ones become the source word when copySource
// is set and stay otherwise. Answers the number of passing pixels.
[[nodiscard]] uint32_t thresholdSurface(BitmapSurface& destination, BitmapSurface& source, const SRECT& sourceRect,
                                        PixelPoint destPoint, uint32_t threshold, uint32_t color, uint32_t mask,
                                        ThresholdOperation operation, bool copySource);

}  // namespace lumio
