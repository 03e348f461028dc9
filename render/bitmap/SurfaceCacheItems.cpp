/*
 * Makes cache items that count the bytes of bitmap surfaces, inserts them into the cache and hands
 * them to the surface as its attachment. The scratch kind also carries the holder it was made for.
 */
#include "render/bitmap/SurfaceCacheItems.h"

#include <memory>

namespace lumio {

SurfaceCacheItem::SurfaceCacheItem(BitmapCache& cache, int32_t kind, uint32_t byteSize)
    : BitmapCacheItem(cache, kind), byteSize_(byteSize) {}

// The size is read once, so the item does not follow a surface that changes later. The caller owns
// the returned item.
std::unique_ptr<SurfaceCacheItem> SurfaceCacheItem::counting(const BitmapSurface& surface, BitmapCache& cache,
                                                             int32_t kind) {
    std::unique_ptr<SurfaceCacheItem> item(new SurfaceCacheItem(cache, kind, static_cast<uint32_t>(surface.byteSize())));
    item->insert();
    return item;
}

void SurfaceCacheItem::attachTo(BitmapSurface& surface, BitmapCache& cache, int32_t kind) {
    surface.setAttachment(counting(surface, cache, kind));
}

ScratchSurfaceCacheItem::ScratchSurfaceCacheItem(BitmapCache& cache, ScratchSurfaceHolder& holder, uint32_t byteSize)
    : BitmapCacheItem(cache, kScratchSurfaceCacheKind), holder_(holder), byteSize_(byteSize) {}

void ScratchSurfaceCacheItem::attachTo(BitmapSurface& surface, BitmapCache& cache, ScratchSurfaceHolder& holder) {
    std::unique_ptr<ScratchSurfaceCacheItem> item(
        new ScratchSurfaceCacheItem(cache, holder, static_cast<uint32_t>(surface.byteSize())));
    // Inserted first, since the move below leaves this pointer empty.
    item->insert();
    surface.setAttachment(std::move(item));
}

}  // namespace lumio
