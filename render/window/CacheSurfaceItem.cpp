/*
 * Lets the bitmap cache weigh and evict a cache target's surfaces and textures. Sizes and lock
 * state are read when asked, and a purge is handed back to the target, which drops the pixels
 * itself. The items own neither target nor surface, so both must outlive them.
 */
#include "render/window/CacheSurfaceItem.h"

#include <algorithm>
#include <limits>

#include "render/gpu/BitmapSurface.h"
#include "render/window/CacheTarget.h"

namespace lumio {

CacheSurfaceItem::CacheSurfaceItem(BitmapCache& cache, int32_t kind, CacheTarget& target, const BitmapSurface& surface,
                                   int32_t characterKind)
    : BitmapCacheItem(cache, kind), target_(target), surface_(&surface), characterKind_(characterKind) {}

uint32_t CacheSurfaceItem::byteSize() const {
    // The surface's own size when it knows one, else four bytes a pixel.
    size_t bytes = surface_->byteSize();
    if (bytes == 0) bytes = static_cast<size_t>(surface_->width()) * static_cast<size_t>(surface_->height()) * 4;
    // Clamped so a huge surface cannot wrap to a small size: 40000 x 40000 x 4 is 6400000000,
    // reported as 4294967295.
    return static_cast<uint32_t>(std::min<size_t>(bytes, std::numeric_limits<uint32_t>::max()));
}

bool CacheSurfaceItem::canPurge() const {
    if (target_.updating) return false;
    if (characterKind_ == 4 || characterKind_ == 9 || characterKind_ == 14) return false;
    const bool isFilter = kind() == kCacheKindFilterSurface;
    const uint32_t lockBits = isFilter ? kCacheStateFilterLocked : (kCacheStateCacheLocked | kCacheStateDrawnBy3DAncestor);
    return (target_.state & lockBits) == 0;
}

// The target resets its items during this call, so no member may be touched afterwards.
void CacheSurfaceItem::purge() { target_.purgeSurface(surface_); }

CacheTextureItem::CacheTextureItem(BitmapCache& cache, CacheTarget& target)
    : BitmapCacheItem(cache, kCacheKindCacheTexture), target_(target) {}

uint32_t CacheTextureItem::byteSize() const { return target_.gpuTextureBytes(); }

// Surface locks and character kinds do not hold back the textures.
bool CacheTextureItem::canPurge() const { return !target_.updating; }

void CacheTextureItem::purge() { target_.releaseGpuTexture(); }

}  // namespace lumio
