/*
 * Finds the point nearest to a touch by keeping the best of many offers. A node's TouchCandidate
 * narrows its distance through offerPoint, and TouchProximity::offer weighs the result against the
 * other nodes' best. Both start at the search radius and take strictly smaller distances, so on a
 * tie the earlier offer stays.
 */
#include "display/hit/TouchProximity.h"

#include <algorithm>
#include <cstdlib>

#include "base/geom/RectOps.h"

namespace lumio {

namespace {

// Widened first, as the difference of two int32 values can reach 4294967295.
int64_t absoluteDifference(int32_t a, int32_t b) { return std::llabs(static_cast<int64_t>(a) - b); }

}  // namespace

void TouchCandidate::offerPoint(const SPOINT& p) {
    const int64_t dx = absoluteDifference(p.x, point.x), dy = absoluteDifference(p.y, point.y);
    if (dx >= distance || dy >= distance) return;
    // Both offsets are below an int32 distance here, so the length fits.
    const int32_t length = pointLength({static_cast<int32_t>(dx), static_cast<int32_t>(dy)});
    if (length >= distance) return;
    distance = length;
    candidate = p;
}

void TouchProximity::init(const SPOINT& touch, int32_t rx, int32_t ry, const SRECT& searchLimits) {
    point = touch;
    radiusX = rx;
    radiusY = ry;
    limits = searchLimits;
    searchRadius = std::max(rx, ry);
    reset();
}

void TouchProximity::reset() {
    proximityTarget = nullptr;
    bestNode = nullptr;
    bestPoint = point;
    bestDistance = searchRadius;
}

void TouchProximity::offer(SObject* node, const TouchCandidate& candidate) {
    // A best distance of 0, from a zero radius or an exact hit already taken, ends the search.
    if (bestDistance <= 0 || candidate.distance >= bestDistance) return;
    if (!rectContains(limits, candidate.candidate.x, candidate.candidate.y)) return;
    bestNode = node;
    bestPoint = candidate.candidate;
    bestDistance = candidate.distance;
}

bool TouchProximity::isNearRect(const SRECT& rect) const {
    if (rect.isEmpty()) return false;
    // The grown rectangle has square corners: with radius 100, a point 90 off a corner on both
    // axes passes here although it is about 127 away.
    return rectContains(rectInflate(rect, searchRadius), point.x, point.y);
}

TouchProximity TouchProximity::localCopy() const {
    TouchProximity copy;
    copy.init(point, radiusX, radiusY, limits);
    return copy;
}

}  // namespace lumio
