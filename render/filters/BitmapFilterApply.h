#pragma once

#include <cstdint>

#include "base/geom/SRECT.h"
#include "render/bitmap/CopyRect.h"

namespace lumio {

class NativeBitmapData;
class NativeBitmapFilter;

// How a filter applied from one bitmap into another ended.
enum class BitmapFilterOutcome {
    kApplied,
    // Nothing of the rectangle lies in the source, the filter's output is empty, its placement leaves
    // the int range, or no bitmap of its size may exist under the content version.
    kRefusedArea,
    // No scratch surface could be had, or the filter failed.
    kFailed,
};

// Applies the filter to the source's rectangle (clipped to the source) and copies the filter's output
// into the destination, the rectangle's start placed at the point (the output may spread beyond the
// rectangle); the destination area changed is invalidated. Both bitmaps must have pixels.
[[nodiscard]] BitmapFilterOutcome applyFilterBetweenBitmaps(const NativeBitmapFilter& filter, NativeBitmapData& source,
                                                            const SRECT& rect, PixelPoint point,
                                                            NativeBitmapData& destination, int32_t contentVersion);

}  // namespace lumio
