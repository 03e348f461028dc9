#pragma once

#include <cstdint>

#include "display/geom/SRECT.h"

namespace lumio {

class BitmapSurface;

// One bitmap filter as a cache target runs it. The filter classes implement it; tests use small
// filters of their own until they land.
class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;
    // Grows a rectangle (supersampled pixels at the factor, or pixels at factor 1) by what the
    // filter reaches; false refuses the rectangle.
    [[nodiscard]] virtual bool filterRect(const SRECT& in, SRECT& out, int32_t factor, double viewScale) const = 0;
    // Filters the source rectangle of src into the destination rectangle of dst (pixels); both
    // surfaces are locked by the caller.
    virtual void apply(BitmapSurface& src, const SRECT& srcRect, BitmapSurface& dst, const SRECT& dstRect) const = 0;
    [[nodiscard]] virtual const char* name() const = 0;
};

}  // namespace lumio
