/*
 * Puts rectangles through filterRect, either a fixed probe for one filter's reach or a caller's
 * rectangle through a chain.
 */
#include "render/window/BitmapFilter.h"

namespace lumio {

FilterReach filterReach(const BitmapFilter& filter) {
    SRECT grown;
    if (!filter.filterRect({0, 100, 0, 100}, grown, 1, 1.0)) return {};
    // An answer with xmin -4 and ymin -3 gives the reach {4, 3}.
    return {-grown.xmin, -grown.ymin};
}

bool growByFilters(const std::vector<const BitmapFilter*>& filters, SRECT& rect, int32_t factor, double viewScale) {
    for (const BitmapFilter* filter : filters) {
        SRECT grown;
        if (!filter->filterRect(rect, grown, factor, viewScale)) return false;
        // The next filter grows this result, not the caller's original rectangle.
        rect = grown;
    }
    return true;
}

}  // namespace lumio
