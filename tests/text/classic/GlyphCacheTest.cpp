/*
 * Drives the glyph cache with made-up outlines and bitmaps whose byte costs are known, so that
 * each eviction can be worked out by hand. The helpers build a key, look it up for its bucket and
 * insert there; isCached then probes without changing which entry is oldest. Outline entries show
 * the byte budget and entry limit, while bitmap entries add shared ownership: a reference outside
 * the cache keeps an entry from eviction and expiry. Time is a plain millisecond stamp passed in
 * by the tests, so nothing waits on a clock.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/os/SpinLock.h"
#include "text/classic/GlyphCaches.h"

namespace lumio::classic {
namespace {

// An outline block of `points` points: 80 + 20 x points bytes.
std::unique_ptr<NormalizedOutline> blockOfPoints(uint32_t points) {
    auto outline = std::make_unique<NormalizedOutline>();
    // Only the header's sizes are set, and no point data is written. The two must agree: one point
    // gives 80 + 20 = 100 bytes.
    outline->header.pointCount = points;
    outline->header.totalSize = kNormalizedOutlineHeaderSize + kNormalizedOutlinePointSize * points;
    return outline;
}

// The cache's key of a glyph code.
std::vector<uint32_t> keyOf(const GlyphCache& cache, uint32_t code) {
    // Sized by the cache, since key widths can differ between caches; words past the code stay
    // zero.
    std::vector<uint32_t> key(cache.keyWords(), 0);
    key[0] = 7;
    key[1] = code;
    return key;
}

bool isCached(GlyphCache& cache, uint32_t code) {
    const std::vector<uint32_t> key = keyOf(cache, code);
    // The false leaves recency alone; a touching probe would alter the eviction order under test.
    return cache.lookup(key, false, 0).hit();
}

bool cacheOutline(GlyphCache& cache, uint32_t code, uint32_t points, int32_t stamp = 0) {
    const std::vector<uint32_t> key = keyOf(cache, code);
    // The lookup supplies the bucket that insertion needs. Its hit is not checked, so callers pass
    // codes not yet cached.
    return cache.insertOutline(cache.lookup(key, false, stamp).bucket, key, blockOfPoints(points), stamp);
}

// A 10 x 10 bitmap entry: 32 + 48 + 100 bytes and the node.
GlyphBitmapRef cacheBitmap(GlyphCache& cache, uint32_t code, int32_t stamp = 0) {
    const std::vector<uint32_t> key = keyOf(cache, code);
    GlyphBitmapRef bitmap = GlyphBitmap::create(10, 10);
    EXPECT_TRUE(cache.insertBitmap(cache.lookup(key, false, stamp).bucket, key, bitmap, stamp));
    // The caller's copy is a second reference beside the cache's; discarding it makes the entry
    // evictable.
    return bitmap;
}

TEST(GlyphCache, BudgetEvictsTheLeastRecentlyUsed) {
    // Entries of 80 + 20 + 60 = 160 bytes; four fit in 700.
    auto cache = GlyphCache::create(700, 100, GlyphCache::Sharing::Owned, 13, 3);
    ASSERT_TRUE(cache);
    for (uint32_t code = 0; code < 4; ++code) ASSERT_TRUE(cacheOutline(*cache, code, 1));
    // The same key keyOf builds for code 0 in a three-word cache.
    const uint32_t first[3] = {7, 0, 0};
    EXPECT_TRUE(cache->lookup(first, true, 0).hit());  // touched: now the most recent
    // A fifth entry would make 800 bytes, so the oldest goes: code 1, now that 0 was touched.
    ASSERT_TRUE(cacheOutline(*cache, 4, 1));
    EXPECT_EQ(cache->entryCount(), 4u);
    EXPECT_EQ(cache->bytesInUse(), 640u);
    EXPECT_TRUE(isCached(*cache, 0));
    EXPECT_FALSE(isCached(*cache, 1));
    // A value larger than the whole budget is refused and changes nothing.
    EXPECT_FALSE(cacheOutline(*cache, 9, 40));
    // The refused block needed 80 + 800 + 60 = 940 bytes.
    EXPECT_EQ(cache->bytesInUse(), 640u);
    EXPECT_FALSE(isCached(*cache, 9));
    // An insertion that reaches the entry limit removes the least recent entry.
    auto limited = GlyphCache::create(100000, 3, GlyphCache::Sharing::Owned, 13, 3);
    for (uint32_t code = 0; code < 3; ++code) ASSERT_TRUE(cacheOutline(*limited, code, 1));
    EXPECT_FALSE(isCached(*limited, 0));
    EXPECT_TRUE(isCached(*limited, 1) && isCached(*limited, 2));
    EXPECT_EQ(GlyphCache::create(0, 1, GlyphCache::Sharing::Owned, 13, 3), nullptr);
}

TEST(GlyphCache, BitmapsStillDrawnArePassedOverNotWaitedFor) {
    // Entries of 180 + 60 = 240 bytes; three fit in 800.
    auto cache = GlyphCache::create(800, 100, GlyphCache::Sharing::SharedBitmaps, 13, 3);
    GlyphBitmapRef held = cacheBitmap(*cache, 0);
    for (uint32_t code = 1; code < 8; ++code) cacheBitmap(*cache, code);  // returned refs dropped
    EXPECT_LE(cache->bytesInUse(), 800u);
    EXPECT_TRUE(isCached(*cache, 0));
    // One reference is the cache's, the other is held. Code 0 is the oldest throughout, yet
    // evictions skip it and take 1 to 5 in turn, leaving 0, 6 and 7.
    EXPECT_EQ(held->useCount(), 2);
    EXPECT_TRUE(isCached(*cache, 7) && isCached(*cache, 6));
    EXPECT_FALSE(isCached(*cache, 5));
}

TEST(GlyphCache, EntriesUnusedForThirtySecondsExpire) {
    GlyphCaches caches;
    ASSERT_TRUE(caches.outlines && caches.bitmaps);
    ASSERT_TRUE(cacheOutline(*caches.outlines, 1, 3, 1000));
    GlyphBitmapRef drawn = cacheBitmap(*caches.bitmaps, 1, 1000);
    cacheBitmap(*caches.bitmaps, 2, 1000);
    cacheBitmap(*caches.bitmaps, 3, 20000);
    // Stamped 1000, the entries are 29999 old here and survive; at 31000 they reach 30000 and go.
    caches.expire(30999);
    EXPECT_EQ(caches.stamp, 30999);
    EXPECT_TRUE(isCached(*caches.outlines, 1));
    caches.expire(31000);
    EXPECT_FALSE(isCached(*caches.outlines, 1));
    EXPECT_TRUE(isCached(*caches.bitmaps, 1));  // still drawn
    EXPECT_FALSE(isCached(*caches.bitmaps, 2));
    EXPECT_TRUE(isCached(*caches.bitmaps, 3));
    // With the last outside reference gone, bitmap 1 can expire too; bitmap 3, stamped 20000, is
    // exactly 30000 old at the next call.
    drawn = {};
    caches.expire(50000);
    EXPECT_EQ(caches.bitmaps->entryCount(), 0u);
}

TEST(GlyphCache, BitmapKeySharesWholePixelMovesOnly) {
    GlyphBitmapKeyInput input;
    input.x = 10.25f;
    input.y = -3.5f;
    input.pixelSize = 12;
    const auto key = glyphBitmapKey(input);
    // Fractions of x and y in 1/65536 pixel, packed high and low: 0.25 gives 0x4000 and 0.5 gives
    // 0x8000.
    EXPECT_EQ(key[3], 0x40008000u);
    EXPECT_EQ(key[4], 12u << 16);
    GlyphBitmapKeyInput moved = input;
    moved.x += 3;
    moved.y -= 2;
    EXPECT_EQ(glyphBitmapKey(moved), key);
    moved.x += 0.125f;
    EXPECT_NE(glyphBitmapKey(moved), key);
}

TEST(GlyphCache, WorkersCreateAndReleaseBitmapsUnderTheSpinLock) {
    auto cache = GlyphCache::create(20000, 1000, GlyphCache::Sharing::SharedBitmaps, 13, 3);
    platform::SpinLock lock;
    std::vector<std::thread> workers;
    for (uint32_t w = 0; w < 4; ++w) {
        workers.emplace_back([&cache, &lock, w] {
            for (uint32_t n = 0; n < 2000; ++n) {
                // Four workers with 97 codes each make 388 keys, far more than 20000 bytes hold,
                // so eviction runs while other workers hold bitmaps.
                const uint32_t key[3] = {w, n % 97, 0};
                GlyphBitmapRef use;
                {
                    std::lock_guard guard(lock);
                    GlyphCache::Found found = cache->lookup(key, true, int32_t(n));
                    if (found.hit()) {
                        // The reference is taken under the lock; once it is released, another
                        // worker's insertion may evict the entry.
                        use = GlyphBitmapRef(found.bitmap);
                    } else {
                        use = GlyphBitmap::create(8, 8);
                        (void)cache->insertBitmap(found.bucket, key, use, int32_t(n));
                    }
                }
                // The use is dropped outside the lock, as a worker finishing a row does.
                ASSERT_TRUE(use);
            }
        });
    }
    // Joining first lets the total be read without the lock.
    for (std::thread& worker : workers) worker.join();
    EXPECT_LE(cache->bytesInUse(), 20000u);
}

}  // namespace
}  // namespace lumio::classic
