#pragma once

#include <cstdint>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"

namespace lumio {

class SObject;

// One node's search for the point of its content nearest to a touch: the touch point, the search
// radius and the best candidate so far (its distance starts at the radius).
struct TouchCandidate {
    SPOINT point;
    int32_t radius = 0;
    SPOINT candidate;
    int32_t distance = 0;

    TouchCandidate(const SPOINT& touch, int32_t searchRadius)
        : point(touch), radius(searchRadius), candidate(touch), distance(searchRadius) {}

    // Keeps p when both its x and y distances from the touch are below the current distance and
    // so is its integer vector length.
    void offerPoint(const SPOINT& p);
    [[nodiscard]] bool found() const { return distance < radius; }
};

// The touch-proximity record of one pointer hit test: a touch that misses every shape by a little
// still finds the nearest interactive object within the search radius.
struct TouchProximity {
    SPOINT point;
    int32_t radiusX = 0;
    int32_t radiusY = 0;
    SRECT limits;
    int32_t searchRadius = 0;
    SObject* proximityTarget = nullptr;
    SObject* bestNode = nullptr;
    SPOINT bestPoint;
    int32_t bestDistance = 0;

    // A search around point with the radii, ignoring candidates outside limits.
    void init(const SPOINT& touch, int32_t rx, int32_t ry, const SRECT& searchLimits);
    // Forgets the candidates, keeping point, radii and limits.
    void reset();
    // Takes node's candidate while the search is on (bestDistance above 0), when it is strictly
    // closer and inside limits.
    void offer(SObject* node, const TouchCandidate& candidate);
    // Whether a non-empty rectangle lies within the search radius of the point.
    [[nodiscard]] bool isNearRect(const SRECT& rect) const;
    // A fresh record with this one's point, radii and limits, for a node's own search.
    [[nodiscard]] TouchProximity localCopy() const;
};

}  // namespace lumio
