#pragma once

#include "render/bitmap/BitmapCache.h"

namespace lumio {

class BitmapSurface;
class CacheTarget;

// Bitmap cache kinds of a cache target's surfaces, and of the texture GPU frames place it from.
inline constexpr int32_t kCacheKindFilterSurface = 5;
inline constexpr int32_t kCacheKindCacheSurface = 12;
inline constexpr int32_t kCacheKindCacheTexture = 18;

// The bitmap cache record of a cache target's cache or filter surface. It refuses purging while the
// target is being redrawn, for the node kinds that must keep their caches (4, 9 and 14), and while
// its surface is locked. Purging drops both surfaces of the target (and so both its items).
class CacheSurfaceItem final : public BitmapCacheItem {
public:
    CacheSurfaceItem(BitmapCache& cache, int32_t kind, CacheTarget& target, const BitmapSurface& surface,
                     int32_t characterKind);

    [[nodiscard]] uint32_t byteSize() const override;
    [[nodiscard]] bool canPurge() const override;
    void purge() override;
    // The target re-creates its surfaces at its next update; nothing is built here.
    void build() override {}
    [[nodiscard]] const BitmapSurface* surface() const { return surface_; }

private:
    CacheTarget& target_;
    const BitmapSurface* surface_;
    int32_t characterKind_;
};

// The bitmap cache record of the textures a cache target is placed from in GPU frames (its uploaded
// pixels, or its picture and filter output drawn on the GPU): four bytes a texel. It refuses purging
// while the target is being updated; purging drops the textures, which the next GPU frame uploads or
// draws again.
class CacheTextureItem final : public BitmapCacheItem {
public:
    CacheTextureItem(BitmapCache& cache, CacheTarget& target);

    [[nodiscard]] uint32_t byteSize() const override;
    [[nodiscard]] bool canPurge() const override;
    void purge() override;
    void build() override {}

private:
    CacheTarget& target_;
};

}  // namespace lumio
