#pragma once

#include "render/bitmap/BitmapCache.h"
#include "render/gpu/BitmapSurface.h"

#include <cstdint>
#include <memory>

namespace lumio {

// The memory kinds these items are counted under.
inline constexpr int32_t kBitmapDataSurfaceCacheKind = 3;
inline constexpr int32_t kBitmapScaledCopyCacheKind = 6;
inline constexpr int32_t kBitmapCloneSurfaceCacheKind = 7;
inline constexpr int32_t kDisplaySurfaceCacheKind = 11;
inline constexpr int32_t kScratchSurfaceCacheKind = 14;

// The pixels of a render surface that must stay (the view's display surfaces, native bitmap surfaces):
// counted in the player's cache under its kind for as long as the surface lives, never purged. Either
// the surface owns the item (its attachment), so the count goes with the surface, or the surface's
// owner keeps the item beside it.
class SurfaceCacheItem final : public BitmapCacheItem, public SurfaceAttachment {
public:
    // Makes the item of surface, counted from now on, and hands it to the surface.
    static void attachTo(BitmapSurface& surface, BitmapCache& cache, int32_t kind);
    // The item of surface, counted from now on until it is destroyed.
    [[nodiscard]] static std::unique_ptr<SurfaceCacheItem> counting(const BitmapSurface& surface, BitmapCache& cache,
                                                                    int32_t kind);

    [[nodiscard]] uint32_t byteSize() const override { return byteSize_; }
    [[nodiscard]] bool canPurge() const override { return false; }
    void purge() override {}
    void build() override {}

private:
    SurfaceCacheItem(BitmapCache& cache, int32_t kind, uint32_t byteSize);
    uint32_t byteSize_;
};

// The player side of its scratch surface: lent out to a painter or back with the player.
class ScratchSurfaceHolder {
public:
    virtual ~ScratchSurfaceHolder() = default;
    [[nodiscard]] virtual bool scratchSurfaceLent() const = 0;
    // Lets the scratch surface go (and with it this item).
    virtual void releaseScratchSurface() = 0;
};

// The player's scratch surface in its cache: purgeable only while the surface is back with the player;
// the purge releases the surface. The surface owns the item.
class ScratchSurfaceCacheItem final : public BitmapCacheItem, public SurfaceAttachment {
public:
    static void attachTo(BitmapSurface& surface, BitmapCache& cache, ScratchSurfaceHolder& holder);

    [[nodiscard]] uint32_t byteSize() const override { return byteSize_; }
    [[nodiscard]] bool canPurge() const override { return !holder_.scratchSurfaceLent(); }
    // Destroys the surface and so this item: nothing of the item is used after the call.
    void purge() override { holder_.releaseScratchSurface(); }
    void build() override {}

private:
    ScratchSurfaceCacheItem(BitmapCache& cache, ScratchSurfaceHolder& holder, uint32_t byteSize);
    ScratchSurfaceHolder& holder_;
    uint32_t byteSize_;
};

}  // namespace lumio
