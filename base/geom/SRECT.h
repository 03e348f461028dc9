#pragma once

#include <cstdint>

#include "base/geom/SPOINT.h"

namespace lumio {

// An integer rectangle in twips. It is empty when xmin holds the sentinel 2^27 - 1 (not the int32
// maximum); the other fields of an empty rectangle mean nothing, and operations that make an empty
// rectangle write the sentinel into all four.
struct SRECT {
    static constexpr int32_t kEmpty = 0x7ffffff;

    int32_t xmin = kEmpty;
    int32_t xmax = kEmpty;
    int32_t ymin = kEmpty;
    int32_t ymax = kEmpty;

    friend constexpr bool operator==(const SRECT&, const SRECT&) = default;

    [[nodiscard]] constexpr bool isEmpty() const { return xmin == kEmpty; }
    constexpr void setEmpty() { xmin = xmax = ymin = ymax = kEmpty; }

    // Corners 0 (xmin, ymax), 1 (xmax, ymax), 2 (xmax, ymin), 3 (xmin, ymin); edge midpoints
    // 4 bottom, 5 right, 6 top, 7 left; any other index the centre.
    [[nodiscard]] SPOINT cornerPoint(uint32_t which) const;
    // The largest rectangle the display list works with.
    void setHuge();
    // Carries the growth from b to c, measured in b's space, into this rectangle's space.
    void applyScaledGrowth(const SRECT& b, const SRECT& c);
};

}  // namespace lumio
