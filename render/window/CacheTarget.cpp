#include "render/window/CacheTarget.h"

#include <algorithm>
#include <string>

#include "base/geom/RectOps.h"
#include "render/gpu/BitmapSurface.h"
#include "render/window/BitmapFilter.h"
#include "render/window/CacheSurfaceItem.h"
#include "render/window/CacheTexture.h"
#include "render/window/DisplayList.h"
#include "render/window/WindowPlayer.h"

namespace lumio {

namespace {

int32_t cacheSaturatingAdd(int64_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

SRECT cacheMovedRect(const SRECT& r, int32_t dx, int32_t dy) {
    if (r.isEmpty()) return r;
    return SRECT{cacheSaturatingAdd(r.xmin, dx), cacheSaturatingAdd(r.xmax, dx), cacheSaturatingAdd(r.ymin, dy),
                 cacheSaturatingAdd(r.ymax, dy)};
}

// A colour transform that only scales alpha by at most 1 can be applied when compositing.
bool cacheAlphaOnly(const ColorTransform& cx) {
    const auto& c = cx.channels;
    return c.red.multiply == 256 && c.green.multiply == 256 && c.blue.multiply == 256 && c.alpha.multiply <= 256 &&
           c.red.add == 0 && c.green.add == 0 && c.blue.add == 0 && c.alpha.add == 0;
}

bool cacheTransformsEqual(const ColorTransform& a, const ColorTransform& b) {
    return a.words[0] == b.words[0] && a.words[1] == b.words[1] && a.words[2] == b.words[2] && a.words[3] == b.words[3];
}

// The linear parts and the translation left below the cache grid.
bool cacheDrawMatricesEqual(const MATRIX& a, const MATRIX& b) {
    const MATRIX::FloatLinear p = a.linearAsFloat(), q = b.linearAsFloat();
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

CacheTarget::CacheTarget(DisplayList* window, WindowPlayer* player, RasterHost* host)
    : RenderTarget(window, player, host) {
    if (player && player->renderMode() == WindowPlayer::kRenderModeGpu) state |= kCacheStateMadeForGpu;
    if (window) setFactor(window->antialiasScale());
    if (player) player->noteCachedContent();
}

CacheTarget::~CacheTarget() = default;

int32_t CacheTarget::shift() const { return factorShift(factor()); }

bool CacheTarget::boundsPass(CacheNode& node, const CacheDrawRecord& record, RenderTarget& parent) {
    // The cache is judged and repainted in the target it is drawn into now; the one it was drawn
    // into before (another cache, or the stage) only has its old area repainted.
    RenderTarget* const oldParent = parentTarget != nullptr ? parentTarget : &parent;
    parentTarget = &parent;
    if (factor() != parent.factor()) setFactor(parent.factor());
    if (!node.filters().empty()) {
        cacheReasons.reasons |= kCacheFilters;
    } else {
        cacheReasons.reasons &= ~kCacheFilters;
    }
    // With a cacheAsBitmapMatrix the content is drawn in that matrix at the device's scale.
    const MATRIX* cacheMatrix = (cacheReasons.reasons & kCacheAsBitmap) ? node.cacheAsBitmapMatrix() : nullptr;
    withCacheMatrix = cacheMatrix != nullptr;
    MATRIX drawMatrix = record.matrix;
    if (cacheMatrix) {
        double viewX = 1.0, viewY = 1.0;
        if (window()) window()->viewScaleOf(viewX, viewY);
        MATRIX scale, scriptMatrix = *cacheMatrix;
        scale.setScaleFloat(static_cast<float>(viewX * parent.factor() / 20.0),
                            static_cast<float>(viewY * parent.factor() / 20.0));
        MATRIX::concat(scriptMatrix, scale, drawMatrix);
    }
    SRECT content;
    if (cacheReasons.reasons & kCacheScrollRect) {
        content = SRECT{};  // the scroll rectangle gives the bounds
    } else {
        content = node.contentBounds(drawMatrix);
    }
    setCacheBounds(node, drawMatrix, content);
    const bool redraw = calcCache(node, record, true, oldParent);
    // What is to be redrawn in the cache is to be repainted in the parent as well.
    if (active && !dirty().isEmpty()) invalidateParentFromDirty(node, parent);
    if ((state & kCacheStateRepaintInParent) != 0) {
        parent.invalidateRect(visibleRect, true);
        state &= ~kCacheStateRepaintInParent;
    }
    return redraw;
}

bool CacheTarget::setCacheBounds(const CacheNode& node, const MATRIX& drawMatrix, const SRECT& contentRect) {
    matrix = drawMatrix;
    SRECT rect = contentRect;
    const int32_t f = factor();
    if (cacheReasons.reasons & kCacheScrollRect) {
        const int32_t w = cacheReasons.scrollWidth, h = cacheReasons.scrollHeight;
        scrollRectPixels = SRECT{std::min(0, w), std::max(0, w), std::min(0, h), std::max(0, h)};
        rect = drawMatrix.transformRect(scrollRectPixels);
    } else {
        scrollRectPixels.setEmpty();
    }
    if (rect.isEmpty()) {
        deviceBounds = SRECT{0, 0, 0, 0};
    } else {
        // Relative to the matrix's translation, outward to the factor grid.
        const SRECT relative = cacheMovedRect(rect, -drawMatrix.tx, -drawMatrix.ty);
        const auto down = [f](int32_t v) { return static_cast<int32_t>((static_cast<int64_t>(v) / f - (v % f < 0)) * f); };
        const auto up = [f, &down](int32_t v) { return down(v) == v ? v : down(v) + f; };
        if (withCacheMatrix) {
            const int32_t grow = 2 * f;
            deviceBounds = SRECT{relative.xmin - grow, relative.xmax + grow, relative.ymin - grow, relative.ymax + grow};
        } else {
            deviceBounds = SRECT{down(relative.xmin), up(relative.xmax), down(relative.ymin), up(relative.ymax)};
        }
        if (!withCacheMatrix && player() && player()->contentVersion() <= 8) {
            deviceBounds.xmax += f - 1;
            deviceBounds.ymax += f - 1;
        }
    }
    originX = -deviceBounds.xmin;
    originY = -deviceBounds.ymin;
    filteredBounds = deviceBounds;
    if (node.filters().empty() || !isValidRect(rect)) return true;
    double viewX = 1.0, viewY = 1.0;
    if (window()) window()->viewScaleOf(viewX, viewY);
    return growByFilters(node.filters(), filteredBounds, f, viewX);
}

bool CacheTarget::viableForCaching(const CacheNode& node) const {
    if ((cacheReasons.reasons & kCacheNeedsBitmap) == 0 || (state & kCacheStateCreateFailed)) return false;
    if (cacheWidth < 1 || cacheHeight < 1) return false;
    const WindowPlayer* p = player();
    if (p && !p->isValidBitmapSize(cacheWidth, cacheHeight)) return false;
    if (!node.filters().empty() && p && !p->isValidBitmapSize(filterWidth, filterHeight)) return false;
    return true;
}

void CacheTarget::invalidateInParents(bool drawnIntoParent, const SRECT& oldVisible, RenderTarget* oldParent) {
    if ((state & kCacheStateDrawnIntoParent) && oldParent) oldParent->invalidateRect(oldVisible, true);
    if (drawnIntoParent && parentTarget) parentTarget->invalidateRect(visibleRect, true);
}

bool CacheTarget::calcCache(CacheNode& node, const CacheDrawRecord& record, bool drawnIntoParent,
                            RenderTarget* oldParent) {
    const int32_t f = factor(), s = shift();
    const bool wasActive = active;
    const SRECT oldParentRect = parentRect, oldCacheRect = cacheRect, oldVisible = visibleRect;
    const int32_t oldScrollX = scrollOffsetX, oldScrollY = scrollOffsetY;
    const MATRIX oldContent = lastContentMatrix_;
    const ColorTransform oldCacheCx = cacheColorTransform, oldCompositeCx = compositeColorTransform;

    // Alpha-only transforms are applied when compositing, others are baked into the cache.
    const bool opaque = (cacheReasons.reasons & kCacheOpaqueBackground) != 0;
    if (cacheAlphaOnly(record.colorTransform) && !opaque) {
        cacheColorTransform = ColorTransform{};
        compositeColorTransform = record.colorTransform;
    } else {
        cacheColorTransform = record.colorTransform;
        compositeColorTransform = ColorTransform{};
    }

    // Origin of the cache bitmap in the parent, on the factor grid; the sizes cover the content
    // from there, so that the part of the translation below the grid never cuts its last column.
    const MATRIX& base = withCacheMatrix ? matrix : record.matrix;
    const int32_t cornerX = cacheSaturatingAdd(deviceBounds.xmin, base.tx);
    const int32_t cornerY = cacheSaturatingAdd(deviceBounds.ymin, base.ty);
    originX = (cornerX >> s) << s;
    originY = (cornerY >> s) << s;
    const int32_t phaseX = cornerX - originX, phaseY = cornerY - originY;
    const int32_t oldCacheWidth = cacheWidth, oldCacheHeight = cacheHeight;
    const MATRIX oldCacheToParent = cacheToParent;
    const auto pixels = [f, s](int64_t span) { return static_cast<int32_t>(std::min<int64_t>((span + f - 1) >> s, INT32_MAX)); };
    cacheWidth = pixels(static_cast<int64_t>(deviceBounds.xmax) - deviceBounds.xmin + phaseX);
    cacheHeight = pixels(static_cast<int64_t>(deviceBounds.ymax) - deviceBounds.ymin + phaseY);
    const int32_t growLeft = deviceBounds.xmin - filteredBounds.xmin, growTop = deviceBounds.ymin - filteredBounds.ymin;
    filterWidth = pixels(static_cast<int64_t>(filteredBounds.xmax) - filteredBounds.xmin + phaseX);
    filterHeight = pixels(static_cast<int64_t>(filteredBounds.ymax) - filteredBounds.ymin + phaseY);
    setBounds(toSupersampled(SRECT{std::min(0, filterWidth), std::max(0, filterWidth), std::min(0, filterHeight),
                                   std::max(0, filterHeight)},
                             f));
    filteredOriginX = cacheSaturatingAdd(originX, -static_cast<int64_t>(growLeft));
    filteredOriginY = cacheSaturatingAdd(originY, -static_cast<int64_t>(growTop));
    if (cacheReasons.reasons & kCacheScrollRect) {
        const SPOINT scroll = record.matrix.deltaTransformPoint({cacheReasons.scrollX, cacheReasons.scrollY});
        scrollOffsetX = scroll.x & -f;
        scrollOffsetY = scroll.y & -f;
    } else {
        scrollOffsetX = scrollOffsetY = 0;
    }
    record_ = record;
    // The scroll rectangle's clip in the parent, for drawing without a bitmap and for hit tests.
    hasScrollClip_ = (cacheReasons.reasons & kCacheScrollRect) && !scrollRectPixels.isEmpty();
    if (hasScrollClip_) {
        for (uint32_t k = 0; k < 4; ++k) scrollClipCorners_[k] = record.matrix.transformPoint(scrollRectPixels.cornerPoint(k));
    }
    const auto extent = [f](int32_t from, int32_t pixelCount) {
        return cacheSaturatingAdd(from, static_cast<int64_t>(pixelCount) * f);
    };
    parentRect = SRECT{originX, extent(originX, cacheWidth), originY, extent(originY, cacheHeight)};
    cacheRect = SRECT{filteredOriginX, extent(filteredOriginX, filterWidth), filteredOriginY,
                      extent(filteredOriginY, filterHeight)};
    cacheToParent.setIdentity(player());
    if (withCacheMatrix) {
        // From the drawing space of the cache to the parent: undo the drawing matrix, apply the
        // node's own.
        MATRIX inverse, full = record.matrix;
        (void)MATRIX::invert(matrix, inverse, player());
        MATRIX::concat(inverse, full, cacheToParent);
        parentRect = cacheToParent.transformRect(parentRect);
        cacheRect = cacheToParent.transformRect(cacheRect);
    }

    // Viability: on screen (within the window's bounds), a valid size, caching not suppressed.
    bool released = false;
    // On screen is measured in the target the cache is drawn into (a cache nested in a cache lies in
    // that cache's pixels).
    const RenderTarget* drawnInto = parentTarget != nullptr ? parentTarget : window() ? &window()->mainTarget() : nullptr;
    const SRECT limit = drawnInto != nullptr ? drawnInto->bounds() : SRECT{};
    const bool offView = !limit.isEmpty() && (cacheRect.xmin >= limit.xmax || cacheRect.ymin >= limit.ymax ||
                                              cacheRect.xmax <= limit.xmin || cacheRect.ymax <= limit.ymin);
    const bool suppressed = node.cachingSuppressed() || (window() && window()->suppressCaching != 0);
    if (offView || !viableForCaching(node) || suppressed) {
        if (!node.filters().empty() && player() && !player()->isValidBitmapSize(filterWidth, filterHeight) &&
            !(state & kCacheStateWarningSent)) {
            state |= kCacheStateWarningSent;
            player()->sendDebuggerWarning(99, std::to_string(filterWidth), std::to_string(filterHeight));
        }
        releaseSurfaces(false);
        state &= ~(kCacheStateCacheLocked | kCacheStateFilterLocked);
        if (active && oldParent) oldParent->invalidateRect(oldVisible, true);
        active = false;
        released = true;
    } else {
        // A surface given back for being much too large takes the remembered size with it.
        if (surface() && surfaceNeedsRecreation(surface(), cacheWidth, cacheHeight, allocatedWidth, allocatedHeight,
                                                  (state & kCacheStateMadeForGpu) != 0, wantedCacheFormat(node))) {
            releaseSurfaces(false);
            released = true;
        }
        state &= ~kCacheStateWarningSent;
        active = true;
    }
    visibleRect = cacheRect;
    if (window() && window()->clipOfUpdates && drawnInto == &window()->mainTarget()) {
        visibleRect = intersectionOf(cacheRect, *window()->clipOfUpdates);
    }
    // While inactive the node was drawn without its cache (and its filters): the picture it shows
    // again is repainted whole.
    if (active && !wasActive && drawnIntoParent && parentTarget) parentTarget->invalidateRect(visibleRect, true);

    bool redraw = false;
    bool scrolled = false;
    if (active || (cacheReasons.reasons & kCacheOpaqueBackground)) {
        const bool moved = oldCacheRect != cacheRect || !cacheTransformsEqual(oldCompositeCx, compositeColorTransform) ||
                           !cacheTransformsEqual(oldCacheCx, cacheColorTransform) ||
                           (withCacheMatrix && !cacheDrawMatricesEqual(oldCacheToParent, cacheToParent));
        if (moved) {
            invalidateInParents(drawnIntoParent, oldVisible, oldParent);
            // A cache of another size holds another picture.
            redraw = oldParentRect.isEmpty() || cacheWidth != oldCacheWidth || cacheHeight != oldCacheHeight;
        } else if (!(state & kCacheStateDrawnIntoParent) && drawnIntoParent) {
            invalidateInParents(drawnIntoParent, oldVisible, oldParent);
        }
        // The content drawn into the cache changed: colour, drawing matrix relative to the cache,
        // a pending one-off redraw, the node's own content, or its reasons.
        const MATRIX newContent = contentMatrix();
        MATRIX oldUnscrolled = oldContent, newUnscrolled = newContent;
        oldUnscrolled.tx += oldScrollX;
        oldUnscrolled.ty += oldScrollY;
        newUnscrolled.tx += scrollOffsetX;
        newUnscrolled.ty += scrollOffsetY;
        if (!cacheTransformsEqual(oldCacheCx, cacheColorTransform) || !cacheDrawMatricesEqual(oldUnscrolled, newUnscrolled) ||
            (state & kCacheStateRedrawOnce) || node.contentChanged() ||
            cacheReasons.reasons != previousCacheReasons.reasons ||
            cacheReasons.opaqueBackgroundColor != previousCacheReasons.opaqueBackgroundColor) {
            redraw = true;
        }
        state &= ~kCacheStateRedrawOnce;
        node.clearContentChanged();

        // A scroll alone moves the cache's pixels and repaints the exposed strips.
        const int32_t dx = (oldScrollX - scrollOffsetX) >> s, dy = (oldScrollY - scrollOffsetY) >> s;
        if (!redraw && !released && active && (cacheReasons.reasons & kCacheScrollRect) && (dx != 0 || dy != 0)) {
            scrolled = true;
            scrollDeltaX += dx;
            scrollDeltaY += dy;
            dirty().offset(dx * f, dy * f);
            const int32_t w = cacheWidth * f, h = cacheHeight * f;
            if (dx > 0) invalidateRect({0, dx * f, 0, h}, false);
            if (dx < 0) invalidateRect({w + dx * f, w, 0, h}, false);
            if (dy > 0) invalidateRect({0, w, 0, dy * f}, false);
            if (dy < 0) invalidateRect({0, w, h + dy * f, h}, false);
            const bool plainContainer = (node.characterKind() == 97 || node.characterKind() == 6) && !node.hasOwnGraphics();
            if (!plainContainer) invalidateRect({0, w, 0, h}, false);
            invalidateInParents(drawnIntoParent, oldVisible, oldParent);
        }
    }
    if (redraw && !scrolled) invalidateAll();

    if (drawnIntoParent) {
        state |= kCacheStateDrawnIntoParent;
    } else {
        state &= ~kCacheStateDrawnIntoParent;
    }
    lastContentMatrix_ = contentMatrix();
    previousCacheReasons = cacheReasons;
    if (node.filters().empty()) {
        state &= ~kCacheStateHadFilters;
    } else {
        state |= kCacheStateHadFilters;
    }
    setSurfaceKind(2);
    return redraw || released || !active;
}

MATRIX CacheTarget::contentMatrix() const {
    // The drawing matrix moved into the cache: the origin (and the scroll origin) subtracted.
    MATRIX m = withCacheMatrix ? matrix : record_.matrix;
    m.tx -= originX + scrollOffsetX;
    m.ty -= originY + scrollOffsetY;
    return m;
}

MATRIX CacheTarget::contentDrawMatrix(const CacheDrawRecord& record) const {
    return holdsPicture() ? contentMatrix() : uncachedDraw(record).contentMatrix;
}

ColorTransform CacheTarget::contentColorTransform(const CacheNode& node, const CacheDrawRecord& record) const {
    if (!holdsPicture()) return record.colorTransform;
    // The filters see the raw content; the colour is applied to their output.
    return node.filters().empty() ? cacheColorTransform : ColorTransform{};
}

void CacheTarget::releaseSurfaces(bool deactivate) {
    cacheItem_.reset();
    filterItem_.reset();
    releaseSurface();
    filterSurface_.reset();
    releaseGpuTexture();
    placedBitmap_.reset();
    state &= ~kCacheStateFilterOutputValid;
    if (!deactivate) return;
    picturesRefused_ = false;
    cacheWidth = cacheHeight = allocatedWidth = allocatedHeight = -1;
    setSurfaceKind(kUnknownSurfaceKind);
    previousCacheReasons = cacheReasons;
    active = false;
}

void CacheTarget::purgeSurface(const BitmapSurface* purged) {
    if (purged != surface() && purged != filterSurface_.get()) return;
    if (window()) {
        window()->gpuVectorPending = true;
        window()->requestCalc();
    }
    // Both go: the filter output is made from the cache.
    releaseSurfaces(false);
    active = false;
}

void CacheTarget::invalidateParentFromDirty(const CacheNode& node, RenderTarget& parent) {
    dirty().finish();
    double viewX = 1.0, viewY = 1.0;
    if (window()) window()->viewScaleOf(viewX, viewY);
    for (int32_t i = 0; i < dirty().count(); ++i) {
        // Grown by what the filters reach, then from cache space (pixel 0 at the origin) to the parent.
        SRECT r = dirty().rect(i);
        for (const BitmapFilter* filter : node.filters()) {
            SRECT grown;
            if (filter->filterRect(r, grown, factor(), viewX)) r = grown;
        }
        r = intersectionOf(cacheMovedRect(r, originX, originY), visibleRect);
        if (isValidRect(r)) parent.invalidateRect(r, !active);
    }
}

bool CacheTarget::hitTestCache(const SPOINT& point, bool ignoreBounds) const {
    const auto inside = [](const SRECT& r, const SPOINT& p) {
        return !r.isEmpty() && p.x >= r.xmin && p.x < r.xmax && p.y >= r.ymin && p.y < r.ymax;
    };
    if (!ignoreBounds && !inside(parentRect, point)) return false;
    if (!(cacheReasons.reasons & kCacheScrollRect)) return true;
    // A cache placed without rotation is clipped by its own bounds.
    const MATRIX::FloatLinear l = record_.matrix.linearAsFloat();
    if (l.b == 0.0f && l.c == 0.0f && inside(parentRect, point)) return true;
    return hasScrollClip_ && quadContains(scrollClipCorners_, point);
}

void CacheTarget::shiftCachedGeometry(int32_t dx, int32_t dy) {
    originX = cacheSaturatingAdd(originX, dx);
    originY = cacheSaturatingAdd(originY, dy);
    filteredOriginX = cacheSaturatingAdd(filteredOriginX, dx);
    filteredOriginY = cacheSaturatingAdd(filteredOriginY, dy);
    deviceBounds = cacheMovedRect(deviceBounds, dx, dy);
    cacheRect = cacheMovedRect(cacheRect, dx, dy);
    visibleRect = cacheMovedRect(visibleRect, dx, dy);
}

}  // namespace lumio
