// The GPU frames' side of a cache target: the cache drawn as for the rasteriser, then placed from a
// texture of its pixels; without a cache bitmap, the content drawn inside the scroll rectangle.
#include <algorithm>

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/GPUQuadFill.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/window/CacheSurfaceItem.h"
#include "render/window/CacheTarget.h"
#include "render/window/CacheTexture.h"
#include "render/window/DirtyRectList.h"
#include "render/window/DisplayList.h"
#include "render/window/WindowPlayer.h"

namespace lumio {

namespace {

// The target pixels a polygon (world units, scale of them to a pixel) touches.
SRECT cachePolygonPixels(const SPOINT (&corners)[4], int32_t scale) {
    SRECT r{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
    for (const SPOINT& p : corners) {
        r.xmin = std::min(r.xmin, p.x);
        r.xmax = std::max(r.xmax, p.x);
        r.ymin = std::min(r.ymin, p.y);
        r.ymax = std::max(r.ymax, p.y);
    }
    return toDevicePixels(r, scale);
}

}  // namespace

void CacheTarget::drawCachedOnGpu(CacheNode& node, IGPURenderInterface& gpu, const CacheDrawRecord& record,
                                  const GpuContentDraw& drawContent) {
    const bool wasActive = active;
    if (active) updateSurface(node);
    // Without a cache bitmap (none asked for, or it could not be made) the content is drawn directly.
    if (!active) {
        releaseSurfaces(false);
        if (wasActive) notePlacingFailedOnGpu();
        drawThroughOnGpu(gpu, record, drawContent);
        return;
    }
    if (cacheWidth <= 0 || cacheHeight <= 0) return;
    if (player() && player()->aborting()) return;
    updating = true;
    const bool placed = compositeOnGpu(gpu);
    updating = false;
    if (placed) {
        state &= ~kCacheStateGpuPlacingFailed;
        return;
    }
    // A cache the renderer takes no texture of (larger than its textures) shows its content all the same.
    notePlacingFailedOnGpu();
    drawThroughOnGpu(gpu, record, drawContent);
}

bool CacheTarget::drawCachedInsideOnGpu(CacheNode& node, IGPURenderInterface& gpu) {
    if (!active) return false;
    // A cache that could not be brought up to date (its surfaces given up on the way) holds no picture.
    if (!updateSurface(node) || !active) return false;
    if (cacheWidth <= 0 || cacheHeight <= 0 || (player() && player()->aborting())) return true;
    updating = true;
    const bool placed = compositeOnGpu(gpu);
    updating = false;
    if (!placed) notePlacingFailedOnGpu();
    return placed;
}

void CacheTarget::notePlacingFailedOnGpu() {
    // This frame's walk took the node for drawn from its bitmap and never checked its content.
    state |= kCacheStateGpuPlacingFailed | kCacheStateRepaintInParent;
    if (window() != nullptr) window()->requestCalc();
}

bool CacheTarget::compositeOnGpu(IGPURenderInterface& gpu) {
    BitmapSurface* source = filterSurface_ ? filterSurface_.get() : surface();
    if (source == nullptr) return true;
    if (gpuTexture_ == nullptr) gpuTexture_ = std::make_unique<CacheTexture>();
    // Every redrawn or refiltered pixel is in the surface's counts: the texture takes the surface
    // again only when they moved.
    const int64_t drawn = pixelsRedrawn + pixelsFiltered;
    if (!gpuTexture_->update(gpu, *source, drawn != uploadedPixels_)) return false;
    uploadedPixels_ = drawn;
    bookGpuTexture();
    // Texel (u, v) lies at origin + factor · (u, v) in the drawing space of the cache, carried into
    // the parent by cacheToParent (the identity unless a cacheAsBitmapMatrix draws the cache).
    const int32_t f = factor();
    const SPOINT origin = placedOrigin(*source);
    const int32_t x = origin.x, y = origin.y;
    const int64_t right = static_cast<int64_t>(x) + static_cast<int64_t>(source->width()) * f;
    const int64_t bottom = static_cast<int64_t>(y) + static_cast<int64_t>(source->height()) * f;
    SRECT quad{x, static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)), y,
               static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX))};
    const bool translated = placedByTranslationOnly();
    // Placed by a translation on whole pixels, texels copy one to one, cut to the visible rectangle
    // as the rasteriser's copy is; placed otherwise they are sampled smoothly.
    if (translated && !withCacheMatrix) quad = intersectionOf(quad, visibleRect);
    if (!isValidRect(quad)) return true;
    GPUBitmapParams fill;
    fill.textureSource = gpuTexture_.get();
    fill.smooth = translated ? 0 : 1;
    fill.translucent = (gpuTexture_->flags(gpu) & GPUTextureFlags::kTranslucent) != 0 ? 1 : 0;
    const float scale = static_cast<float>(f);
    fill.setFloatMatrix({scale, 0.0f, 0.0f, scale, static_cast<float>(x), static_cast<float>(y)});
    GPURenderRecord draw;
    draw.matrix = cacheToParent;
    draw.colorTransform = compositeColorTransform;
    if (gpu.setupFill(draw, nullptr, 0, fill, nullptr, 0, nullptr)) {
        (void)gpu.drawQuad(static_cast<float>(quad.xmin), static_cast<float>(quad.ymin), static_cast<float>(quad.xmax),
                           static_cast<float>(quad.ymax));
    }
    return true;
}

void CacheTarget::releaseGpuTexture() {
    gpuTextureItem_.reset();
    gpuTexture_.reset();
    uploadedPixels_ = -1;
}

void CacheTarget::bookGpuTexture() {
    BitmapCache* budget = player() ? player()->surfaceBudget() : nullptr;
    if (budget == nullptr) return;
    const SPOINT size{gpuTexture_->width(), gpuTexture_->height()};
    if (gpuTextureItem_ == nullptr) {
        gpuTextureItem_ = std::make_unique<CacheTextureItem>(*budget, *this, *gpuTexture_);
    } else if (size != countedTextureSize_) {
        // The budget counts an item at the size it had when inserted.
        gpuTextureItem_->remove();
    } else {
        gpuTextureItem_->touch();
        return;
    }
    countedTextureSize_ = size;
    gpuTextureItem_->insert();
}

void CacheTarget::drawThroughOnGpu(IGPURenderInterface& gpu, const CacheDrawRecord& record,
                                   const GpuContentDraw& drawContent) {
    const UncachedDraw draw = uncachedDraw(record);
    if (draw.clipped) {
        gpu.beginMask(cachePolygonPixels(draw.corners, gpu.renderScale()));
        fillGpuQuad(gpu, draw.corners, 0xffffffffu);
        gpu.endMaskContent();
    }
    if (draw.fillsBackground) fillGpuQuad(gpu, draw.corners, 0xff000000u | cacheReasons.opaqueBackgroundColor);
    drawContent(draw.contentMatrix);
    if (draw.clipped) gpu.popMask();
}

}  // namespace lumio
