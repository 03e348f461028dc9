// Cached surfaces: a cached node looks like the uncached one, moves and scrolls move pixels
// instead of repainting them, the bitmap cache may drop surfaces, and filters run on the cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/ImageDecodeHost.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/bitmap/SurfaceScroll.h"
#include "render/window/CacheSurfaceItem.h"
#include "support/StandInTree.h"
#include "support/WindowFakes.h"

namespace lumio::test {
namespace {

constexpr int32_t kCacheStageWidth = 80;
constexpr int32_t kCacheStageHeight = 64;

// A stage with a background square, a cacheable pair of shapes and a shape on top.
struct CacheStage {
    explicit CacheStage(int32_t shift, uint32_t format = 2)
        : context(kCacheStageWidth, kCacheStageHeight, format), window(&player) {
        player.cache = &bitmapCache;
        window.setTree(&tree);
        window.setView(&view);
        window.setDisplayContext(&context);
        window.bindRootPlayer();
        window.setBackgroundColor(0xf0e0d0, -1);
        window.setStageMatrix({0, kCacheStageWidth * 20, 0, kCacheStageHeight * 20}, view.viewRect(), shift, kScaleModeShowAll);
        StandInNode& below = tree.add();
        below.shapes.push_back({polygonPath({{0, 0}, {40, 0}, {40, 30}, {0, 30}}), 0xff3060a0});
        below.moveTo(4, 6);
        StandInNode& cached = tree.add();
        cached.shapes.push_back({ellipsePath(12, 10, 11, 8), 0xc0a02010});
        cached.shapes.push_back({polygonPath({{2, 2}, {26.5, 5.25}, {8.75, 19}}), 0x8020c040});
        cached.moveTo(20, 14);
        StandInNode& above = tree.add();
        above.shapes.push_back({ellipsePath(0, 0, 6, 6), 0xff202020});
        above.moveTo(50, 40);
    }
    StandInNode& cached() { return tree.node(1); }
    void cache(uint32_t reasons = kCacheAsBitmap) {
        CacheReasons r;
        r.reasons = reasons;
        tree.setCacheReasons(cached(), window, r);
    }
    void frame() {
        window.requestCalc();
        window.render();
        window.clearCompositorDirty();
    }
    [[nodiscard]] std::vector<uint32_t> pixels() { return surfaceArgb(context.surface()); }

    FakePlayer player;
    BitmapCache bitmapCache;
    FakeView view{{0, kCacheStageWidth, 0, kCacheStageHeight}};
    FakeContext context;
    StandInTree tree;
    DisplayList window;
};

TEST(CachedSurfacesTest, CachedNodeLooksLikeTheUncachedOne) {
    struct Case {
        double x, y;
        int32_t shift;
        bool opaque;
        // Painting into a premultiplied cache and compositing it rounds once more per layer than
        // painting straight onto the stage.
        int32_t tolerance;
        uint32_t format;
    };
    // 16-bit windows: the uncached painting dithers, the composited cache does not, and the shapes
    // above the cache are painted in a second pass that dithers the edge pixels it reads back once
    // more (up to three 5-bit steps).
    const Case cases[] = {{20, 14, 0, true, 0, 2},      {20, 14, 2, true, 0, 2},     {21.25, 13.5, 2, true, 1, 2},
                          {33.65, 9.05, 4, true, 1, 2}, {-5, -3, 2, true, 0, 2},     {20, 14, 2, false, 2, 2},
                          {21.25, 13.5, 4, false, 2, 2}, {20, 14, 2, true, 24, 0},   {21.25, 13.5, 2, false, 24, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.x) + ", " + std::to_string(c.y) + " shift " + std::to_string(c.shift) +
                     (c.opaque ? " opaque" : " translucent") + " format " + std::to_string(c.format));
        CacheStage cachedStage(c.shift, c.format);
        CacheStage plain(c.shift, c.format);
        for (CacheStage* stage : {&cachedStage, &plain}) {
            if (c.opaque) {
                for (FilledPath& shape : stage->cached().shapes) shape.color |= 0xff000000u;
            }
            stage->cached().moveTo(c.x, c.y);
        }
        cachedStage.cache();
        cachedStage.frame();
        ASSERT_NE(cachedStage.cached().cache->surface(), nullptr);
        plain.frame();
        EXPECT_LE(largestDifference(cachedStage.pixels(), plain.pixels()), c.tolerance);
    }
}

TEST(CachedSurfacesTest, WholePixelMovesReuseTheCache) {
    for (const int32_t shift : {0, 2}) {
        CacheStage stage(shift);
        stage.cache();
        stage.frame();
        const int64_t drawn = stage.cached().cache->pixelsRedrawn;
        EXPECT_GT(drawn, 0);
        stage.cached().moveTo(27, 9);
        stage.frame();
        EXPECT_EQ(stage.cached().cache->pixelsRedrawn, drawn);
        // A move below the pixel grid (there is none at factor 1) changes the picture in the
        // cache: redrawn.
        stage.cached().moveTo(27.25, 9);
        stage.frame();
        EXPECT_EQ(stage.cached().cache->pixelsRedrawn > drawn, shift != 0);
        // The incremental result equals a fresh frame of the final scene.
        CacheStage fresh(shift);
        fresh.cache();
        fresh.cached().moveTo(27.25, 9);
        fresh.frame();
        EXPECT_EQ(stage.pixels(), fresh.pixels());
    }
}

TEST(CachedSurfacesTest, ChangesInsideAndAroundACacheEndEqualToAFreshFrame) {
    for (const int32_t shift : {0, 2}) {
        SCOPED_TRACE("shift " + std::to_string(shift));
        CacheStage stage(shift);
        stage.cache();
        stage.frame();
        // The cached node's own content changes in place, then it moves, then a node above moves.
        stage.cached().shapes[0].color = 0xff10a0ff;
        stage.cached().ownContentChanged = true;
        stage.frame();
        stage.cached().moveTo(30, 20);
        stage.frame();
        stage.tree.node(2).moveTo(35, 25);
        stage.frame();

        CacheStage fresh(shift);
        fresh.cached().shapes[0].color = 0xff10a0ff;
        fresh.cached().moveTo(30, 20);
        fresh.tree.node(2).moveTo(35, 25);
        fresh.cache();
        fresh.frame();
        EXPECT_EQ(stage.pixels(), fresh.pixels());
    }
}

TEST(CachedSurfacesTest, CacheAsBitmapMatrixDrawsOnceAndTransformsWhenCompositing) {
    CacheStage stage(2);
    stage.cached().hasScriptCacheMatrix = true;
    stage.cached().scriptCacheMatrix.setScaleFloat(1.0f, 1.0f);
    stage.cache();
    stage.frame();
    CacheTarget& target = *stage.cached().cache;
    const int64_t drawn = target.pixelsRedrawn;
    EXPECT_GT(drawn, 0);

    // At a whole-pixel position without rotation the cache is copied: as good as a plain cache.
    CacheStage plain(2);
    plain.frame();
    EXPECT_LE(largestDifference(stage.pixels(), plain.pixels()), 2);

    // Moved, rotated and scaled: composited as a bitmap, never redrawn.
    struct Placement {
        double scale, degrees, x, y;
    };
    for (const Placement& p : {Placement{1, 0, 31, 7}, Placement{1, 30, 30, 10}, Placement{0.75, -45, 24.5, 30.25}}) {
        SCOPED_TRACE("rotated " + std::to_string(p.degrees));
        stage.cached().place(p.scale, p.degrees, p.x, p.y);
        stage.frame();
        EXPECT_EQ(target.pixelsRedrawn, drawn);
        // Close to drawing the node with the same placement directly: the bitmap is sampled at
        // pixel centres, so edges differ while the interior matches.
        CacheStage direct(2);
        direct.cached().place(p.scale, p.degrees, p.x, p.y);
        direct.frame();
        const auto ours = stage.pixels(), expected = direct.pixels();
        int32_t far = 0;
        for (size_t i = 0; i < ours.size(); ++i) far += channelDiff(ours[i], expected[i]) > 64;
        EXPECT_LT(far, 10);
        EXPECT_GE(compareImages(ours, expected, kCacheStageWidth, kCacheStageHeight).psnr, 35.0);
    }
}

TEST(CachedSurfacesTest, ScrollMovesPixelsAndRepaintsTheExposedStrips) {
    // A container (kind 6, no graphics of its own) with a 40 x 30 pixel scroll rectangle.
    const auto scrolled = [](CacheStage& stage, int32_t scrollX, int32_t scrollY) {
        CacheReasons r;
        r.reasons = kCacheAsBitmap | kCacheScrollRect;
        r.scrollX = scrollX * 20;
        r.scrollY = scrollY * 20;
        r.scrollWidth = 40 * 20;
        r.scrollHeight = 30 * 20;
        stage.tree.setCacheReasons(stage.cached(), stage.window, r);
        stage.cached().kind = 6;
        stage.cached().ownGraphics = false;
    };
    CacheStage stage(2);
    scrolled(stage, 0, 0);
    stage.frame();
    CacheTarget& target = *stage.cached().cache;
    EXPECT_EQ(target.cacheWidth, 40);
    EXPECT_EQ(target.cacheHeight, 30);
    const int64_t before = target.pixelsRedrawn;
    // The origin moves by (-3, 2): the content moves right 3 and up 2.
    scrolled(stage, -3, 2);
    stage.frame();
    // Two strips, their shared corner painted once.
    EXPECT_EQ(target.pixelsRedrawn - before, 3 * 30 + 40 * 2 - 3 * 2);

    CacheStage fresh(2);
    scrolled(fresh, -3, 2);
    fresh.frame();
    EXPECT_EQ(stage.pixels(), fresh.pixels());
}

TEST(CachedSurfacesTest, ScrollRectAndBackgroundWithoutABitmapDrawStraightIn) {
    // A 20 x 16 pixel scroll rectangle scrolled by (4, 2) over an opaque green background: no cache
    // bitmap, the content clipped to the rectangle.
    for (const uint32_t extra : {0u, kCacheOpaqueBackground}) {
        SCOPED_TRACE(extra ? "with background" : "clip only");
        CacheStage stage(2);
        CacheReasons r;
        r.reasons = kCacheScrollRect | extra;
        r.scrollX = 4 * 20;
        r.scrollY = 2 * 20;
        r.scrollWidth = 20 * 20;
        r.scrollHeight = 16 * 20;
        r.opaqueBackgroundColor = 0xff00ff00;
        stage.cached().shapes = {{polygonPath({{0, 0}, {40, 0}, {40, 8}, {0, 8}}), 0xff0000ff}};
        stage.tree.setCacheReasons(stage.cached(), stage.window, r);
        stage.frame();
        EXPECT_EQ(stage.cached().cache->surface(), nullptr);
        const auto p = stage.pixels();
        const auto at = [&](int32_t x, int32_t y) { return p[static_cast<size_t>(y) * kCacheStageWidth + x]; };
        // The node sits at (20, 14): the bar shows from its row 2 up to row 8, minus 2 for the scroll.
        EXPECT_EQ(at(25, 16), 0xff0000ffu);
        EXPECT_EQ(at(39, 19), 0xff0000ffu);
        // Right of the rectangle the bar is clipped away: the square below shows.
        EXPECT_EQ(at(42, 16), 0xff3060a0u);
        // Below the bar, inside the rectangle: the background, or what lies below without one.
        EXPECT_EQ(at(30, 26), extra ? 0xff00ff00u : 0xff3060a0u);
    }
}

TEST(CachedSurfacesTest, OpaqueBackgroundCachesTakeTheWindowsOwnFormat) {
    struct Case {
        uint32_t windowFormat;
        uint32_t reasons;
        uint32_t cacheFormat;
    };
    // Without alpha to keep, the cache is 16 bits on a 16-bit window and opaque 32 bits on a 32-bit one.
    const Case cases[] = {{0, kCacheAsBitmap | kCacheOpaqueBackground, 0},
                          {2, kCacheAsBitmap | kCacheOpaqueBackground, 1},
                          {0, kCacheAsBitmap, 2},
                          {2, kCacheAsBitmap, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("window format " + std::to_string(c.windowFormat) + " reasons " + std::to_string(c.reasons));
        CacheStage stage(2, c.windowFormat);
        stage.cache(c.reasons);
        CacheReasons r;
        r.reasons = c.reasons;
        r.opaqueBackgroundColor = 0x00ff00;
        stage.tree.setCacheReasons(stage.cached(), stage.window, r);
        stage.frame();
        ASSERT_NE(stage.cached().cache->surface(), nullptr);
        EXPECT_EQ(stage.cached().cache->surface()->format(), c.cacheFormat);
        // A corner of the cache that no shape covers: the background, or without one the square below
        // (dithered on a 16-bit window).
        const auto p = stage.pixels();
        const uint32_t corner = p[static_cast<size_t>(31) * kCacheStageWidth + 21];
        if ((c.reasons & kCacheOpaqueBackground) != 0) {
            EXPECT_EQ(corner, 0xff00ff00u);
        } else {
            EXPECT_LE(channelDiff(corner, 0xff3060a0u), c.windowFormat == 0 ? 12 : 0);
        }
        // A later frame over the kept cache shows the same.
        stage.cached().changed = true;
        stage.frame();
        EXPECT_EQ(stage.pixels(), p);
    }
}

TEST(CachedSurfacesTest, ShiftingCachedGeometryKeepsEmptyRectanglesEmpty) {
    CacheTarget target(nullptr, nullptr, nullptr);
    target.originX = 8;
    target.cacheRect = {8, 24, 4, 12};
    target.visibleRect = SRECT{};
    target.deviceBounds = {0, 16, 0, 8};
    target.shiftCachedGeometry(-4, INT32_MAX);
    EXPECT_EQ(target.originX, 4);
    EXPECT_EQ(target.cacheRect, (SRECT{4, 20, INT32_MAX, INT32_MAX}));
    EXPECT_TRUE(target.visibleRect.isEmpty());
    EXPECT_EQ(target.deviceBounds.xmax, 12);
}

TEST(CachedSurfacesTest, HitTestsFollowTheScrollRectangleClip) {
    // A 20 x 16 pixel scroll rectangle at (20, 14), plain and rotated by 45 degrees about its corner.
    struct Case {
        double degrees;
        SPOINT point;  // device pixels
        bool ignoreBounds;
        bool expected;
    };
    const Case cases[] = {
        {0, {25, 20}, false, true},   {0, {41, 20}, false, false}, {0, {19, 20}, true, false},
        {45, {20, 20}, false, true},  {45, {30, 16}, false, false}, {45, {14, 22}, false, true},
        {45, {33, 33}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees at " + std::to_string(c.point.x) + ", " +
                     std::to_string(c.point.y));
        CacheStage stage(2);
        CacheReasons r;
        r.reasons = kCacheScrollRect;
        r.scrollWidth = 20 * 20;
        r.scrollHeight = 16 * 20;
        stage.cached().place(1, c.degrees, 20, 14);
        stage.tree.setCacheReasons(stage.cached(), stage.window, r);
        stage.frame();
        EXPECT_EQ(stage.cached().cache->hitTestCache({c.point.x * 4 + 2, c.point.y * 4 + 2}, c.ignoreBounds), c.expected);
    }
}

TEST(CachedSurfacesTest, ScrollSurfaceMovesRowsAndColumns) {
    struct Case {
        int32_t dx, dy;
    };
    for (const Case& c : {Case{3, -2}, Case{-2, 3}, Case{0, 4}, Case{-4, 0}, Case{9, 0}, Case{0, 0}}) {
        auto surface = MemoryBitmapSurface::create(8, 6, 2);
        ASSERT_TRUE(surface->lock());
        auto* words = reinterpret_cast<uint32_t*>(surface->lockedBits());
        for (uint32_t i = 0; i < 48; ++i) words[i] = i + 1;
        surface->unlock();
        scrollSurface(*surface, c.dx, c.dy, 6, 8);
        ASSERT_TRUE(surface->lock());
        for (int32_t y = 0; y < 6; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                const int32_t fromX = x - c.dx, fromY = y - c.dy;
                const bool movedIn = fromX >= 0 && fromX < 8 && fromY >= 0 && fromY < 6 && std::abs(c.dx) < 8;
                const uint32_t expected = movedIn ? static_cast<uint32_t>(fromY * 8 + fromX + 1) : static_cast<uint32_t>(y * 8 + x + 1);
                EXPECT_EQ(words[y * 8 + x], expected) << c.dx << ", " << c.dy << " at " << x << ", " << y;
            }
        }
        surface->unlock();
    }
}

TEST(CachedSurfacesTest, PurgedSurfacesAreRecreatedNextFrame) {
    struct Case {
        const char* name;
        std::function<void(BitmapCache&)> purge;
    };
    const Case cases[] = {
        {"bytes on demand", [](BitmapCache& cache) { EXPECT_GT(cache.purgeBytes(1), 0u); }},
        {"everything purgeable", [](BitmapCache& cache) { EXPECT_GT(cache.purgeOlderThan(0xFFFFFFFFu), 0u); }},
        {"aged out", [](BitmapCache& cache) {
             for (uint32_t frame = 0; frame <= cache.maxAge(); ++frame) cache.tick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CacheStage stage(2);
        stage.cache();
        stage.frame();
        const auto picture = stage.pixels();
        EXPECT_EQ(stage.bitmapCache.count(kCacheKindCacheSurface), 1u);
        EXPECT_GT(stage.bitmapCache.bytes(kCacheKindCacheSurface), 0u);
        const int32_t created = stage.view.surfacesCreated;
        c.purge(stage.bitmapCache);
        EXPECT_EQ(stage.cached().cache->surface(), nullptr);
        EXPECT_EQ(stage.bitmapCache.bytes(0), 0u);
        EXPECT_EQ(stage.bitmapCache.count(kCacheKindCacheSurface), 0u);
        // Something else on the stage changes; the cache comes back and draws the same.
        stage.tree.node(2).moveTo(51, 40);
        stage.frame();
        stage.tree.node(2).moveTo(50, 40);
        stage.frame();
        EXPECT_EQ(stage.view.surfacesCreated, created + 1);
        EXPECT_NE(stage.cached().cache->surface(), nullptr);
        EXPECT_EQ(stage.bitmapCache.count(kCacheKindCacheSurface), 1u);
        EXPECT_EQ(stage.pixels(), picture);
    }
}

TEST(CachedSurfacesTest, ShrinkingCachesKeepTheirSurfaceUntilUnderThreeQuartersUsed) {
    CacheStage stage(0);
    const auto square = [&](double side) {
        stage.cached().shapes.assign(1, {polygonPath({{0, 0}, {side, 0}, {side, side}, {0, side}}), 0xff804020});
        stage.cached().ownContentChanged = true;
        stage.cached().changed = true;
        stage.frame();
    };
    stage.cache();
    square(40);
    ASSERT_NE(stage.cached().cache->surface(), nullptr);
    const int32_t side = stage.cached().cache->surface()->width();
    // About 90% a side (81% of the area): the same surface. About 80% (64%): a new one of the new size.
    const int32_t created = stage.view.surfacesCreated;
    square(36);
    EXPECT_EQ(stage.view.surfacesCreated, created);
    EXPECT_EQ(stage.cached().cache->surface()->width(), side);
    square(32);
    ASSERT_NE(stage.cached().cache->surface(), nullptr);
    EXPECT_EQ(stage.view.surfacesCreated, created + 1);
    EXPECT_LT(stage.cached().cache->surface()->width(), side);
    EXPECT_EQ(stage.cached().cache->surface()->width(), stage.cached().cache->cacheWidth);
}

TEST(CachedSurfacesTest, GpuCachesAreMadeAtExactlyTheNeededSize) {
    CacheStage stage(0);
    stage.player.mode = WindowPlayer::kRenderModeGpu;
    const auto square = [&](double side) {
        stage.cached().shapes.assign(1, {polygonPath({{0, 0}, {side, 0}, {side, side}, {0, side}}), 0xff804020});
        stage.cached().ownContentChanged = true;
        stage.cached().changed = true;
        stage.frame();
    };
    stage.cache();
    square(40);
    ASSERT_NE(stage.cached().cache->surface(), nullptr);
    const int32_t created = stage.view.surfacesCreated;
    // One pixel less a side, which a CPU cache keeps its surface for: a new surface of the new size.
    square(39);
    ASSERT_NE(stage.cached().cache->surface(), nullptr);
    EXPECT_EQ(stage.view.surfacesCreated, created + 1);
    EXPECT_EQ(stage.cached().cache->surface()->width(), stage.cached().cache->cacheWidth);
    EXPECT_EQ(stage.cached().cache->surface()->height(), stage.cached().cache->cacheHeight);
    square(39);
    EXPECT_EQ(stage.view.surfacesCreated, created + 1) << "the same size keeps its surface";
}

TEST(CachedSurfacesTest, KindsThatMustKeepTheirCachesAreNeverPurged) {
    CacheStage stage(2);
    stage.cached().kind = 9;
    stage.cache();
    stage.frame();
    ASSERT_NE(stage.cached().cache->surface(), nullptr);
    EXPECT_EQ(stage.bitmapCache.purgeOlderThan(0xFFFFFFFFu), 0u);
    EXPECT_NE(stage.cached().cache->surface(), nullptr);
}

TEST(CachedSurfacesTest, RefusedSurfacesLeaveTheNodeDrawnWithoutCache) {
    CacheStage stage(2);
    stage.view.refuseSurfaces = true;
    stage.cache();
    stage.frame();
    CacheTarget& target = *stage.cached().cache;
    EXPECT_NE(target.state & kCacheStateCreateFailed, 0u);
    EXPECT_FALSE(target.active);
    CacheStage plain(2);
    plain.frame();
    EXPECT_EQ(stage.pixels(), plain.pixels());
    // Later frames do not ask again.
    const int32_t asked = stage.view.surfacesCreated;
    stage.cached().moveTo(25, 12);
    plain.cached().moveTo(25, 12);
    stage.frame();
    plain.frame();
    EXPECT_EQ(stage.view.surfacesCreated, asked);
    EXPECT_EQ(stage.pixels(), plain.pixels());
}

TEST(CachedSurfacesTest, ViabilityOffViewAndBitmapSizeLimits) {
    CacheStage stage(2);
    stage.cache();
    stage.frame();
    stage.cached().moveTo(kCacheStageWidth + 5, 10);
    stage.frame();
    EXPECT_FALSE(stage.cached().cache->active);
    EXPECT_EQ(stage.cached().cache->surface(), nullptr);
    stage.cached().moveTo(20, 14);
    stage.frame();
    EXPECT_TRUE(stage.cached().cache->active);
    EXPECT_NE(stage.cached().cache->surface(), nullptr);

    struct Size {
        int32_t version, width, height;
        bool valid;
    };
    const Size sizes[] = {
        {9, 2880, 2880, true},    {9, 2881, 10, false},         {12, 8191, 2048, true},   {12, 8192, 1, false},
        {13, 30000, 20000, false}, {13, 20000, 20000, true},    {13, -1, 5, false},       {10, 4096, 4096, false},
    };
    FakePlayer player;
    for (const Size& s : sizes) {
        player.version = s.version;
        EXPECT_EQ(player.isValidBitmapSize(s.width, s.height), s.valid)
            << "version " << s.version << ": " << s.width << " x " << s.height;
    }
}

// A stand-in filter: grows the rectangle by `reach` pixels, moves the picture `reach` pixels in
// (which compositing at the filtered origin undoes) and, when asked, swaps red and blue so that its
// work shows.
class OffsetFilter final : public BitmapFilter {
public:
    OffsetFilter(int32_t reach, bool swap) : reach_(reach), swap_(swap) {}
    [[nodiscard]] bool filterRect(const SRECT& in, SRECT& out, int32_t factor, double) const override {
        const int32_t grow = reach_ * factor;
        out = {in.xmin - grow, in.xmax + grow, in.ymin - grow, in.ymax + grow};
        return true;
    }
    void apply(BitmapSurface& src, const SRECT& srcRect, BitmapSurface& dst, const SRECT& dstRect) const override {
        const uint8_t* from = src.lockedBits();
        uint8_t* to = dst.lockedBits();
        for (int32_t y = dstRect.ymin; y < dstRect.ymax; ++y) {
            for (int32_t x = dstRect.xmin; x < dstRect.xmax; ++x) {
                const int32_t sx = x - reach_, sy = y - reach_;
                if (sx < srcRect.xmin || sx >= srcRect.xmax || sy < srcRect.ymin || sy >= srcRect.ymax) continue;
                uint32_t p = reinterpret_cast<const uint32_t*>(from + static_cast<ptrdiff_t>(sy) * src.rowBytes())[sx];
                if (swap_) p = (p & 0xff00ff00u) | ((p >> 16) & 0xff) | ((p & 0xff) << 16);
                reinterpret_cast<uint32_t*>(to + static_cast<ptrdiff_t>(y) * dst.rowBytes())[x] = p;
            }
        }
    }
    [[nodiscard]] const char* name() const override { return "offset"; }

private:
    int32_t reach_;
    bool swap_;
};

uint32_t swapRedBlue(uint32_t argb) { return (argb & 0xff00ff00u) | ((argb >> 16) & 0xff) | ((argb & 0xff) << 16); }

TEST(CachedSurfacesTest, FilterChainRunsOnTheCache) {
    const OffsetFilter grow(3, false), swap(2, true);
    CacheStage filtered(2);
    filtered.cached().filterList = {&grow, &swap};
    filtered.cache(kCacheFilters);
    const int32_t surfacesBefore = filtered.view.surfacesCreated;
    filtered.frame();
    const CacheTarget& target = *filtered.cached().cache;
    // The filter output reaches 5 pixels further on every side.
    EXPECT_EQ(target.filterWidth, target.cacheWidth + 10);
    EXPECT_EQ(target.cacheRect.xmin, target.parentRect.xmin - 5 * 4);
    // Cache, filter output and one intermediate surface.
    EXPECT_EQ(filtered.view.surfacesCreated - surfacesBefore, 3);

    // The same picture as drawing the node with red and blue swapped, since the offsets cancel.
    CacheStage plain(2);
    for (FilledPath& shape : plain.cached().shapes) shape.color = swapRedBlue(shape.color);
    plain.frame();
    EXPECT_LE(largestDifference(filtered.pixels(), plain.pixels()), 2);
}

TEST(CachedSurfacesTest, SingleFilterRefiltersOnlyTheRedrawnPart) {
    const OffsetFilter swap(2, true);
    CacheStage stage(2);
    stage.cached().filterList = {&swap};
    stage.cache(kCacheFilters);
    stage.frame();
    CacheTarget& target = *stage.cached().cache;
    const int64_t whole = target.pixelsFiltered;
    EXPECT_EQ(whole, static_cast<int64_t>(target.filterWidth) * target.filterHeight);
    // A part of the cache is invalidated (as a child's change would): only its reach is refiltered.
    const auto before = stage.pixels();
    stage.cached().shapes[1].color = 0xff4080ff;
    target.invalidateRect({0, 4 * 14, 0, 4 * 12}, false);
    stage.frame();
    EXPECT_EQ(target.pixelsFiltered - whole, (14 + 4) * (12 + 4));

    // Within the redrawn part the picture is that of a cache drawn from scratch with the new colour.
    CacheStage fresh(2);
    fresh.cached().filterList = {&swap};
    fresh.cached().shapes[1].color = 0xff4080ff;
    fresh.cache(kCacheFilters);
    fresh.frame();
    const auto ours = stage.pixels(), expected = fresh.pixels();
    const int32_t left = target.cacheRect.xmin / 4 + 2, top = target.cacheRect.ymin / 4 + 2;
    int32_t changed = 0;
    for (int32_t y = top; y < top + 12; ++y) {
        for (int32_t x = left; x < left + 14; ++x) {
            const size_t i = static_cast<size_t>(y) * kCacheStageWidth + x;
            EXPECT_EQ(ours[i], expected[i]) << x << ", " << y;
            changed += ours[i] != before[i];
        }
    }
    EXPECT_GT(changed, 20);
}

TEST(CachedSurfacesTest, PurgingAFilteredCacheDropsBothSurfacesOnce) {
    const OffsetFilter swap(2, true);
    CacheStage stage(2);
    stage.cached().filterList = {&swap};
    stage.cache(kCacheFilters);
    stage.frame();
    const auto picture = stage.pixels();
    EXPECT_EQ(stage.bitmapCache.count(kCacheKindCacheSurface), 1u);
    EXPECT_EQ(stage.bitmapCache.count(kCacheKindFilterSurface), 1u);
    // Purging the least recently used surface drops the other one too (the filter output is made
    // from the cache); the walk goes on safely past the item that purge destroyed, and counts it
    // once.
    const uint32_t leastRecentBytes = stage.bitmapCache.tail()->byteSize();
    EXPECT_EQ(stage.bitmapCache.purgeOlderThan(0xFFFFFFFFu), leastRecentBytes);
    EXPECT_EQ(stage.bitmapCache.bytes(0), 0u);
    EXPECT_EQ(stage.bitmapCache.count(kCacheKindCacheSurface) + stage.bitmapCache.count(kCacheKindFilterSurface), 0u);
    EXPECT_EQ(stage.cached().cache->filterSurface(), nullptr);
    stage.tree.node(2).moveTo(51, 40);
    stage.frame();
    stage.tree.node(2).moveTo(50, 40);
    stage.frame();
    EXPECT_EQ(stage.bitmapCache.count(kCacheKindCacheSurface) + stage.bitmapCache.count(kCacheKindFilterSurface), 2u);
    EXPECT_EQ(stage.pixels(), picture);
}

TEST(CachedSurfacesTest, TheFocusRectangleOfANodeInACacheIsPartOfTheCache) {
    // The focus bars of a node inside the cached node (stage pixels 22..34, 16..28) are drawn into
    // the cache, and the stage shows what it shows without the cache.
    const SRECT focus{22 * 4, 34 * 4, 16 * 4, 28 * 4};
    CacheStage plain(2);
    plain.window.focusRect = focus;
    plain.frame();
    CacheStage cached(2);
    cached.cache();
    cached.tree.focusInside = 1;
    cached.window.focusRect = focus;
    cached.frame();
    // Translucent content blends once more through the cache; the bars are exact.
    const std::vector<uint32_t> shown = cached.pixels(), expected = plain.pixels();
    EXPECT_LE(largestDifference(shown, expected), 2);
    for (const SPOINT bar : {SPOINT{23, 22}, SPOINT{32, 22}, SPOINT{28, 17}, SPOINT{28, 26}}) {
        const size_t i = static_cast<size_t>(bar.y) * kCacheStageWidth + bar.x;
        EXPECT_EQ(shown[i], 0xffffff00u) << bar.x << ", " << bar.y;
        EXPECT_EQ(expected[i], 0xffffff00u) << bar.x << ", " << bar.y;
    }
    const CacheTarget& target = *cached.cached().cache;
    const std::vector<uint32_t> cache = surfaceArgb(*target.surface());
    const int32_t x = 23 - target.cacheRect.xmin / 4, y = 22 - target.cacheRect.ymin / 4;
    EXPECT_EQ(cache[static_cast<size_t>(y) * target.surface()->width() + x], 0xffffff00u) << "the left bar in the cache";
    // A whole-pixel move reuses the cache, bars and all.
    const int64_t redrawn = target.pixelsRedrawn;
    cached.cached().moveTo(24, 14);
    cached.frame();
    EXPECT_EQ(target.pixelsRedrawn, redrawn);
    EXPECT_EQ(cached.pixels()[static_cast<size_t>(22) * kCacheStageWidth + 27], 0xffffff00u);
}

// ImageMagick's colour matrix over straight ARGB words (opaque or clear pixels, so equal to their
// premultiplied form); empty when convert cannot be run.
std::vector<uint32_t> magickColorMatrix(const std::vector<uint32_t>& argb, int32_t w, int32_t h,
                                        const NativeColorMatrixFilter::Matrix& m) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string stem = (dir / ("cache_matrix_" + std::to_string(::getpid()))).string();
    {
        std::ofstream in(stem + ".rgba", std::ios::binary);
        for (const uint32_t p : argb) {
            const char rgba[4] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p),
                                  static_cast<char>(p >> 24)};
            in.write(rgba, 4);
        }
    }
    // The 4 x 5 matrix as ImageMagick's 6 x 6 one (offsets in 0 to 1 units).
    std::string text = "6x6:";
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 4; ++c) text += " " + std::to_string(m[static_cast<size_t>(5 * r + c)]);
        text += " 0 " + std::to_string(m[static_cast<size_t>(5 * r + 4)] / 255.0f);
    }
    text += " 0 0 0 0 1 0 0 0 0 0 0 1";
    const std::string command = "/usr/bin/convert -size " + std::to_string(w) + "x" + std::to_string(h) +
                                " -depth 8 rgba:" + stem + ".rgba -channel RGBA -color-matrix '" + text +
                                "' -depth 8 rgba:" + stem + ".out 2>/dev/null";
    std::vector<uint32_t> out;
    if (std::system(command.c_str()) == 0) {
        std::ifstream result(stem + ".out", std::ios::binary);
        unsigned char rgba[4];
        while (result.read(reinterpret_cast<char*>(rgba), 4)) {
            out.push_back(uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2]);
        }
    }
    std::filesystem::remove(stem + ".rgba");
    std::filesystem::remove(stem + ".out");
    if (out.size() != argb.size()) out.clear();
    return out;
}

TEST(CachedSurfacesTest, RealFilterOutputMatchesImageMagickAndIsComposited) {
    // Opaque rectangles on whole pixels: the cache holds exact colours, and the colour-matrix filter
    // of the filters library turns them into what ImageMagick computes from the same cache.
    NativeColorMatrixFilter filter;
    const NativeColorMatrixFilter::Matrix m = {0.5f, 0.25f, 0.125f, 0, 10, 0.2f, 0.7f, 0, 0, 0,
                                               0.3f, 0,     0.6f,   0, 20, 0,    0,    0, 1, 0};
    filter.setMatrix(m);
    CacheStage stage(2);
    stage.cached().shapes = {{polygonPath({{0, 0}, {12, 0}, {12, 9}, {0, 9}}), 0xffc08040},
                             {polygonPath({{6, 4}, {20, 4}, {20, 14}, {6, 14}}), 0xff2090e0}};
    stage.cached().filterList = {&filter};
    stage.cache(kCacheFilters);
    stage.frame();
    const CacheTarget& target = *stage.cached().cache;
    ASSERT_NE(target.filterSurface(), nullptr);
    const int32_t w = target.cacheWidth, h = target.cacheHeight;
    ASSERT_EQ(target.filterWidth, w);
    const std::vector<uint32_t> cache = surfaceArgb(*target.surface());
    std::vector<uint32_t> content;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) content.push_back(cache[static_cast<size_t>(y) * target.surface()->width() + x]);
    }
    const std::vector<uint32_t> expected = magickColorMatrix(content, w, h, m);
    if (expected.empty()) GTEST_SKIP() << "ImageMagick's convert is not available";
    const std::vector<uint32_t> filtered = surfaceArgb(*target.filterSurface());
    const std::vector<uint32_t> window = stage.pixels();
    const int32_t left = target.cacheRect.xmin / 4, top = target.cacheRect.ymin / 4;
    int32_t opaque = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t want = expected[static_cast<size_t>(y) * w + x];
            const uint32_t got = filtered[static_cast<size_t>(y) * target.filterSurface()->width() + x];
            ASSERT_LE(channelDiff(got, (want >> 24) == 0 ? 0 : want), 1) << x << ", " << y;
            if ((want >> 24) != 255) continue;
            ++opaque;
            // Opaque output covers the stage.
            const uint32_t shown = window[static_cast<size_t>(top + y) * kCacheStageWidth + left + x];
            ASSERT_LE(channelDiff(shown, want), 1) << x << ", " << y;
        }
    }
    EXPECT_GT(opaque, 150);
}

// A player that is also the image decoders' host: the window's surface budget and the decoders'
// bitmap cache are one object, reached under their own names.
class PlayerAndDecodeHost final : public FakePlayer, public ImageDecodeHost {
public:
    using FakePlayer::contentVersion;
    [[nodiscard]] BitmapCache& bitmapCache() override { return *cache; }
    [[nodiscard]] bool acceptsImageSize(int32_t, int32_t) override { return true; }
    [[nodiscard]] int32_t contentVersion() override { return version; }
    void requestShutdown() override {}
    [[nodiscard]] BackgroundThreadManager* backgroundWorkers() override { return nullptr; }
    [[nodiscard]] bool rendersOnGpu() override { return false; }
};

TEST(CachedSurfacesTest, OnePlayerServesTheWindowsBudgetAndTheDecodersCache) {
    BitmapCache shared;
    PlayerAndDecodeHost player;
    player.cache = &shared;
    WindowPlayer& asWindowPlayer = player;
    ImageDecodeHost& asDecodeHost = player;
    EXPECT_EQ(asWindowPlayer.surfaceBudget(), &asDecodeHost.bitmapCache());
}

}  // namespace
}  // namespace lumio::test
