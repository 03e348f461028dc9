#include "render/window/CacheSurfaceItem.h"

#include "render/gpu/BitmapSurface.h"
#include "render/window/CacheTarget.h"

namespace lumio {

CacheSurfaceItem::CacheSurfaceItem(int32_t kind, CacheTarget& target, const BitmapSurface& surface,
                                   int32_t characterKind)
    : SurfaceBudgetItem(kind, static_cast<size_t>(surface.width()) * surface.height() * 4),
      target_(target),
      surface_(&surface),
      characterKind_(characterKind) {}

size_t CacheSurfaceItem::byteSize() const {
    const size_t own = surface_ ? surface_->byteSize() : 0;
    return own != 0 ? own : SurfaceBudgetItem::byteSize();
}

bool CacheSurfaceItem::canPurge() const {
    if (target_.updating) return false;
    if (characterKind_ == 4 || characterKind_ == 9 || characterKind_ == 14) return false;
    const bool isFilter = kind() == kSurfaceBudgetKindFilterSurface;
    const uint32_t lockBits = isFilter ? kCacheStateFilterLocked : (kCacheStateCacheLocked | kCacheStateDrawnBy3DAncestor);
    return (target_.state & lockBits) == 0;
}

void CacheSurfaceItem::purge() { target_.purgeSurface(surface_); }

}  // namespace lumio
