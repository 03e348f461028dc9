#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/geom/SRECT.h"

namespace lumio {

// A short list of rectangles to repaint, in supersampled device pixels, with the area of each and
// the union of everything added since the last clear. It never holds more than four: adding a
// fourth always joins the two cheapest to join, so three remain after every addition; before a
// frame the list is merged further and overlapping pairs are re-cut so that no pixel is painted
// twice. Rectangles are {xmin, xmax, ymin, ymax} with max exclusive.
class DirtyRectList {
public:
    static constexpr int32_t kCapacity = 4;

    DirtyRectList() { clear(); }

    void clear();
    // Appends a non-empty rectangle (already clipped by the caller), then merges: forced when the
    // list is full, else only pairs whose bounding box is smaller than their two areas together.
    void add(const SRECT& rect);
    // Appends without merging; false when the list is full.
    bool append(const SRECT& rect);
    // Joins the cheapest pair (the first in i, j order on ties); unforced it joins only a pair that
    // costs less than nothing. False when no pair was joined.
    bool merge(bool force);
    // Merges until nothing joins, then re-cuts every pair overlapping strictly on both axes into
    // two rectangles without overlap. Areas are not recomputed by the re-cut.
    void finish();
    // Moves every rectangle and the union.
    void offset(int32_t dx, int32_t dy);

    [[nodiscard]] int32_t count() const { return count_; }
    [[nodiscard]] bool isEmpty() const { return count_ == 0; }
    [[nodiscard]] const SRECT& rect(int32_t i) const { return rects_[static_cast<size_t>(i)]; }
    [[nodiscard]] int32_t area(int32_t i) const { return areas_[static_cast<size_t>(i)]; }
    [[nodiscard]] const SRECT& unionRect() const { return union_; }
    // The rectangles in order.
    [[nodiscard]] const SRECT* rects() const { return rects_.data(); }

private:
    void removeAt(int32_t index);
    void recutPair(int32_t i, int32_t j);

    std::array<SRECT, kCapacity> rects_{};
    std::array<int32_t, kCapacity> areas_{};
    int32_t count_ = 0;
    SRECT union_;
};

// Rectangle helpers of the stage window. An SRECT here is valid when it is not empty and has
// xmin < xmax and ymin < ymax.
[[nodiscard]] bool isValidRect(const SRECT& r);
// Inclusive overlap test (touching edges meet), false when either is empty.
[[nodiscard]] bool rectsMeet(const SRECT& a, const SRECT& b);
// The union, where an empty rectangle gives the other.
[[nodiscard]] SRECT unionOf(const SRECT& a, const SRECT& b);
// The intersection; empty when the two do not overlap with positive area.
[[nodiscard]] SRECT intersectionOf(const SRECT& a, const SRECT& b);
// Width times height in 64 bits, 0 for an empty rectangle.
[[nodiscard]] int64_t rectArea(const SRECT& r);
// Supersampled to device pixels: divide by the factor (1, 2, 4, 8 or 16), the minimum rounded down
// and the maximum up. An empty rectangle stays empty.
[[nodiscard]] SRECT toDevicePixels(const SRECT& r, int32_t factor);
// Device pixels times the factor, saturating; an empty rectangle stays empty.
[[nodiscard]] SRECT toSupersampled(const SRECT& r, int32_t factor);
// log2 of a factor 1, 2, 4, 8 or 16.
[[nodiscard]] int32_t factorShift(int32_t factor);

}  // namespace lumio
