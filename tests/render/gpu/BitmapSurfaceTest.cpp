/*
 * Checks how bitmap surfaces lock, clip, clear and guard their pixels. Locks nest: the first fixes
 * the rectangle, lockedBits is null outside a lock, and the last unlock commits. A sub-surface
 * holds a lock on its parent for as long as it lives and addresses the parent's memory directly.
 */
#include <gtest/gtest.h>

#include "render/gpu/BitmapSurface.h"

namespace lumio {
namespace {

// Counts commits, so that the test sees which unlock publishes the pixels.
class CountingSurface final : public BitmapSurface {
public:
    // The base is constructed before storage_, so it first gets no pixels; setBacking follows in
    // the body, once the vector exists. Format 2 takes 4 bytes a pixel.
    CountingSurface(int32_t width, int32_t height) : BitmapSurface(nullptr, width, height, 2, 0), storage_(width * height * 4) {
        setBacking(storage_.data(), width * 4, storage_.data() + storage_.size());
    }
    bool isValid() const override { return true; }
    int commits = 0;

protected:
    void commit(uint32_t) override { ++commits; }

private:
    std::vector<uint8_t> storage_;
};

TEST(BitmapSurfaceTest, LockClipsCountsAndCommitsOnce) {
    CountingSurface surface(10, 10);
    EXPECT_EQ(surface.lockedBits(), nullptr);
    const SRECT outside{20, 30, 0, 10};
    // A rectangle wholly outside fails without raising the count, so no unlock is owed for it.
    EXPECT_FALSE(surface.lock(&outside));
    EXPECT_EQ(surface.lockCount(), 0);
    const SRECT overhanging{-5, 20, -5, 20};
    ASSERT_TRUE(surface.lock(&overhanging, 3));
    EXPECT_EQ(surface.lockRect(), (SRECT{0, 10, 0, 10}));
    const SRECT inner{2, 4, 2, 4};
    ASSERT_TRUE(surface.lock(&inner, 7));
    EXPECT_EQ(surface.lockCount(), 2);
    EXPECT_EQ(surface.lockRect(), (SRECT{0, 10, 0, 10}));  // a nested lock keeps the first rectangle
    EXPECT_EQ(surface.lockFlag(), 7);
    EXPECT_NE(surface.lockedBits(), nullptr);
    surface.unlock();
    EXPECT_EQ(surface.commits, 0);
    surface.unlock();
    EXPECT_EQ(surface.commits, 1);
    EXPECT_EQ(surface.lockedBits(), nullptr);
}

TEST(BitmapSurfaceTest, SubSurfaceLooksIntoItsParent) {
    auto parent = MemoryBitmapSurface::create(100, 10, 2);
    ASSERT_TRUE(parent);
    ASSERT_TRUE(parent->lock());
    uint8_t* parentBits = parent->lockedBits();
    {
        const SRECT rect{2, 6, 3, 5};
        // Construction locks the parent, raising its count to 2, and leaving this scope drops it
        // back to 1.
        BitmapSubSurface sub(*parent, &rect);
        EXPECT_EQ(sub.width(), 4);
        EXPECT_EQ(sub.height(), 2);
        EXPECT_EQ(sub.flags(), kSurfaceFlagCpuMemory);
        EXPECT_EQ(parent->lockCount(), 2);
        ASSERT_TRUE(sub.lock());
        // Row 3 at 100 * 4 = 400 bytes a row, plus column 2 at 4 bytes, is 1208 bytes into the
        // parent.
        EXPECT_EQ(sub.lockedBits(), parentBits + 3 * 400 + 2 * 4);
        sub.clearRect();
        sub.unlock();
    }
    EXPECT_EQ(parent->lockCount(), 1);
    parent->unlock();
}

TEST(BitmapSurfaceTest, ClearRectAndDescribe) {
    auto surface = MemoryBitmapSurface::create(4, 3, 0);
    ASSERT_TRUE(surface);
    ASSERT_TRUE(surface->lock());
    std::fill(surface->lockedBits(), surface->pixelEnd(), 0xff);
    surface->unlock();
    // The right edge 9 is clipped to the width 4, so columns 1 to 3 of row 1 are cleared.
    const SRECT rect{1, 9, 1, 2};
    surface->clearRect(&rect);
    SurfacePixelView view;
    ASSERT_TRUE(surface->describePixels(view));
    EXPECT_EQ(view.formatCode, 4);
    // Format 0 takes 2 bytes a pixel: 4 * 2 = 8 a row, and 24 for three rows.
    EXPECT_EQ(view.rowBytes, 8);
    ASSERT_TRUE(surface->lock());
    const uint8_t* bits = surface->lockedBits();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool cleared = y == 1 && x >= 1;
            EXPECT_EQ(bits[y * 8 + x * 2], cleared ? 0 : 0xff) << x << "," << y;
        }
    }
    surface->unlock();
    EXPECT_EQ(surface->byteSize(), 24u);
    EXPECT_FALSE(MemoryBitmapSurface::create(0, 5, 2));
}

TEST(BitmapSurfaceDeathTest, OverwrittenGuardStopsTheProcess) {
    // The cast below works because the value sits at the very start of the field.
    GuardedField<int32_t> field(42);
    EXPECT_EQ(field.get(), 42);
    // Overwrite the value without its check copy, as a stray write would.
    *reinterpret_cast<int32_t*>(&field) = 43;
    // The death test runs get() in a child process and matches this text against its error output.
    EXPECT_DEATH((void)field.get(), "guarded surface field");
}

}  // namespace
}  // namespace lumio
