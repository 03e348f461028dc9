#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

class BitmapFilter;
class CacheTarget;
class RColor;
class Rasterizer;

// Cache reasons of a display object.
inline constexpr uint32_t kCacheAsBitmap = 0x02;
inline constexpr uint32_t kCacheOpaqueBackground = 0x04;
inline constexpr uint32_t kCacheScrollRect = 0x08;
inline constexpr uint32_t kCacheFilters = 0x10;
inline constexpr uint32_t kCache3D = 0x20;
// Any reason, and the reasons that need an offscreen bitmap.
inline constexpr uint32_t kCacheAnyReason = 0x3e;
inline constexpr uint32_t kCacheNeedsBitmap = 0x32;

// The cache-reason record of a node: reasons, scroll rectangle (twips) and opaque background.
struct CacheReasons {
    uint32_t reasons = 0;
    int32_t scrollX = 0, scrollY = 0, scrollWidth = 0, scrollHeight = 0;
    uint32_t opaqueBackgroundColor = 0xffffffffu;

    friend bool operator==(const CacheReasons&, const CacheReasons&) = default;
};

// The matrix (node space to the parent target's supersampled pixels) and colour transform a node is
// drawn with.
struct CacheDrawRecord {
    MATRIX matrix;
    ColorTransform colorTransform;
};

// What the cached-surface passes ask of a display object with cache reasons. The display list
// implements it over its nodes.
class CacheNode {
public:
    virtual ~CacheNode() = default;

    // The node's cache target; null until the first update creates one.
    [[nodiscard]] virtual CacheTarget* cacheTarget() = 0;
    virtual void attachCacheTarget(std::unique_ptr<CacheTarget> target) = 0;
    // The bounds of the node's content (its own and its children's) under the matrix, in
    // supersampled pixels; empty when there is nothing to draw.
    [[nodiscard]] virtual SRECT contentBounds(const MATRIX& matrix) = 0;
    // Adds the node's content, drawn with the matrix and colour transform, to the rasteriser; with a
    // clip record the content shows only inside the clip's shape.
    virtual void drawContent(Rasterizer& raster, const MATRIX& matrix, const ColorTransform& colorTransform,
                             RColor* clip) = 0;
    // The next fill order of the frame, for the records the cache target adds (background, clip).
    [[nodiscard]] virtual uint32_t takeFillOrder() = 0;
    // Moving nodes (node flag 2) follow the translation drift rule.
    [[nodiscard]] virtual bool isMoving() const { return false; }
    // The node's own content changed since the last update (dirty flags 0x8000001).
    [[nodiscard]] virtual bool contentChanged() const { return false; }
    virtual void clearContentChanged() {}
    // Character kind of the node (-1 without a character); kinds 4, 9 and 14 are never purged.
    [[nodiscard]] virtual int32_t characterKind() const { return -1; }
    // Whether the node has vector graphics of its own (beside its children).
    [[nodiscard]] virtual bool hasOwnGraphics() const { return true; }
    // The suppression count of the node's caching.
    [[nodiscard]] virtual bool cachingSuppressed() const { return false; }
    // The matrix the script set as cacheAsBitmapMatrix (node twips to twips), or null. With it the
    // cache is drawn once in that matrix and only transformed when composited.
    [[nodiscard]] virtual const MATRIX* cacheAsBitmapMatrix() const { return nullptr; }
    // The node's bitmap filters, in order.
    [[nodiscard]] virtual const std::vector<const BitmapFilter*>& filters() const = 0;
};

// Whether a node with these reasons and suppression state has an active bitmap cache (any reason,
// not suppressed); asked of the current reasons and of the reasons at the last update.
[[nodiscard]] inline bool hasActiveBitmapCache(const CacheReasons& reasons, bool suppressed) {
    return (reasons.reasons & kCacheAnyReason) != 0 && !suppressed;
}

}  // namespace lumio
