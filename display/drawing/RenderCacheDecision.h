#pragma once

#include <cstdint>

#include "base/geom/MATRIX.h"

namespace lumio {

// What a node's drawing data looks like when a build is asked for, and what the build is for.
struct RenderCacheInputs {
    bool hasEdges = false;
    bool hasFills = false;
    // The data was built for hit testing only (fills not prepared for painting).
    bool builtForHitTest = false;
    // The first fill record was built without a rasteriser, and the node has one now.
    bool fillsLackRasterizer = false;
    bool hitTestOnly = false;
    // The software path keeps its data; the GPU path draws at once and keeps none.
    bool gpu = false;
    // The character's movie failed to load (non-zero load status).
    bool movieDamaged = false;
    // An edit text that holds a drawing of its own.
    bool editTextCached = false;
    // The node's timeline and the LMV version of its movie (0 when the timeline has none).
    bool hasTimeline = false;
    int32_t lmvVersion = 0;
    MATRIX matrix;
};

// The steps a build takes before drawing by character kind: free the stale data, set or clear the
// hit-test-only mark, and whether anything is built at all.
struct RenderCacheDecision {
    bool freeData = false;
    bool markHitTestOnly = false;
    bool clearHitTestOnly = false;
    bool build = false;
};

// Data built without a rasteriser, or for hit testing when painting is wanted, is freed; existing
// software data is reused; a damaged movie or a cached edit-text drawing builds nothing; and from
// LMV 8 on (or without a timeline) a matrix that collapses an axis (a = b = 0 or c = d = 0) draws
// nothing.
[[nodiscard]] RenderCacheDecision decideRenderCache(const RenderCacheInputs& in);

}  // namespace lumio
