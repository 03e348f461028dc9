#include "render/window/DirtyRectList.h"

#include <algorithm>
#include <limits>

namespace lumio {

namespace {

int32_t dirtyAreaOf(const SRECT& r) {
    const int64_t a = rectArea(r);
    return static_cast<int32_t>(std::min<int64_t>(a, std::numeric_limits<int32_t>::max()));
}

int64_t dirtyJoinCost(const SRECT& a, int32_t areaA, const SRECT& b, int32_t areaB) {
    return rectArea(unionOf(a, b)) - areaA - areaB;
}

SRECT boxOfBands(const SRECT& a, const SRECT& b) {
    return SRECT{std::min(a.xmin, b.xmin), std::max(a.xmax, b.xmax), std::min(a.ymin, b.ymin), std::max(a.ymax, b.ymax)};
}

}  // namespace

bool isValidRect(const SRECT& r) { return !r.isEmpty() && r.xmin < r.xmax && r.ymin < r.ymax; }

bool rectsMeet(const SRECT& a, const SRECT& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

SRECT unionOf(const SRECT& a, const SRECT& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return boxOfBands(a, b);
}

SRECT intersectionOf(const SRECT& a, const SRECT& b) {
    SRECT r;
    if (a.isEmpty() || b.isEmpty()) return r;
    const SRECT both{std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin), std::min(a.ymax, b.ymax)};
    if (both.xmin >= both.xmax || both.ymin >= both.ymax) return r;
    return both;
}

int64_t rectArea(const SRECT& r) {
    if (r.isEmpty()) return 0;
    return (static_cast<int64_t>(r.xmax) - r.xmin) * (static_cast<int64_t>(r.ymax) - r.ymin);
}

int32_t factorShift(int32_t factor) {
    int32_t shift = 0;
    while (shift < 4 && (1 << shift) < factor) ++shift;
    return shift;
}

SRECT toDevicePixels(const SRECT& r, int32_t factor) {
    if (r.isEmpty() || factor <= 1) return r;
    const int32_t shift = factorShift(factor);
    const int32_t round = (1 << shift) - 1;
    // Arithmetic shifts round toward minus infinity, which is "down" for both signs.
    const auto up = [&](int32_t v) { return static_cast<int32_t>((static_cast<int64_t>(v) + round) >> shift); };
    return SRECT{r.xmin >> shift, up(r.xmax), r.ymin >> shift, up(r.ymax)};
}

SRECT toSupersampled(const SRECT& r, int32_t factor) {
    if (r.isEmpty()) return r;
    const auto scale = [factor](int32_t v) {
        const int64_t s = static_cast<int64_t>(v) * factor;
        return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    return SRECT{scale(r.xmin), scale(r.xmax), scale(r.ymin), scale(r.ymax)};
}

void DirtyRectList::clear() {
    count_ = 0;
    union_.setEmpty();
}

bool DirtyRectList::append(const SRECT& rect) {
    if (count_ >= kCapacity) return false;
    rects_[static_cast<size_t>(count_)] = rect;
    areas_[static_cast<size_t>(count_)] = dirtyAreaOf(rect);
    union_ = unionOf(union_, rect);
    ++count_;
    return true;
}

void DirtyRectList::add(const SRECT& rect) {
    if (!append(rect)) return;
    merge(count_ == kCapacity);
}

bool DirtyRectList::merge(bool force) {
    if (count_ < 2) return false;
    int64_t best = force ? std::numeric_limits<int32_t>::max() : 0;
    int32_t bestI = -1, bestJ = -1;
    for (int32_t i = 0; i < count_; ++i) {
        for (int32_t j = i + 1; j < count_; ++j) {
            const int64_t cost = dirtyJoinCost(rects_[static_cast<size_t>(i)], areas_[static_cast<size_t>(i)],
                                               rects_[static_cast<size_t>(j)], areas_[static_cast<size_t>(j)]);
            if (cost < best) {
                best = cost;
                bestI = i;
                bestJ = j;
            }
        }
    }
    if (bestI < 0) return false;
    SRECT& joined = rects_[static_cast<size_t>(bestI)];
    joined = unionOf(joined, rects_[static_cast<size_t>(bestJ)]);
    areas_[static_cast<size_t>(bestI)] = dirtyAreaOf(joined);
    removeAt(bestJ);
    return true;
}

void DirtyRectList::removeAt(int32_t index) {
    for (int32_t k = index; k + 1 < count_; ++k) {
        rects_[static_cast<size_t>(k)] = rects_[static_cast<size_t>(k) + 1];
        areas_[static_cast<size_t>(k)] = areas_[static_cast<size_t>(k) + 1];
    }
    --count_;
}

void DirtyRectList::finish() {
    while (merge(false)) {
    }
    for (int32_t i = 0; i < count_; ++i) {
        for (int32_t j = i + 1; j < count_; ++j) {
            const SRECT& a = rects_[static_cast<size_t>(i)];
            const SRECT& b = rects_[static_cast<size_t>(j)];
            const bool overlap = a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
            if (overlap) recutPair(i, j);
        }
    }
}

void DirtyRectList::recutPair(int32_t i, int32_t j) {
    SRECT& a = rects_[static_cast<size_t>(i)];
    SRECT& b = rects_[static_cast<size_t>(j)];
    // The union is cut into three bands: the top one belongs to the rectangle that starts higher,
    // the middle spans both, the bottom one belongs to the rectangle that reaches lower.
    const SRECT& upper = a.ymin <= b.ymin ? a : b;
    const SRECT& lower = a.ymax >= b.ymax ? a : b;
    const SRECT top{upper.xmin, upper.xmax, std::min(a.ymin, b.ymin), std::max(a.ymin, b.ymin)};
    const SRECT middle{std::min(a.xmin, b.xmin), std::max(a.xmax, b.xmax), std::max(a.ymin, b.ymin),
                       std::min(a.ymax, b.ymax)};
    const SRECT bottom{lower.xmin, lower.xmax, std::min(a.ymax, b.ymax), std::max(a.ymax, b.ymax)};
    // Bands of zero height take part in the joins as they are.
    const auto bandArea = [](const SRECT& r) {
        return (static_cast<int64_t>(r.xmax) - r.xmin) * (static_cast<int64_t>(r.ymax) - r.ymin);
    };
    const SRECT topJoin = boxOfBands(top, middle);
    const SRECT bottomJoin = boxOfBands(middle, bottom);
    const int64_t topWaste = bandArea(topJoin) - bandArea(top) - bandArea(middle);
    const int64_t bottomWaste = bandArea(bottomJoin) - bandArea(middle) - bandArea(bottom);
    if (bottomWaste > topWaste) {
        a = topJoin;
        b = bottom;
    } else {
        a = top;
        b = bottomJoin;
    }
}

void DirtyRectList::offset(int32_t dx, int32_t dy) {
    for (int32_t i = 0; i < count_; ++i) {
        SRECT& r = rects_[static_cast<size_t>(i)];
        r = SRECT{r.xmin + dx, r.xmax + dx, r.ymin + dy, r.ymax + dy};
    }
    if (!union_.isEmpty()) union_ = SRECT{union_.xmin + dx, union_.xmax + dx, union_.ymin + dy, union_.ymax + dy};
}

}  // namespace lumio
