/*
 * Copies a region of a surface into a private buffer, so a filter can read past the surface's
 * edges and may write its result to the same surface.
 */
#include "render/filters/FilterPixels.h"

#include <algorithm>
#include <new>

#include "base/geom/ColorTransform.h"
#include "render/bitmap/LockedSurfaceWords.h"

namespace lumio {

SRECT clipArea(const SRECT& a, const SRECT& b) {
    SRECT r{std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin), std::min(a.ymax, b.ymax)};
    // Disjoint inputs would give an inverted rectangle, such as 20..10, so they become the zero
    // one.
    if (isEmptyArea(r)) return {0, 0, 0, 0};
    return r;
}

SourcePixels::SourcePixels(BitmapSurface& surface, const SRECT& region, const SRECT& readable, uint32_t outside)
    : region_(region) {
    if (isEmptyArea(region) || !isWordSurface(surface)) return;
    width_ = region.xmax - region.xmin;
    size_ = static_cast<size_t>(areaOf(region));
    pixels_.reset(new (std::nothrow) uint32_t[size_]);
    if (!pixels_) return;
    std::fill(pixels_.get(), pixels_.get() + size_, outside);
    // If nothing lies inside, no lock is taken and the buffer is ready, filled with outside.
    const SRECT inside = clipArea(clipArea(region, readable), surfaceArea(surface));
    if (!isEmptyArea(inside)) {
        LockedSurfaceWords locked(surface, inside);
        if (!locked.ready()) return;
        const uint32_t forced = isOpaqueWordSurface(surface) ? kOpaqueAlphaBits : 0;
        for (int32_t y = inside.ymin; y < inside.ymax; ++y) {
            const uint32_t* from = locked.row(y);
            uint32_t* to = pixels_.get() + static_cast<size_t>(y - region.ymin) * static_cast<size_t>(width_);
            // Surface and buffer indexes differ: with region.xmin -3, surface column 0 lands at
            // buffer column 3.
            for (int32_t x = inside.xmin; x < inside.xmax; ++x) to[x - region.xmin] = from[x] | forced;
        }
    }
    ready_ = true;
}

// Call only when ready(): size_ is set before the allocation is known to have succeeded.
void SourcePixels::unpremultiplyAll() {
    for (size_t i = 0; i < size_; ++i) pixels_[i] = argbUnpremultiply(pixels_[i]);
}

}  // namespace lumio
