/*
 * Widens and shrinks integer rectangles side by side, each function testing for the empty form
 * first so that the coordinates of an empty rectangle never enter a comparison.
 */
#include "display/paths/RectAccumulation.h"

#include <algorithm>

#include "base/geom/FixedMath.h"

namespace lumio {

void addPointToRect(SRECT& r, const SPOINT& p) {
    if (r.isEmpty()) {
        r = {p.x, p.x, p.y, p.y};
        return;
    }
    r.xmin = std::min(r.xmin, p.x);
    r.xmax = std::max(r.xmax, p.x);
    r.ymin = std::min(r.ymin, p.y);
    r.ymax = std::max(r.ymax, p.y);
}

void uniteRect(SRECT& r, const SRECT& other) {
    if (other.isEmpty()) return;
    if (r.isEmpty()) {
        r = other;
        return;
    }
    r.xmin = std::min(r.xmin, other.xmin);
    r.xmax = std::max(r.xmax, other.xmax);
    r.ymin = std::min(r.ymin, other.ymin);
    r.ymax = std::max(r.ymax, other.ymax);
}

void growRect(SRECT& r, int32_t margin) {
    if (r.isEmpty()) return;
    r.xmin = wrappingSub(r.xmin, margin);
    r.xmax = wrappingAdd(r.xmax, margin);
    r.ymin = wrappingSub(r.ymin, margin);
    r.ymax = wrappingAdd(r.ymax, margin);
    // A margin of -10 turns a span of 0 to 15 into 10 to 5, which empties r; a side that wraps
    // past the int32 range can end here too.
    if (r.xmax < r.xmin || r.ymax < r.ymin) r.setEmpty();
}

}  // namespace lumio
