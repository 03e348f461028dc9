#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/geom/SRECT.h"

namespace lumio {

// The device rectangles of vector content a frame redraws into the GPU surface, collected by the
// tree's walk. More than 256 rectangles, an overlay layer or a Stage3D plane the view does not
// composite itself turn the list into a redraw of everything (full, list emptied).
class GpuVectorRects {
public:
    static constexpr size_t kLimit = 256;

    GpuVectorRects(const SRECT& clip, int32_t factor, bool full) : clip_(clip), factor_(factor), full_(full) {}

    // A cached node's rectangle: added when valid and meeting the clip.
    void addCached(const SRECT& rect);
    // An ordinary node's device bounds: grown by the factor, united into the last rectangle when
    // the two meet, else appended.
    void addNode(const SRECT& deviceBounds);
    [[nodiscard]] bool full() const { return full_; }

    // Ends the walk: one empty rectangle when nothing was found; emptied when full; else
    // overlapping rectangles merged until none overlap, and converted to device pixels.
    void finish();
    [[nodiscard]] const std::vector<SRECT>& rects() const { return rects_; }

private:
    bool roomLeft();

    SRECT clip_;
    int32_t factor_;
    bool full_;
    std::vector<SRECT> rects_;
};

}  // namespace lumio
