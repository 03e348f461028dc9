#pragma once

#include <array>
#include <cstdint>

#include "base/geom/ContentQueries.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"

namespace lumio {

// The nine-region transform of a node with a scaling grid: the corners keep their size, the edges
// stretch in one direction and the centre in both. A point goes through pre (drawing space to grid
// space), the matrix of the region it lies in, then post (to the device).
class Scale9Mapping {
public:
    // An empty grid, identity regions and pre in the content's form, post copied.
    void init(const ContentVersionQuery* player, const MATRIX& post);
    // Lays the grid (local twips) over the content bounds under the node's matrix. False, leaving the
    // mapping unusable, when the grid is empty, the matrix rotates, skews or flips, or the grid does
    // not lie strictly inside the bounds.
    [[nodiscard]] bool compute(const SRECT& gridRect, const MATRIX& nodeMatrix, const SRECT& contentBounds,
                               const ContentVersionQuery* player);

    // 0..8, row-major: a point on xmin is in column 0, on xmax in column 2 (rows alike).
    [[nodiscard]] int32_t regionIndex(const SPOINT& gridPoint) const;
    [[nodiscard]] SPOINT mapPoint(const SPOINT& in) const;
    // The four corners mapped and accumulated into out.
    void mapRect(const SRECT& rect, SRECT& out) const;
    void mapCorners(const SRECT& rect, SPOINT& out1, SPOINT& out2, SPOINT& out3) const;
    // A stroke width under pre then post; the region scales play no part.
    [[nodiscard]] int32_t mapWidth(int32_t width) const;

    [[nodiscard]] const SRECT& grid() const { return grid_; }
    [[nodiscard]] const MATRIX& region(int32_t index) const { return regions_[static_cast<size_t>(index)]; }
    MATRIX pre;
    MATRIX post;

private:
    SRECT grid_;
    std::array<MATRIX, 9> regions_{};
};

}  // namespace lumio
