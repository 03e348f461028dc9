#pragma once

#include <cstdint>
#include <vector>

#include "base/geom/SRECT.h"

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
    // Computes the destination rectangle of dst from the pixels of src inside srcRect (pixels; both
    // surfaces locked by the caller). Output pixel p of dst corresponds to source pixel p − reach,
    // where reach is how far the filter grows a rectangle up and to the left (filterReach).
    virtual void apply(BitmapSurface& src, const SRECT& srcRect, BitmapSurface& dst, const SRECT& dstRect) const = 0;
    [[nodiscard]] virtual const char* name() const = 0;
};

// How far a filter (or a chain) grows a rectangle up and to the left, in pixels: the offset of the
// rectangle {0, 100, 0, 100} after growing. A refusal counts as no growth.
struct FilterReach {
    int32_t x = 0;
    int32_t y = 0;
};
[[nodiscard]] FilterReach filterReach(const BitmapFilter& filter);

// Grows rect by each filter of a chain in order (as filterRect does, at the factor and view scale);
// false at the first refusal, rect then grown by the filters before it.
[[nodiscard]] bool growByFilters(const std::vector<const BitmapFilter*>& filters, SRECT& rect, int32_t factor,
                                 double viewScale);

}  // namespace lumio
