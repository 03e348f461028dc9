/*
 * Maps points through a transform made of nine pieces. init resets the grid and the regions, so it
 * belongs before compute, which on success gives each region a matrix from its local rectangle to
 * its device rectangle. A point goes through pre, is placed in a region by comparing it with
 * grid_, and then goes through that region's matrix and post. Rectangles and corners are mapped by
 * way of mapPoint, while mapWidth uses pre and post alone.
 */
#include "base/geom/Scale9Mapping.h"

#include <algorithm>
#include <cmath>

namespace lumio {

namespace {

// Widens rect by a point; an empty rectangle takes the point as both corners.
void widenScale9Bounds(SRECT& rect, const SPOINT& p) {
    if (rect.isEmpty()) {
        rect = {p.x, p.x, p.y, p.y};
        return;
    }
    // The bounds are already ordered, so a point can pass at most one side on each axis.
    if (p.x < rect.xmin) {
        rect.xmin = p.x;
    } else if (p.x > rect.xmax) {
        rect.xmax = p.x;
    }
    if (p.y < rect.ymin) {
        rect.ymin = p.y;
    } else if (p.y > rect.ymax) {
        rect.ymax = p.y;
    }
}

// The inner stops of one axis: the margins keep their local size, shrunk in proportion when the
// scaled span is narrower than both margins together. Margins and spans are taken in 64 bits, so
// coordinates anywhere in the 32-bit range neither wrap nor leave the span.
void scale9AxisStops(int32_t low, int32_t high, int64_t before, int64_t after, int32_t stops[4]) {
    stops[0] = low;
    stops[3] = high;
    const int64_t innerLow = int64_t{low} + before;
    const int64_t innerHigh = int64_t{high} - after;
    // From 0 to 100 with margins 30 and 20 there is room, and the stops become 0, 30, 80, 100.
    if (innerLow < innerHigh) {
        stops[1] = static_cast<int32_t>(innerLow);
        stops[2] = static_cast<int32_t>(innerHigh);
        return;
    }
    const int64_t span = int64_t{high} - low;
    // The factor is in 16.16, and the 1 added to the divisor keeps the scaled margins just under
    // the span before rounding. A span of 40 with margins 30 and 20 gives 51401, hence margins 24
    // and 16 and stops 0, 24, 24, 40, which leaves the middle no width.
    const int64_t o = span == 0 ? 0 : std::llround(static_cast<double>(span) * 65536.0 / static_cast<double>(before + after + 1));
    stops[1] = static_cast<int32_t>(low + ((before * o + 0x8000) >> 16));
    stops[2] = static_cast<int32_t>(high - ((after * o + 0x8000) >> 16));
}

int32_t scale9Band(int32_t value, int32_t low, int32_t high) {
    if (value <= low) return 0;
    if (value >= high) return 2;
    return 1;
}

}  // namespace

void Scale9Mapping::init(const ContentVersionQuery* player, const MATRIX& postMatrix) {
    grid_.setEmpty();
    // Until compute succeeds each region is the identity, so mapPoint amounts to pre followed by
    // post.
    for (MATRIX& region : regions_) region.setIdentity(player);
    pre.setIdentity(player);
    post = postMatrix;
}

bool Scale9Mapping::compute(const SRECT& gridRect, const MATRIX& nodeMatrix, const SRECT& contentBounds,
                            const ContentVersionQuery* player) {
    if (gridRect.isEmpty() || gridRect.xmin >= gridRect.xmax || gridRect.ymin >= gridRect.ymax) return false;
    if (!nodeMatrix.isUprightScale() || contentBounds.isEmpty()) return false;
    MATRIX upright = nodeMatrix;
    if (upright.isFloat()) {
        upright.real.b = 0;
        upright.real.c = 0;
    } else {
        upright.fixed.b = 0;
        upright.fixed.c = 0;
    }
    const int64_t left = int64_t{gridRect.xmin} - contentBounds.xmin;
    const int64_t right = int64_t{contentBounds.xmax} - gridRect.xmax;
    const int64_t top = int64_t{gridRect.ymin} - contentBounds.ymin;
    const int64_t bottom = int64_t{contentBounds.ymax} - gridRect.ymax;
    // Positive margins and the ordered grid together give each of the nine local rectangles a
    // width and a height. A refusal up to here has not touched grid_ or regions_.
    if (left <= 0 || right <= 0 || top <= 0 || bottom <= 0) return false;
    const SPOINT corner0 = upright.transformPoint({contentBounds.xmin, contentBounds.ymin});
    const SPOINT corner1 = upright.transformPoint({contentBounds.xmax, contentBounds.ymax});
    int32_t columns[4];
    int32_t rows[4];
    scale9AxisStops(corner0.x, corner1.x, left, right, columns);
    scale9AxisStops(corner0.y, corner1.y, top, bottom, rows);
    const int32_t localColumns[4] = {contentBounds.xmin, gridRect.xmin, gridRect.xmax, contentBounds.xmax};
    const int32_t localRows[4] = {contentBounds.ymin, gridRect.ymin, gridRect.ymax, contentBounds.ymax};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            // Neighbouring regions share a stop on both the local and the device side, so their
            // rectangles adjoin without gaps.
            const SRECT local{localColumns[column], localColumns[column + 1], localRows[row], localRows[row + 1]};
            const SRECT device{columns[column], columns[column + 1], rows[row], rows[row + 1]};
            regions_[static_cast<size_t>(row * 3 + column)].setRectMapping(local, device, player);
        }
    }
    // regionIndex has to compare against the same grid lines that localColumns and localRows were
    // built from.
    grid_ = gridRect;
    return true;
}

int32_t Scale9Mapping::regionIndex(const SPOINT& gridPoint) const {
    // A point right of the grid and level with its middle has row 1 and column 2, so index 1 · 3 +
    // 2 = 5.
    return scale9Band(gridPoint.y, grid_.ymin, grid_.ymax) * 3 + scale9Band(gridPoint.x, grid_.xmin, grid_.xmax);
}

SPOINT Scale9Mapping::mapPoint(const SPOINT& in) const {
    const SPOINT inGrid = pre.transformPoint(in);
    return post.transformPoint(regions_[static_cast<size_t>(regionIndex(inGrid))].transformPoint(inGrid));
}

void Scale9Mapping::mapRect(const SRECT& rect, SRECT& out) const {
    // out is only widened, so it has to start empty unless several rectangles are being gathered.
    widenScale9Bounds(out, mapPoint({rect.xmin, rect.ymin}));
    widenScale9Bounds(out, mapPoint({rect.xmax, rect.ymin}));
    widenScale9Bounds(out, mapPoint({rect.xmin, rect.ymax}));
    widenScale9Bounds(out, mapPoint({rect.xmax, rect.ymax}));
}

void Scale9Mapping::mapCorners(const SRECT& rect, SPOINT& out1, SPOINT& out2, SPOINT& out3) const {
    out1 = mapPoint({rect.xmin, rect.ymin});
    out2 = mapPoint({rect.xmax, rect.ymin});
    out3 = mapPoint({rect.xmin, rect.ymax});
}

int32_t Scale9Mapping::mapWidth(int32_t width) const {
    MATRIX preCopy = pre;
    MATRIX postCopy = post;
    MATRIX both;
    MATRIX::concat(preCopy, postCopy, both);
    return both.transformStrokeWidth(width);
}

}  // namespace lumio
