#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/bitmap/SurfaceScroll.h"
#include "render/gpu/BitmapSurface.h"
#include "base/geom/RectOps.h"
#include "base/geom/SaturatingConversion.h"
#include "base/geom/SaturatingSum.h"
#include "render/software/BitmapFill.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/window/BitmapFilter.h"
#include "render/window/CacheSurfaceItem.h"
#include "render/window/CacheTarget.h"
#include "render/window/DisplayList.h"
#include "render/window/WindowPlayer.h"
#include "render/window/WindowView.h"

namespace lumio {

namespace {

// Surface creation flags of the CPU path without a direct renderer.
constexpr int32_t kCacheSurfaceFlags = 0x4101;
constexpr int32_t kFilterSurfaceFlags = 0x2101;
constexpr int32_t kIntermediateFilterFlags = 0x2100;

std::unique_ptr<BitmapSurface> makeCacheSurface(DisplayList* window, int32_t width, int32_t height, int32_t flags,
                                                uint32_t format = 2) {
    if (window && window->view()) return window->view()->createSurface(width, height, format, flags);
    return MemoryBitmapSurface::create(width, height, format);
}

// 255-based division of a 16-bit product: (x + (x >> 8) + 1) >> 8.
inline uint32_t cacheDiv255(uint32_t x) { return (x + (x >> 8) + 1) >> 8; }

// Source-over of one premultiplied pixel, the source first scaled by alpha/256.
inline uint32_t cacheSourceOver(uint32_t src, uint32_t dst, uint32_t alphaScale) {
    if (alphaScale != 256) {
        uint32_t scaled = 0;
        for (int shift = 0; shift < 32; shift += 8) scaled |= ((((src >> shift) & 0xff) * alphaScale) >> 8) << shift;
        src = scaled;
    }
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0 && src == 0) return dst;
    const uint32_t keep = 255 - a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = ((src >> shift) & 0xff) + cacheDiv255(((dst >> shift) & 0xff) * keep);
        out |= std::min<uint32_t>(c, 255) << shift;
    }
    return out;
}

// A 16-bit pixel (5 bits per channel, red from bit 10) as opaque ARGB, and back.
inline uint32_t cacheExpand555(uint16_t v) {
    const auto expand = [](uint32_t c) { return (c << 3) | (c >> 2); };
    return 0xff000000u | expand((v >> 10) & 31) << 16 | expand((v >> 5) & 31) << 8 | expand(v & 31);
}
inline uint16_t cachePack555(uint32_t argb) {
    return static_cast<uint16_t>((((argb >> 19) & 31) << 10) | (((argb >> 11) & 31) << 5) | ((argb >> 3) & 31));
}

// Pixel x of a cache row as premultiplied ARGB, whatever the cache's format (16 bits, 32 bits opaque or
// premultiplied).
inline uint32_t cachePixelAt(const uint8_t* row, int32_t x, uint32_t format) {
    if (format == 0) return cacheExpand555(reinterpret_cast<const uint16_t*>(row)[x]);
    const uint32_t word = reinterpret_cast<const uint32_t*>(row)[x];
    return format == 1 ? word | 0xff000000u : word;
}

}  // namespace

bool CacheTarget::surfaceNeedsRecreation(const BitmapSurface* s, int32_t width, int32_t height, int32_t& allocatedW,
                                         int32_t& allocatedH, bool exactSize, uint32_t format) const {
    if (width <= 0 || height <= 0) return false;
    const int64_t needed = 4 * static_cast<int64_t>(width) * height;
    // Without a surface the remembered size is forgotten as well when the need fell under three quarters
    // of it, so that the new surface is not made at the old size.
    if (!s) {
        if (needed < 3 * static_cast<int64_t>(allocatedW) * allocatedH) allocatedW = allocatedH = -1;
        return true;
    }
    if (s->width() < width || s->height() < height) return true;
    // A surface much larger than needed is given back (and the remembered size forgotten).
    if (needed < 3 * static_cast<int64_t>(s->width()) * s->height()) {
        allocatedW = allocatedH = -1;
        return true;
    }
    if (exactSize && (s->width() != width || s->height() != height)) return true;
    return s->format() != format;
}

uint32_t CacheTarget::wantedCacheFormat(const CacheNode& node) const {
    // Around a turned scroll rectangle the cache's pixels outside it show what lies below.
    if (!node.filters().empty() || (cacheReasons.reasons & kCacheOpaqueBackground) == 0 || scrollClipTurned()) return 2;
    DisplayContext* context = window() != nullptr ? window()->displayContext() : nullptr;
    const BitmapSurface* windowSurface = context != nullptr ? context->windowSurface() : nullptr;
    return windowSurface != nullptr && windowSurface->format() == 0 ? 0 : 1;
}

bool CacheTarget::allocateSurfaces(const CacheNode& node) {
    BitmapCache* bitmapCache = player() ? player()->surfaceBudget() : nullptr;
    int32_t w = allocatedWidth, h = allocatedHeight;
    // The GPU renderer's caches are made at exactly the size needed; the CPU's keep their high-water mark.
    const bool exactSize = (state & kCacheStateMadeForGpu) != 0;
    const uint32_t format = wantedCacheFormat(node);
    if (surfaceNeedsRecreation(surface(), cacheWidth, cacheHeight, w, h, exactSize, format)) {
        cacheItem_.reset();
        releaseSurface();
        const int32_t width = exactSize ? cacheWidth : std::max(cacheWidth, w);
        const int32_t height = exactSize ? cacheHeight : std::max(cacheHeight, h);
        std::unique_ptr<BitmapSurface> created = makeCacheSurface(window(), width, height, kCacheSurfaceFlags, format);
        if (!created) {
            state |= kCacheStateCreateFailed;
            active = false;
            return false;
        }
        allocatedWidth = width;
        allocatedHeight = height;
        const bool wasActive = active;
        adoptSurface(std::move(created));
        active = wasActive;
        if (bitmapCache) {
            cacheItem_ = std::make_unique<CacheSurfaceItem>(*bitmapCache, kCacheKindCacheSurface, *this, *surface(),
                                                            node.characterKind());
            cacheItem_->insert();
        }
        // A new surface holds nothing: the whole cache is to be drawn.
        resetBounds();
        setBounds(toSupersampled({0, std::max(filterWidth, cacheWidth), 0, std::max(filterHeight, cacheHeight)}, factor()));
        invalidateAll();
        state &= ~kCacheStateFilterOutputValid;
    }
    if (node.filters().empty()) {
        filterItem_.reset();
        filterSurface_.reset();
        return true;
    }
    int32_t fw = maxFilterWidth, fh = maxFilterHeight;
    if (surfaceNeedsRecreation(filterSurface_.get(), filterWidth, filterHeight, fw, fh, false, 2)) {
        filterItem_.reset();
        filterSurface_.reset();
        const int32_t width = std::max(filterWidth, fw), height = std::max(filterHeight, fh);
        filterSurface_ = makeCacheSurface(window(), width, height, kFilterSurfaceFlags);
        if (!filterSurface_) {
            state |= kCacheStateCreateFailed;
            active = false;
            return false;
        }
        maxFilterWidth = width;
        maxFilterHeight = height;
        if (bitmapCache) {
            filterItem_ = std::make_unique<CacheSurfaceItem>(*bitmapCache, kCacheKindFilterSurface, *this,
                                                             *filterSurface_, node.characterKind());
            filterItem_->insert();
        }
        state &= ~kCacheStateFilterOutputValid;
    }
    return true;
}

bool CacheTarget::updateSurface(CacheNode& node) {
    if (!active || (cacheReasons.reasons & kCacheNeedsBitmap) == 0 || cacheWidth <= 0 || cacheHeight <= 0) return false;
    updating = true;
    // The rasteriser draws the cache from now on: a picture the GPU drew would be stale once it
    // served again.
    releasePictures();
    const bool redrawn = !dirty().isEmpty();
    bool drawn = allocateSurfaces(node);
    if (drawn) {
        // A pending scroll moves the pixels already drawn.
        const bool scrolled = scrollDeltaX != 0 || scrollDeltaY != 0;
        if (scrolled) {
            scrollSurface(*surface(), scrollDeltaX, scrollDeltaY, cacheHeight, cacheWidth);
            scrollDeltaX = scrollDeltaY = 0;
        }
        const DirtyRectList redrawnRects = dirty();
        if (!dirty().isEmpty()) redrawDirty(node);
        const auto& filters = node.filters();
        const bool outputValid = (state & kCacheStateFilterOutputValid) != 0;
        if (!filters.empty() && (!outputValid || redrawn || scrolled)) {
            // A single filter over valid output refilters only what was redrawn; otherwise the GPU
            // runs the whole chain at once, or the CPU does.
            if (outputValid && redrawn && !scrolled && filters.size() == 1) {
                applyFilterToDirty(*filters[0], redrawnRects);
            } else if (!applyFiltersOnGpu(node)) {
                applyFilters(node);
            }
        }
    }
    dirty().clear();
    updating = false;
    return drawn;
}

void CacheTarget::redrawDirty(CacheNode& node) {
    if (cacheItem_) cacheItem_->touch();
    BitmapSurface& cache = *surface();
    const ColorTransform identity;
    const ColorTransform& cx = node.filters().empty() ? cacheColorTransform : identity;
    const MATRIX drawMatrix = contentMatrix();
    const SRECT whole{0, cacheWidth, 0, cacheHeight};
    const bool opaque = (cacheReasons.reasons & kCacheOpaqueBackground) != 0;
    const uint32_t background = cacheReasons.opaqueBackgroundColor;
    const uint8_t bgr[3] = {static_cast<uint8_t>(background), static_cast<uint8_t>(background >> 8),
                            static_cast<uint8_t>(background >> 16)};
    // A scroll rectangle the matrix turns cuts the content to its own quad, not to the cache's
    // bounding box of it: the quad in the cache's pixels clips every pass, and the opaque background
    // fills the quad alone over a cleared cache.
    SPOINT scrollQuad[4] = {};
    const bool turnedScroll = scrollClipTurned();
    for (uint32_t k = 0; turnedScroll && k < 4; ++k) {
        const SPOINT corner = matrix.transformPoint(scrollRectPixels.cornerPoint(k));
        scrollQuad[k] = {saturatingAdd(corner.x, -static_cast<int64_t>(originX)),
                         saturatingAdd(corner.y, -static_cast<int64_t>(originY))};
    }
    Rasterizer& r = raster();
    for (int32_t i = 0; i < dirty().count(); ++i) {
        const SRECT pass = intersectionOf(toDevicePixels(dirty().rect(i), factor()), whole);
        if (!isValidRect(pass)) continue;
        // A surface that cannot be locked skips the pass; the dirty list is emptied all the same.
        if (!cache.lock(&pass)) continue;
        state |= kCacheStateCacheLocked;
        r.setTarget(&cache, &pass, 0);
        // The stage's flags, as every rasteriser above this one has them: smoothing as the quality allows.
        if (window() != nullptr) r.setBitmapFlags(window()->rasterFlags());
        r.reset();
        r.setBackground(bgr, !opaque || turnedScroll);
        RColor* clip = turnedScroll ? &newClipFill() : nullptr;
        if (opaque && turnedScroll) addQuadFill(r, scrollQuad, newBackgroundFill(node, r), clip);
        node.drawContent(r, drawMatrix, cx, clip);
        if (clip) closeClipFill(node, r, scrollQuad, *clip);
        // The focus rectangle of a node drawn into this cache is part of its picture.
        if (window() != nullptr) (void)window()->drawFocusRect(*this);
        r.paintAll();
        r.releaseBackground();
        cache.unlock();
        state &= ~kCacheStateCacheLocked;
        pixelsRedrawn += rectArea(pass);
    }
}

void CacheTarget::applyFilters(const CacheNode& node) {
    // The whole chain from the cache bitmap: each filter writes a new intermediate surface, the last
    // one the filter surface; a refusal ends the chain.
    BitmapSurface* source = surface();
    std::unique_ptr<BitmapSurface> intermediate;
    SRECT sourceRect{0, cacheWidth, 0, cacheHeight};
    const auto& filters = node.filters();
    for (size_t i = 0; i < filters.size(); ++i) {
        SRECT grown;
        if (!filters[i]->filterRect(sourceRect, grown, 1, 1.0)) return;
        const bool last = i + 1 == filters.size();
        const int32_t w = grown.xmax - grown.xmin, h = grown.ymax - grown.ymin;
        std::unique_ptr<BitmapSurface> next;
        BitmapSurface* destination = filterSurface_.get();
        if (!last) {
            next = makeCacheSurface(window(), w, h, kIntermediateFilterFlags);
            if (!next) return;
            destination = next.get();
        }
        const SRECT destinationRect{0, w, 0, h};
        if (!source->lock() || !destination->lock()) return;
        destination->clearRect(&destinationRect);
        filters[i]->apply(*source, sourceRect, *destination, destinationRect);
        destination->unlock();
        source->unlock();
        intermediate = std::move(next);
        if (!last) source = intermediate.get();
        sourceRect = destinationRect;
    }
    applyCacheColorTransform(*filterSurface_, {0, filterWidth, 0, filterHeight});
    pixelsFiltered += static_cast<int64_t>(filterWidth) * filterHeight;
    state |= kCacheStateFilterOutputValid;
}

bool CacheTarget::applyFiltersOnGpu(const CacheNode& node) {
    GpuRenderInterface* gpu = window() != nullptr ? window()->gpuRenderInterface() : nullptr;
    if (gpu == nullptr) return false;
    // The rectangle the chain grows the cache into: the output's size, and how far its corner lies
    // up and to the left of the cache's.
    const SRECT sourceRect{0, cacheWidth, 0, cacheHeight};
    SRECT grown = sourceRect;
    if (!growByFilters(node.filters(), grown, 1, 1.0)) return false;
    const SRECT destinationRect{0, grown.xmax - grown.xmin, 0, grown.ymax - grown.ymin};
    BitmapSurface& source = *surface();
    BitmapSurface& destination = *filterSurface_;
    if (destinationRect.xmax > destination.width() || destinationRect.ymax > destination.height()) return false;
    if (!source.lock()) return false;
    if (!destination.lock()) {
        source.unlock();
        return false;
    }
    const bool filtered =
        gpu->applyFilters(node.filters(), source, sourceRect, destination, destinationRect, -grown.xmin, -grown.ymin);
    destination.unlock();
    source.unlock();
    if (!filtered) return false;
    applyCacheColorTransform(destination, destinationRect);
    pixelsFiltered += rectArea(destinationRect);
    state |= kCacheStateFilterOutputValid;
    return true;
}

void CacheTarget::applyFilterToDirty(const BitmapFilter& filter, const DirtyRectList& redrawnRects) {
    const FilterReach reach = filterReach(filter);
    const SRECT cacheBounds{0, cacheWidth, 0, cacheHeight};
    const SRECT filterBounds{0, filterWidth, 0, filterHeight};
    BitmapSurface& source = *surface();
    BitmapSurface& destination = *filterSurface_;
    for (int32_t i = 0; i < redrawnRects.count(); ++i) {
        // The output the redrawn pixels reach, and the source that output is made from.
        const SRECT changed = intersectionOf(toDevicePixels(redrawnRects.rect(i), factor()), cacheBounds);
        SRECT affected, needed;
        if (!isValidRect(changed) || !filter.filterRect(changed, affected, 1, 1.0)) continue;
        const SRECT destinationRect = intersectionOf(
            {affected.xmin + reach.x, affected.xmax + reach.x, affected.ymin + reach.y, affected.ymax + reach.y}, filterBounds);
        if (!isValidRect(destinationRect) || !filter.filterRect(affected, needed, 1, 1.0)) continue;
        const SRECT sourceRect = intersectionOf(needed, cacheBounds);
        if (!source.lock() || !destination.lock()) return;
        destination.clearRect(&destinationRect);
        if (isValidRect(sourceRect)) filter.apply(source, sourceRect, destination, destinationRect);
        destination.unlock();
        source.unlock();
        applyCacheColorTransform(destination, destinationRect);
        pixelsFiltered += rectArea(destinationRect);
    }
}

void CacheTarget::applyCacheColorTransform(BitmapSurface& target, const SRECT& rect) {
    if (cacheColorTransform.flags == 0 || !target.lock(&rect)) return;
    uint8_t* bits = target.lockedBits();
    const SRECT area = intersectionOf(rect, {0, target.width(), 0, target.height()});
    for (int32_t y = area.ymin; y < area.ymax; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(y) * target.rowBytes());
        for (int32_t x = area.xmin; x < area.xmax; ++x) {
            // Straight colour through the transform, premultiplied again.
            const uint32_t straight = cacheColorTransform.applyToColor(argbUnpremultiply(row[x]));
            row[x] = (straight & 0xff000000u) | (argbScale(straight | 0xff000000u, straight >> 24) & 0x00ffffffu);
        }
    }
    target.unlock();
}

void CacheTarget::drawCached(CacheNode& node, Rasterizer& parentRaster, const CacheDrawRecord& record) {
    // The records of the previous draw have been painted by now.
    throughFills_.clear();
    throughEdges_.clear();
    if (!active) {
        drawThroughTarget(node, parentRaster, record);
        return;
    }
    updateSurface(node);
    if (!active) {
        // The cache could not be made: drawn without it, now and on later frames.
        drawThroughTarget(node, parentRaster, record);
        return;
    }
    if (cacheWidth <= 0 || cacheHeight <= 0 || !rectsMeet(visibleRect, parentRaster.clip())) return;
    if (player() && player()->aborting()) return;
    updating = true;
    compositeInto(node, parentRaster);
    updating = false;
}

CacheTarget::UncachedDraw CacheTarget::uncachedDraw(const CacheDrawRecord& record) const {
    const bool scrollRect = (cacheReasons.reasons & kCacheScrollRect) != 0;
    const bool opaque = (cacheReasons.reasons & kCacheOpaqueBackground) != 0;
    UncachedDraw draw;
    for (uint32_t k = 0; k < 4; ++k) draw.corners[k] = scrollRect ? scrollClipCorners_[k] : parentRect.cornerPoint(k);
    draw.clipped = scrollRect && hasScrollClip_;
    draw.fillsBackground = opaque && (!scrollRect || draw.clipped);
    draw.contentMatrix = record.matrix;
    draw.contentMatrix.tx -= scrollOffsetX;
    draw.contentMatrix.ty -= scrollOffsetY;
    return draw;
}

void CacheTarget::drawThroughTarget(CacheNode& node, Rasterizer& parentRaster, const CacheDrawRecord& record) {
    // Without a cache bitmap the node is drawn straight into the parent.
    releaseSurfaces(false);
    const UncachedDraw draw = uncachedDraw(record);
    RColor* clip = draw.clipped ? &newClipFill() : nullptr;
    if (draw.fillsBackground) addQuadFill(parentRaster, draw.corners, newBackgroundFill(node, parentRaster), clip);
    node.drawContent(parentRaster, draw.contentMatrix, record.colorTransform, clip);
    if (clip) closeClipFill(node, parentRaster, draw.corners, *clip);
}

bool CacheTarget::scrollClipTurned() const { return hasScrollClip_ && !axisAlignedQuadRect(scrollClipCorners_); }

RColor& CacheTarget::newClipFill() {
    RColor& clip = *throughFills_.emplace_back(std::make_unique<RColor>());
    clip.setFillKind(FillKind::Clip);
    clip.clipNext = RColor::clipListEnd();
    return clip;
}

RColor& CacheTarget::newBackgroundFill(CacheNode& node, Rasterizer& raster) {
    RColor& background = *throughFills_.emplace_back(std::make_unique<RColor>());
    const uint32_t c = cacheReasons.opaqueBackgroundColor;
    background.setSolid(nullptr, static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 255);
    background.order = node.takeFillOrder();
    background.prepare(&raster);
    return background;
}

void CacheTarget::addQuadFill(Rasterizer& raster, const SPOINT (&corners)[4], RColor& fill, RColor* clip) {
    auto& edges = *throughEdges_.emplace_back(std::make_unique<REdgeList>());
    for (uint32_t k = 0; k < 4; ++k) edges.addLine(corners[k], corners[(k + 1) % 4], &fill);
    raster.addShapeEdges(edges.head(), &fill, clip);
}

void CacheTarget::closeClipFill(CacheNode& node, Rasterizer& raster, const SPOINT (&corners)[4], RColor& clip) {
    // The clip lies above what it clips.
    clip.order = node.takeFillOrder();
    clip.prepare(&raster);
    addQuadFill(raster, corners, clip, RColor::clipListEnd());
}

bool CacheTarget::placedByTranslationOnly() const {
    if (!withCacheMatrix) return true;
    const MATRIX::FloatLinear l = cacheToParent.linearAsFloat();
    const int32_t f = factor();
    return l.a == 1.0f && l.b == 0.0f && l.c == 0.0f && l.d == 1.0f && cacheToParent.tx % f == 0 &&
           cacheToParent.ty % f == 0;
}

SPOINT CacheTarget::placedOrigin(const BitmapSurface& source) const {
    return &source == filterSurface_.get() ? SPOINT{filteredOriginX, filteredOriginY} : SPOINT{originX, originY};
}

bool CacheTarget::drawCachedInside(CacheNode& node, Rasterizer& parentRaster, RColor* clip, BlendStack* layers) {
    throughFills_.clear();
    throughEdges_.clear();
    if (!active) return false;
    // A cache that could not be brought up to date (its surfaces given up on the way) holds no picture.
    if (!updateSurface(node) || !active) return false;
    BitmapSurface* source = filterSurface_ ? filterSurface_.get() : surface();
    if (source == nullptr) return false;
    if (cacheWidth > 0 && cacheHeight > 0 && rectsMeet(visibleRect, parentRaster.clip()) &&
        !(player() && player()->aborting())) {
        compositeAsBitmapFill(node, parentRaster, *source, clip, layers);
    }
    return true;
}

void CacheTarget::compositeAsBitmapFill(CacheNode& node, Rasterizer& parentRaster, BitmapSurface& source, RColor* clip,
                                        BlendStack* layers) {
    // The cache's pixels as a bitmap, placed by: cache pixel → drawing space (× factor, + origin)
    // → parent (cacheToParent) → device pixels (÷ factor).
    const int32_t w = source.width(), h = source.height(), f = factor();
    // Every redrawn or refiltered pixel is in the surface's counts: the pixels are converted again
    // only when they moved.
    const int64_t drawn = pixelsRedrawn + pixelsFiltered;
    if (placedBitmap_ == nullptr || placedSource_ != &source || placedPixels_ != drawn) {
        if (!source.lock()) return;
        std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = source.lockedBits() + static_cast<ptrdiff_t>(y) * source.rowBytes();
            for (int32_t x = 0; x < w; ++x) argb[static_cast<size_t>(y) * w + x] = cachePixelAt(row, x, source.format());
        }
        source.unlock();
        placedBitmap_ = BitmapStore::adoptArgb(w, h, std::move(argb), true);
        placedSource_ = &source;
        placedPixels_ = drawn;
    }
    const SPOINT origin = placedOrigin(source);
    const MATRIX::FloatLinear l = cacheToParent.linearAsFloat();
    const double tx = (static_cast<double>(l.a) * origin.x + static_cast<double>(l.c) * origin.y + cacheToParent.tx) / f;
    const double ty = (static_cast<double>(l.b) * origin.x + static_cast<double>(l.d) * origin.y + cacheToParent.ty) / f;
    MATRIX bitmapToDevice;
    bitmapToDevice.real = {l.a, l.b, l.c, l.d};
    bitmapToDevice.form = MATRIX::kFloatForm;
    bitmapToDevice.tx = static_cast<int32_t>(std::lround(tx));
    bitmapToDevice.ty = static_cast<int32_t>(std::lround(ty));
    RColor& fill = *throughFills_.emplace_back(std::make_unique<RColor>());
    fill.setBitmap(&compositeColorTransform, placedBitmap_, bitmapToDevice, true,
                   source.format() == 2);
    // The inverse from the exact placement, below the pixel grid too.
    const double det = static_cast<double>(l.a) * l.d - static_cast<double>(l.b) * l.c;
    if (det != 0.0) {
        const double a = l.d / det, b = -l.b / det, c = -l.c / det, d = l.a / det;
        fill.data<BitmapFill>().inverse = {saturatingRound(a * 65536.0), saturatingRound(b * 65536.0),
                                           saturatingRound(c * 65536.0), saturatingRound(d * 65536.0),
                                           saturatingRound(-(a * tx + c * ty) * 65536.0),
                                           saturatingRound(-(b * tx + d * ty) * 65536.0)};
    }
    fill.order = node.takeFillOrder();
    fill.prepare(&parentRaster);
    // The cache's rectangle in the parent as a polygon.
    const SRECT local{origin.x, origin.x + w * f, origin.y, origin.y + h * f};
    SPOINT corners[4];
    for (uint32_t k = 0; k < 4; ++k) corners[k] = cacheToParent.transformPoint(local.cornerPoint(k));
    auto& edges = *throughEdges_.emplace_back(std::make_unique<REdgeList>());
    for (uint32_t k = 0; k < 4; ++k) edges.addLine(corners[k], corners[(k + 1) % 4], &fill);
    parentRaster.addShapeEdges(edges.head(), &fill, clip, layers);
}

void CacheTarget::compositeInto(CacheNode& node, Rasterizer& parentRaster) {
    BitmapSurface* destination = parentTarget ? parentTarget->surface() : nullptr;
    BitmapSurface* source = filterSurface_ ? filterSurface_.get() : surface();
    if (!destination || !source) return;
    if (!placedByTranslationOnly()) {
        compositeAsBitmapFill(node, parentRaster, *source);
        return;
    }
    // What the parent has pending lies below the cache: painted first.
    parentRaster.paintAll();
    const int32_t f = factor();
    const SRECT destinationBounds{0, destination->width(), 0, destination->height()};
    const SRECT clip = intersectionOf(intersectionOf(toDevicePixels(parentRaster.clip(), f), toDevicePixels(visibleRect, f)),
                                      destinationBounds);
    if (!isValidRect(clip)) return;
    const int32_t sourceX = cacheRect.xmin / f, sourceY = cacheRect.ymin / f;
    const SRECT sourceBounds{0, source->width(), 0, source->height()};
    const SRECT copied = intersectionOf(clip, {sourceX + sourceBounds.xmin, sourceX + sourceBounds.xmax,
                                               sourceY + sourceBounds.ymin, sourceY + sourceBounds.ymax});
    if (!isValidRect(copied) || !destination->lock(&copied)) return;
    if (!source->lock()) {
        destination->unlock();
        return;
    }
    const uint32_t alphaScale = static_cast<uint32_t>(std::clamp<int32_t>(compositeColorTransform.channels.alpha.multiply, 0, 256));
    const uint8_t* from = source->lockedBits();
    uint8_t* to = destination->lockedBits();
    const bool sixteenBit = destination->format() == 0;
    for (int32_t y = copied.ymin; y < copied.ymax; ++y) {
        const uint8_t* sourceRow = from + static_cast<ptrdiff_t>(y - sourceY) * source->rowBytes();
        uint8_t* destinationRow = to + static_cast<ptrdiff_t>(y) * destination->rowBytes();
        for (int32_t x = copied.xmin; x < copied.xmax; ++x) {
            const uint32_t src = cachePixelAt(sourceRow, x - sourceX, source->format());
            if (sixteenBit) {
                // 5 bits per channel (red from bit 10), opaque.
                auto* pixel = reinterpret_cast<uint16_t*>(destinationRow) + x;
                const uint32_t below = cacheExpand555(*pixel);
                *pixel = cachePack555(cacheSourceOver(src, below, alphaScale));
            } else {
                auto* pixel = reinterpret_cast<uint32_t*>(destinationRow) + x;
                *pixel = cacheSourceOver(src, *pixel, alphaScale);
            }
        }
    }
    source->unlock();
    destination->unlock();
}

}  // namespace lumio
