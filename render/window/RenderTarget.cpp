/*
 * Ties a surface, its rasteriser and its dirty list together. A new surface resets the bounds from
 * its size and the current factor, then marks them dirty; later invalidations are clipped to those
 * bounds.
 */
#include "render/window/RenderTarget.h"

#include <algorithm>
#include <cstdint>

#include "render/gpu/BitmapSurface.h"

namespace lumio {

RenderTarget::RenderTarget(DisplayList* window, WindowPlayer* player, RasterHost* host)
    : window_(window), player_(player), raster_(host) {
    resetBounds();
}

RenderTarget::~RenderTarget() = default;

void RenderTarget::setFactor(int32_t factor) {
    raster_.setTarget(surface_, nullptr, factor);
}

void RenderTarget::setSurface(BitmapSurface* surface) {
    // The owned surface is destroyed first, so the argument must not be that same surface.
    ownedSurface_.reset();
    surface_ = surface;
    surfaceKind_ = surface ? surface->format() : kUnknownSurfaceKind;
    surfaceNotOwned = true;
    // Must precede the invalidation below, which an inactive target ignores.
    active = true;
    raster_.setTarget(surface_, nullptr, 0);
    resetBounds();
    dirty_.clear();
    invalidateRect(bounds_, true);
}

void RenderTarget::adoptSurface(std::unique_ptr<BitmapSurface> surface) {
    // Ownership is taken after setSurface(), because that call resets ownedSurface_ and marks the
    // surface as not owned.
    setSurface(surface.get());
    ownedSurface_ = std::move(surface);
    surfaceNotOwned = false;
}

void RenderTarget::releaseSurface() {
    surface_ = nullptr;
    ownedSurface_.reset();
    raster_.setTarget(nullptr, nullptr, 0);
}

void RenderTarget::resetBounds() {
    int32_t width = kNoSurfaceSize, height = kNoSurfaceSize;
    if (surface_ && surface_->isValid() && surface_->width() > 0 && surface_->height() > 0) {
        width = surface_->width();
        height = surface_->height();
    }
    // At factor 4 a target without a usable surface spans 8000 by 8000.
    bounds_ = toSupersampled(SRECT{0, width, 0, height}, factor());
}

void RenderTarget::invalidateRect(const SRECT& rect, bool inflate) {
    if (!active || suspendInvalidation) return;
    SRECT r = rect;
    if (inflate) {
        if (r.isEmpty()) return;
        // Grown in 64 bits and clamped, so that a rectangle near the int32 limits cannot wrap.
        const int64_t grow = 2 * static_cast<int64_t>(factor());
        const auto clampDirty = [](int64_t v) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        r = SRECT{clampDirty(r.xmin - grow), clampDirty(r.xmax + grow), clampDirty(r.ymin - grow), clampDirty(r.ymax + grow)};
        if (r.xmin > r.xmax || r.ymin > r.ymax) return;
    }
    // With factor 4 a rectangle from 0 to 40 grows to -8 to 48, and the part below 0 is cut off
    // again here.
    if (r.isEmpty() || !rectsMeet(r, bounds_)) return;
    const SRECT clipped{std::max(r.xmin, bounds_.xmin), std::min(r.xmax, bounds_.xmax), std::max(r.ymin, bounds_.ymin),
                        std::min(r.ymax, bounds_.ymax)};
    dirty_.add(clipped);
}

void RenderTarget::invalidateAll() {
    dirty_.clear();
    invalidateRect(bounds_, true);
}

}  // namespace lumio
