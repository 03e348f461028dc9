// The GPU frames' side of a cache target: the cache's picture drawn on the GPU into a texture and
// filtered there (or, where the GPU walk cannot draw its content, drawn as for the rasteriser and
// uploaded), then placed; without a cache bitmap, the content drawn inside the scroll rectangle.
#include <algorithm>

#include "render/gpu/BitmapSurface.h"
#include "render/gpu/GPUQuadFill.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/window/CacheSurfaceItem.h"
#include "render/window/CacheTarget.h"
#include "render/window/CacheTexture.h"
#include "render/window/DirtyRectList.h"
#include "render/window/BitmapFilter.h"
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
    const bool pictured = active && updatePictureOnGpu(node, gpu, drawContent);
    if (active && !pictured) updateSurface(node);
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

bool CacheTarget::drawCachedInsideOnGpu(CacheNode& node, IGPURenderInterface& gpu, const GpuContentDraw& drawContent) {
    if (!active) return false;
    const bool pictured = updatePictureOnGpu(node, gpu, drawContent);
    // A cache that could not be brought up to date (its surfaces given up on the way) holds no picture.
    if (!pictured && (!updateSurface(node) || !active)) return false;
    if (cacheWidth <= 0 || cacheHeight <= 0 || (player() && player()->aborting())) return true;
    updating = true;
    const bool placed = compositeOnGpu(gpu);
    updating = false;
    if (!placed) notePlacingFailedOnGpu();
    return placed;
}

bool CacheTarget::updatePictureOnGpu(CacheNode& node, IGPURenderInterface& gpu, const GpuContentDraw& drawContent) {
    if (!drawContent.intoPicture || picturesRefused_ || !active || (cacheReasons.reasons & kCacheNeedsBitmap) == 0 ||
        cacheWidth <= 0 || cacheHeight <= 0 || (player() && player()->aborting())) {
        releasePictures();
        return false;
    }
    if (picture_ == nullptr) picture_ = gpu.createPictureTexture();
    // A picture that is new, of another size or lost with the renderer's resources is drawn whole,
    // as is one whose content changed or scrolled (the GPU redraws it all rather than moving pixels).
    const bool fresh = picture_ != nullptr && (!picture_->isValid() || picture_->width() != cacheWidth ||
                                               picture_->height() != cacheHeight);
    if (picture_ == nullptr || !picture_->allocate(cacheWidth, cacheHeight)) {
        picturesRefused_ = true;
        releasePictures();
        return false;
    }
    updating = true;
    // The rasteriser's surfaces go: from now on the picture is drawn here.
    releaseRasterSurfaces();
    bool drawn = true;
    const bool redraw = fresh || !dirty().isEmpty() || scrollDeltaX != 0 || scrollDeltaY != 0;
    if (redraw) {
        const bool opaque = (cacheReasons.reasons & kCacheOpaqueBackground) != 0;
        const bool turnedScroll = scrollClipTurned();
        const uint32_t background = opaque && !turnedScroll ? 0xff000000u | cacheReasons.opaqueBackgroundColor : 0u;
        const ColorTransform identity;
        const ColorTransform& cx = node.filters().empty() ? cacheColorTransform : identity;
        const MATRIX drawMatrix = contentMatrix();
        const SRECT pixels{0, cacheWidth, 0, cacheHeight};
        drawn = gpu.drawIntoPicture(*picture_, background, [&] {
            // A scroll rectangle the matrix turns cuts the content to its own quad, which the opaque
            // background fills alone, as the rasteriser's cache does.
            SPOINT scrollQuad[4] = {};
            for (uint32_t k = 0; turnedScroll && k < 4; ++k) {
                const SPOINT corner = matrix.transformPoint(scrollRectPixels.cornerPoint(k));
                scrollQuad[k] = {corner.x - originX, corner.y - originY};
            }
            if (turnedScroll) {
                gpu.beginMask(pixels);
                fillGpuQuad(gpu, scrollQuad, 0xffffffffu);
                gpu.endMaskContent();
                if (opaque) fillGpuQuad(gpu, scrollQuad, 0xff000000u | cacheReasons.opaqueBackgroundColor);
            }
            drawContent.intoPicture(drawMatrix, cx, pixels);
            if (turnedScroll) gpu.popMask();
        });
        if (drawn) {
            pixelsRedrawn += rectArea(pixels);
            filteredPictureValid_ = false;
        }
    }
    scrollDeltaX = scrollDeltaY = 0;
    const bool refilter = drawn && !node.filters().empty() && !filteredPictureValid_;
    if (refilter) drawn = filterPictureOnGpu(node, gpu);
    if (node.filters().empty()) {
        filteredPicture_.reset();
        filteredPictureValid_ = false;
    }
    // The copy in the atlas follows the placed picture (a lost page is copied into again).
    SRECT onPage;
    if (drawn && (redraw || refilter || atlasCopy_ == nullptr || atlasCopy_->pageOf(onPage) == nullptr)) {
        atlasCopy_ = gpu.copyIntoAtlas(filteredPicture_ != nullptr ? *filteredPicture_ : *picture_, std::move(atlasCopy_));
    }
    if (drawn) {
        dirty().clear();
        bookGpuTexture();
    } else {
        // The rasteriser draws the cache instead, on surfaces made anew (and so drawn whole), from
        // now on: the renderer refused the picture (its size, a filter without a GPU pass).
        picturesRefused_ = true;
        releasePictures();
    }
    updating = false;
    return drawn;
}

bool CacheTarget::filterPictureOnGpu(const CacheNode& node, IGPURenderInterface& gpu) {
    // The rectangle the chain grows the cache into: the output's size, and how far its corner lies
    // up and to the left of the cache's.
    const SRECT sourceRect{0, cacheWidth, 0, cacheHeight};
    SRECT grown = sourceRect;
    if (!growByFilters(node.filters(), grown, 1, 1.0)) return false;
    if (filteredPicture_ == nullptr) filteredPicture_ = gpu.createPictureTexture();
    if (filteredPicture_ == nullptr || !filteredPicture_->allocate(grown.xmax - grown.xmin, grown.ymax - grown.ymin) ||
        !gpu.filterPicture(node.filters(), *picture_, sourceRect, *filteredPicture_, -grown.xmin, -grown.ymin,
                           cacheColorTransform)) {
        return false;
    }
    pixelsFiltered += rectArea(SRECT{0, filteredPicture_->width(), 0, filteredPicture_->height()});
    filteredPictureValid_ = true;
    return true;
}

void CacheTarget::releasePictures() {
    if (picture_ == nullptr && filteredPicture_ == nullptr) return;
    atlasCopy_.reset();
    picture_.reset();
    filteredPicture_.reset();
    filteredPictureValid_ = false;
    if (gpuTexture_ == nullptr) gpuTextureItem_.reset();
}

void CacheTarget::releaseRasterSurfaces() {
    if (surface() == nullptr && filterSurface_ == nullptr && gpuTexture_ == nullptr) return;
    cacheItem_.reset();
    filterItem_.reset();
    releaseSurface();
    filterSurface_.reset();
    placedBitmap_.reset();
    gpuTexture_.reset();
    uploadedPixels_ = -1;
    state &= ~kCacheStateFilterOutputValid;
    // Made again by the rasteriser, the surfaces hold nothing: the allocation redraws them whole.
    allocatedWidth = allocatedHeight = -1;
}

const GPUTextureSource* CacheTarget::placedTexture() const {
    if (picture_ != nullptr) return filteredPicture_ != nullptr ? filteredPicture_.get() : picture_.get();
    return gpuTexture_.get();
}

uint32_t CacheTarget::gpuTextureBytes() const {
    uint64_t texels = 0;
    for (const GPUTextureSource* texture :
         {static_cast<const GPUTextureSource*>(gpuTexture_.get()), static_cast<const GPUTextureSource*>(picture_.get()),
          static_cast<const GPUTextureSource*>(filteredPicture_.get()),
          static_cast<const GPUTextureSource*>(atlasCopy_.get())}) {
        if (texture != nullptr) texels += static_cast<uint64_t>(texture->width()) * static_cast<uint64_t>(texture->height());
    }
    return static_cast<uint32_t>(std::min<uint64_t>(texels * 4, UINT32_MAX));
}

void CacheTarget::notePlacingFailedOnGpu() {
    // This frame's walk took the node for drawn from its bitmap and never checked its content.
    state |= kCacheStateGpuPlacingFailed | kCacheStateRepaintInParent;
    if (window() != nullptr) window()->requestCalc();
}

bool CacheTarget::compositeOnGpu(IGPURenderInterface& gpu) {
    if (picture_ != nullptr) {
        const bool filtered = filteredPicture_ != nullptr;
        // Texels copied one to one come from the atlas copy; sampled smoothly, from the picture (its
        // edges clamp where the copy's would meet its neighbours).
        SRECT onPage;
        const bool fromAtlas = atlasCopy_ != nullptr && placedByTranslationOnly() && !withCacheMatrix &&
                               atlasCopy_->pageOf(onPage) != nullptr;
        GPUTextureSource& placed = fromAtlas     ? *atlasCopy_
                                   : filtered    ? static_cast<GPUTextureSource&>(*filteredPicture_)
                                                 : static_cast<GPUTextureSource&>(*picture_);
        placeOnGpu(gpu, placed, filtered ? SPOINT{filteredOriginX, filteredOriginY} : SPOINT{originX, originY}, true);
        return true;
    }
    BitmapSurface* source = filterSurface_ ? filterSurface_.get() : surface();
    if (source == nullptr) return true;
    if (gpuTexture_ == nullptr) gpuTexture_ = std::make_unique<CacheTexture>();
    // Every redrawn or refiltered pixel is in the surface's counts: the texture takes the surface
    // again only when they moved.
    const int64_t drawn = pixelsRedrawn + pixelsFiltered;
    if (!gpuTexture_->update(gpu, *source, drawn != uploadedPixels_)) return false;
    uploadedPixels_ = drawn;
    bookGpuTexture();
    placeOnGpu(gpu, *gpuTexture_, placedOrigin(*source), false);
    return true;
}

void CacheTarget::placeOnGpu(IGPURenderInterface& gpu, GPUTextureSource& texture, const SPOINT& origin,
                             bool bottomRowFirst) {
    // Texel (u, v) lies at origin + factor · (u, v) in the drawing space of the cache (its rows counted
    // from the bottom when they run up), carried into the parent by cacheToParent (the identity
    // unless a cacheAsBitmapMatrix draws the cache).
    const int32_t f = factor();
    const int32_t x = origin.x, y = origin.y;
    const int64_t right = static_cast<int64_t>(x) + static_cast<int64_t>(texture.width()) * f;
    const int64_t bottom = static_cast<int64_t>(y) + static_cast<int64_t>(texture.height()) * f;
    SRECT quad{x, static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)), y,
               static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX))};
    const bool translated = placedByTranslationOnly();
    // Placed by a translation on whole pixels, texels copy one to one, cut to the visible rectangle
    // as the rasteriser's copy is; placed otherwise they are sampled smoothly.
    if (translated && !withCacheMatrix) quad = intersectionOf(quad, visibleRect);
    if (!isValidRect(quad)) return;
    GPUBitmapParams fill;
    fill.textureSource = &texture;
    fill.smooth = translated ? 0 : 1;
    fill.translucent = (texture.flags(gpu) & GPUTextureFlags::kTranslucent) != 0 ? 1 : 0;
    const float scale = static_cast<float>(f);
    if (bottomRowFirst) {
        fill.setFloatMatrix({scale, 0.0f, 0.0f, -scale, static_cast<float>(x), static_cast<float>(bottom)});
    } else {
        fill.setFloatMatrix({scale, 0.0f, 0.0f, scale, static_cast<float>(x), static_cast<float>(y)});
    }
    GPURenderRecord draw;
    draw.matrix = cacheToParent;
    draw.colorTransform = compositeColorTransform;
    (void)gpu.drawTexturedQuad(draw, fill, static_cast<float>(quad.xmin), static_cast<float>(quad.ymin),
                               static_cast<float>(quad.xmax), static_cast<float>(quad.ymax));
}

void CacheTarget::releaseGpuTexture() {
    gpuTextureItem_.reset();
    gpuTexture_.reset();
    uploadedPixels_ = -1;
    atlasCopy_.reset();
    picture_.reset();
    filteredPicture_.reset();
    filteredPictureValid_ = false;
}

void CacheTarget::bookGpuTexture() {
    BitmapCache* budget = player() ? player()->surfaceBudget() : nullptr;
    if (budget == nullptr) return;
    const uint32_t bytes = gpuTextureBytes();
    if (gpuTextureItem_ == nullptr) {
        gpuTextureItem_ = std::make_unique<CacheTextureItem>(*budget, *this);
    } else if (bytes != countedTextureBytes_) {
        // The budget counts an item at the size it had when inserted.
        gpuTextureItem_->remove();
    } else {
        gpuTextureItem_->touch();
        return;
    }
    countedTextureBytes_ = bytes;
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
    drawContent.inPlace(draw.contentMatrix);
    if (draw.clipped) gpu.popMask();
}

}  // namespace lumio
