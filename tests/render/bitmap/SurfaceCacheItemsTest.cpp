#include <gtest/gtest.h>

#include <memory>

#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/SurfaceCacheItems.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {
namespace {

// A player's scratch surface, lent out or back.
class ScratchPlayer final : public ScratchSurfaceHolder {
public:
    explicit ScratchPlayer(BitmapCache& cache) : surface(MemoryBitmapSurface::create(40, 30, 2)) {
        ScratchSurfaceCacheItem::attachTo(*surface, cache, *this);
    }
    [[nodiscard]] bool scratchSurfaceLent() const override { return lent; }
    void releaseScratchSurface() override { surface.reset(); }

    std::unique_ptr<MemoryBitmapSurface> surface;
    bool lent = true;
};

TEST(SurfaceCacheItemsTest, ScratchSurfaceGoesOnlyWhenBackAndDisplaySurfacesStay) {
    BitmapCache cache(1);
    ScratchPlayer player(cache);
    auto display = MemoryBitmapSurface::create(64, 16, 0);
    SurfaceCacheItem::attachTo(*display, cache, kDisplaySurfaceCacheKind);
    EXPECT_EQ(cache.bytes(kDisplaySurfaceCacheKind), 64u * 16 * 2);
    EXPECT_EQ(cache.count(kDisplaySurfaceCacheKind), 1u);
    EXPECT_EQ(cache.bytes(kScratchSurfaceCacheKind), 40u * 30 * 4);

    // Lent out: a release of the whole cache leaves both.
    cache.setClock(1000);
    EXPECT_EQ(cache.purgeOlderThan(1000), 0u);
    ASSERT_NE(player.surface, nullptr);
    EXPECT_EQ(cache.bytes(kScratchSurfaceCacheKind), 40u * 30 * 4);
    // Given back: the same release frees the scratch surface, never the display surface.
    player.lent = false;
    EXPECT_EQ(cache.purgeOlderThan(1000), 40u * 30 * 4);
    EXPECT_EQ(player.surface, nullptr);
    EXPECT_EQ(cache.bytes(kScratchSurfaceCacheKind), 0u);
    EXPECT_EQ(cache.count(kScratchSurfaceCacheKind), 0u);
    EXPECT_EQ(cache.purgeBytes(1u << 30), 0u);
    EXPECT_EQ(cache.bytes(kDisplaySurfaceCacheKind), 64u * 16 * 2);
    // The display surface's bytes leave the total with the surface.
    display.reset();
    EXPECT_EQ(cache.bytes(kDisplaySurfaceCacheKind), 0u);
    EXPECT_EQ(cache.head(), nullptr);
}

}  // namespace
}  // namespace lumio
