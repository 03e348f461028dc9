// The rasteriser's driver and scan conversion on small targets, at factor 1 and 4 and, for the
// average of samples, every supersampling factor.
#include <gtest/gtest.h>


#include "render/software/BitmapStore.h"
#include "render/software/RBlendGroup.h"
#include "support/RasterTestSupport.h"

namespace lumio::test {
namespace {

struct Canvas {
    std::unique_ptr<MemoryBitmapSurface> surface;
    Rasterizer rasterizer;
    std::vector<std::unique_ptr<RColor>> fills;
    std::vector<std::unique_ptr<REdgeList>> edges;

    Canvas(int32_t width, int32_t height, int32_t factor, RasterHost* host = nullptr)
        : surface(MemoryBitmapSurface::create(width, height, 2)), rasterizer(host) {
        rasterizer.setTarget(surface.get(), nullptr, factor);
        rasterizer.reset();
    }

    RColor* solid(uint32_t argb, uint32_t order = 1) {
        auto fill = std::make_unique<RColor>();
        fill->setSolid(nullptr, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                       static_cast<uint8_t>(argb >> 24));
        fill->order = order;
        fill->prepare(&rasterizer);
        fills.push_back(std::move(fill));
        return fills.back().get();
    }

    // A rectangle in subpixels bounded by two vertical edges of the rule.
    bool rect(const SRECT& r, RColor* fill, EdgeRule rule = EdgeRule::EvenOdd, RColor* clips = nullptr) {
        auto list = std::make_unique<REdgeList>();
        list->addLine({r.xmin, r.ymin}, {r.xmin, r.ymax}, fill, nullptr, rule);
        list->addLine({r.xmax, r.ymax}, {r.xmax, r.ymin}, fill, nullptr, rule);
        const bool added = rasterizer.addShapeEdges(list->head(), fill, clips);
        edges.push_back(std::move(list));
        return added;
    }

    uint32_t at(int32_t x, int32_t y) { return surfaceArgb(*surface)[static_cast<size_t>(y) * surface->width() + x]; }
};

TEST(RasterizerDriverTest, CoverageAtFactorFour) {
    // Subpixel columns 2..9 over all four rows: half of pixel 0, all of pixel 1, half of pixel 2.
    Canvas c(4, 1, 4);
    c.rect({2, 10, 0, 4}, c.solid(0xff0000ff));
    c.rasterizer.paintAll();
    // 8 of 16 samples of 255: 2040 >> 4 = 127 in every channel.
    EXPECT_EQ(c.at(0, 0), 0x7f00007fu);
    EXPECT_EQ(c.at(1, 0), 0xff0000ffu);
    EXPECT_EQ(c.at(2, 0), 0x7f00007fu);
    EXPECT_EQ(c.at(3, 0), 0u);  // uncovered pixels of a first pass stay clear
}

TEST(RasterizerDriverTest, WindingRulesAndToggles) {
    struct Case {
        const char* name;
        EdgeRule rule;
        std::vector<std::pair<int32_t, int8_t>> edges;  // x and direction of vertical edges over row 0
        std::vector<bool> painted;                       // columns 0..7
    };
    const Case cases[] = {
        {"even-odd pair", EdgeRule::EvenOdd, {{1, 1}, {5, 1}}, {false, true, true, true, true, false, false, false}},
        {"non-zero up and down", EdgeRule::NonZero, {{2, 1}, {6, -1}}, {false, false, true, true, true, true, false, false}},
        // Two +1 crossings leave the winding at 2: the first -1 keeps the fill on.
        {"non-zero twice", EdgeRule::NonZero, {{1, 1}, {2, 1}, {4, -1}, {6, -1}}, {false, true, true, true, true, true, false, false}},
        {"even-odd overlap", EdgeRule::EvenOdd, {{1, 1}, {2, 1}, {4, 1}, {6, 1}}, {false, true, false, false, true, true, false, false}},
    };
    for (const Case& k : cases) {
        Canvas c(8, 1, 1);
        RColor* fill = c.solid(0xffff0000);
        REdgeList list;
        for (const auto& [x, direction] : k.edges) {
            if (direction > 0) {
                list.addLine({x, 0}, {x, 1}, fill, nullptr, k.rule);
            } else {
                list.addLine({x, 1}, {x, 0}, fill, nullptr, k.rule);
            }
        }
        c.rasterizer.addShapeEdges(list.head(), fill);
        c.rasterizer.paintAll();
        for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(c.at(x, 0) != 0, k.painted[static_cast<size_t>(x)]) << k.name << " column " << x;
    }
}

TEST(RasterizerDriverTest, ToggleBothEdgesBoundTwoFills) {
    Canvas c(8, 1, 1);
    RColor* left = c.solid(0xffff0000);
    RColor* right = c.solid(0xff0000ff);
    REdgeList list;
    list.addLine({0, 0}, {0, 1}, left);
    list.addLine({4, 0}, {4, 1}, left, right, EdgeRule::ToggleBoth);  // the shared edge
    list.addLine({8, 0}, {8, 1}, right);
    c.rasterizer.addShapeEdges(list.head(), left);
    c.rasterizer.paintAll();
    EXPECT_EQ(c.at(3, 0), 0xffff0000u);
    EXPECT_EQ(c.at(4, 0), 0xff0000ffu);
}

TEST(RasterizerDriverTest, ClipRecordsGateTheirFills) {
    Canvas c(8, 2, 1);
    RColor* clip = c.solid(0xff000000, 5);
    clip->setFillKind(FillKind::Clip);
    clip->clipNext = RColor::clipListEnd();
    clip->prepare(&c.rasterizer);
    RColor* below = c.solid(0xff00ff00, 1);
    RColor* clipped = c.solid(0xffff0000, 2);
    c.rect({0, 8, 0, 2}, below);
    c.rect({0, 8, 0, 2}, clipped, EdgeRule::EvenOdd, clip);
    c.rect({2, 5, 0, 1}, clip);
    c.rasterizer.paintAll();
    EXPECT_EQ(c.at(1, 0), 0xff00ff00u);  // outside the clip the fill below shows
    EXPECT_EQ(c.at(3, 0), 0xffff0000u);
    EXPECT_EQ(c.at(3, 1), 0xff00ff00u);
}

TEST(RasterizerDriverTest, NonZeroClipRecordsGateTheirFillsLikeEvenOddOnes) {
    for (const EdgeRule rule : {EdgeRule::EvenOdd, EdgeRule::NonZero}) {
        Canvas c(8, 1, 1);
        RColor* clip = c.solid(0xff000000, 5);
        clip->setFillKind(FillKind::Clip);
        clip->clipNext = RColor::clipListEnd();
        clip->prepare(&c.rasterizer);
        RColor* clipped = c.solid(0xffff0000, 2);
        c.rect({0, 8, 0, 1}, clipped, EdgeRule::EvenOdd, clip);
        // The clip's left side drawn upward, its right side downward: a winding of -1 inside.
        REdgeList sides;
        sides.addLine({3, 1}, {3, 0}, clip, nullptr, rule);
        sides.addLine({6, 0}, {6, 1}, clip, nullptr, rule);
        c.rasterizer.addShapeEdges(sides.head(), clip);
        c.rasterizer.paintAll();
        EXPECT_EQ(c.at(2, 0), 0u) << int(rule);
        EXPECT_EQ(c.at(3, 0), 0xffff0000u) << int(rule);
        EXPECT_EQ(c.at(5, 0), 0xffff0000u) << int(rule);
        EXPECT_EQ(c.at(6, 0), 0u) << int(rule);
    }
}

TEST(RasterizerDriverTest, BackgroundAndErase) {
    const uint8_t blue[3] = {255, 0, 0};
    Canvas c(6, 2, 2);
    const SRECT erase{2, 4, 0, 1};
    c.rasterizer.setBackground(blue, false, &erase, 1);
    c.rasterizer.paintAll();
    EXPECT_EQ(c.at(0, 0), 0xff0000ffu);
    EXPECT_EQ(c.at(2, 0), 0u);
    EXPECT_EQ(c.at(2, 1), 0xff0000ffu);
    c.rasterizer.setBackground(blue, true);
    c.rasterizer.paintAll();
    EXPECT_EQ(c.at(0, 1), 0u);
}

TEST(RasterizerDriverTest, NothingPendingAndRefusedShapes) {
    Canvas c(4, 4, 1);
    c.rasterizer.paintAll();
    EXPECT_EQ(c.rasterizer.passCount(), 1);
    EXPECT_FALSE(c.rasterizer.pending());
    EXPECT_FALSE(c.rect({0, 4, 0, 4}, c.solid(0x00ff0000)));  // all fills transparent
    EXPECT_FALSE(c.rasterizer.pending());
    // A target rectangle outside the surface leaves no rows.
    const SRECT outside{10, 20, 10, 20};
    c.rasterizer.setTarget(c.surface.get(), &outside, 1);
    EXPECT_EQ(c.rasterizer.rowCount(), 0);
}

TEST(RasterizerDriverTest, EdgeWithoutAFillAsksForShutdown) {
    RasterHost host;
    Canvas c(4, 4, 1, &host);
    REdge edge;
    edge.curve = curveFromLine({1, 0}, {1, 4});
    c.rasterizer.addShapeEdges(&edge, nullptr);
    EXPECT_TRUE(host.shutdownRequested());
    EXPECT_FALSE(c.rasterizer.hasEdge(&edge));
}

// Buckets sized for an earlier clip are not searched past their end: a target that grows after a
// reset to no rows has no buckets for its rows until the next reset.
TEST(RasterizerDriverTest, EdgesAreNotFoundInBucketsOfAnEarlierClip) {
    Canvas c(4, 4, 1);
    RColor* fill = c.solid(0xffffffff);
    REdge edge;
    edge.curve = curveFromLine({1, 0}, {1, 4});
    edge.fill1 = fill;
    c.rasterizer.addShapeEdges(&edge, fill);
    ASSERT_TRUE(c.rasterizer.hasEdge(&edge));
    const SRECT outside{10, 20, 10, 20};
    c.rasterizer.setTarget(c.surface.get(), &outside, 1);
    c.rasterizer.reset();
    c.rasterizer.setTarget(c.surface.get(), nullptr, 1);
    EXPECT_FALSE(c.rasterizer.hasEdge(&edge));
    const uint8_t bgr[3] = {0x10, 0x20, 0x30};
    c.rasterizer.setBackground(bgr, false);
    c.rasterizer.reset();
    EXPECT_FALSE(c.rasterizer.hasEdge(&edge));
}

TEST(RasterizerDriverTest, HorizontalAndOutOfRangeEdgesPaintNothing) {
    Canvas c(8, 8, 1);
    RColor* fill = c.solid(0xffffffff);
    REdge flat, above, below;
    flat.curve = curveFromLine({0, 3}, {8, 3});
    above.curve = curveFromLine({0, -20}, {0, -5});
    below.curve = curveFromLine({0, 30}, {0, 40});
    for (REdge* e : {&flat, &above, &below}) e->fill1 = fill;
    flat.next = &above;
    above.next = &below;
    c.rasterizer.addShapeEdges(&flat, fill);
    EXPECT_TRUE(c.rasterizer.hasEdge(&flat));
    EXPECT_FALSE(c.rasterizer.hasEdge(&above));
    c.rasterizer.paintAll();
    for (int32_t y = 0; y < 8; ++y) EXPECT_EQ(c.at(0, y), 0u);
}

TEST(RasterizerDriverTest, QualityNames) {
    struct Case {
        const char* name;
        int32_t factor;
        bool linear;
    };
    for (const Case& k : {Case{"LOW", 1, false}, Case{"MEDIUM", 2, false}, Case{"BEST", 4, false}, Case{"16X16LINEAR", 16, true}}) {
        RasterQuality q{};
        ASSERT_TRUE(rasterQualityFromName(k.name, q));
        EXPECT_EQ(q.factor, k.factor);
        EXPECT_EQ(q.linear, k.linear);
    }
    RasterQuality q{};
    EXPECT_FALSE(rasterQualityFromName("high", q));
}

TEST(RasterizerDriverTest, LinearLightAveraging) {
    // Half white, half black at factor 8: 127 averaged, 188 in linear light.
    for (const bool linear : {false, true}) {
        Canvas c(1, 1, 8);
        c.rasterizer.setLinear(linear);
        c.rect({0, 4, 0, 8}, c.solid(0xffffffff));
        c.rect({4, 8, 0, 8}, c.solid(0xff000000));
        c.rasterizer.paintAll();
        EXPECT_EQ(c.at(0, 0) & 0xff, linear ? 188u : 127u);
        EXPECT_EQ(c.at(0, 0) >> 24, 255u);
    }
}

TEST(RasterizerDriverTest, ImageRectanglesStretchTheirSources) {
    // A 2 x 2 bitmap: red, green over blue, white.
    const uint32_t pixels[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
    const std::shared_ptr<const BitmapStore> bitmap = BitmapStore::fromArgb(2, 2, pixels, false);
    struct Case {
        const char* name;
        SRECT destination, source;
        bool withBitmap;
        std::vector<uint32_t> expected;  // the 4 x 2 target, rows top first; 0: left clear
    };
    const uint32_t r = 0xffff0000, g = 0xff00ff00, b = 0xff0000ff, w = 0xffffffff, k = 0xff000000;
    const Case cases[] = {
        {"doubled", {0, 4, 0, 2}, {0, 2, 0, 2}, true, {r, r, g, g, b, b, w, w}},
        {"one texel stretched", {1, 3, 0, 2}, {1, 2, 0, 1}, true, {0, g, g, 0, 0, g, g, 0}},
        // Pixel centres: the one destination row samples the middle of the two source rows, row 1.
        {"shrunk to one row", {0, 2, 1, 2}, {0, 2, 0, 2}, true, {0, 0, 0, 0, b, w, 0, 0}},
        {"no bitmap paints black", {2, 4, 0, 1}, {0, 2, 0, 2}, false, {0, 0, k, k, 0, 0, 0, 0}},
        {"empty destination", {3, 3, 0, 2}, {0, 2, 0, 2}, true, {0, 0, 0, 0, 0, 0, 0, 0}},
        // Far off the canvas, the whole coordinate range squeezed into one pixel: the mapping's
        // offset passes 64 bits on the way.
        {"range into one far pixel",
         {INT32_MIN, INT32_MIN + 1, INT32_MIN, INT32_MIN + 1},
         {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
         true,
         {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const int32_t factor : {1, 4}) {
        for (const Case& k : cases) {
            Canvas c(4, 2, factor);
            const SRECT pairs[2] = {k.destination, k.source};
            const std::shared_ptr<const BitmapStore> bitmaps[1] = {k.withBitmap ? bitmap : nullptr};
            c.rasterizer.addImageRects(pairs, bitmaps, 1, false);
            c.rasterizer.paintAll();
            EXPECT_EQ(surfaceArgb(*c.surface), k.expected) << k.name << " at factor " << factor;
        }
    }
}

TEST(RasterizerDriverTest, ImageRectanglesStopAtTheLimit) {
    Canvas c(Rasterizer::kMaxImageRects + 4, 1, 1);
    std::vector<SRECT> pairs;
    for (int32_t i = 0; i < Rasterizer::kMaxImageRects + 4; ++i) {
        pairs.push_back({i, i + 1, 0, 1});
        pairs.push_back({0, 1, 0, 1});
    }
    const std::vector<std::shared_ptr<const BitmapStore>> bitmaps(pairs.size() / 2);
    c.rasterizer.addImageRects(pairs.data(), bitmaps.data(), static_cast<int32_t>(bitmaps.size()), true);
    c.rasterizer.paintAll();
    for (int32_t x = 0; x < Rasterizer::kMaxImageRects + 4; ++x) {
        EXPECT_EQ(c.at(x, 0), x < Rasterizer::kMaxImageRects ? 0xff000000u : 0u) << x;
    }
}

TEST(RasterizerDriverTest, PixelAlignedRectanglesPaintAlikeAtEveryFactor) {
    // Rectangles on pixel boundaries cover whole pixels: factors 2 and 4, which paint them
    // without supersampling, must give the pixels of factor 1.
    struct Rect {
        SRECT pixels;
        uint32_t argb;
        uint32_t order;
    };
    struct Scene {
        const char* name;
        bool background;
        std::vector<Rect> rects;
    };
    const Scene scenes[] = {
        {"overlapping", true, {{{1, 5, 1, 4}, 0x80ff0000, 1}, {{3, 7, 2, 6}, 0xff00ff00, 2}, {{0, 2, 0, 6}, 0x400000ff, 3}}},
        {"starting lower", false, {{{2, 6, 3, 5}, 0xffff00ff, 1}, {{0, 8, 4, 6}, 0x8000ffff, 2}}},
        {"nested", true, {{{0, 8, 0, 6}, 0xff202020, 1}, {{2, 6, 1, 5}, 0xc0ffffff, 2}, {{3, 4, 2, 3}, 0xff000000, 3}}},
    };
    for (const Scene& scene : scenes) {
        std::vector<uint32_t> reference;
        for (const int32_t factor : {1, 2, 4}) {
            Canvas c(8, 6, factor);
            if (scene.background) {
                const uint8_t grey[3] = {90, 90, 90};
                c.rasterizer.setBackground(grey, false);
            }
            for (const Rect& r : scene.rects) {
                const SRECT sub{r.pixels.xmin * factor, r.pixels.xmax * factor, r.pixels.ymin * factor, r.pixels.ymax * factor};
                c.rect(sub, c.solid(r.argb, r.order));
            }
            c.rasterizer.paintAll();
            const std::vector<uint32_t> pixels = surfaceArgb(*c.surface);
            if (factor == 1) {
                reference = pixels;
            } else {
                EXPECT_EQ(pixels, reference) << scene.name << " at factor " << factor;
            }
        }
    }
}

// Paints the shapes over an opaque background, every coordinate times `scale`. With `oneOrder` the
// fills share one order in one shape, so where they overlap their stack follows the order in which
// the row crosses their edges.
std::vector<uint32_t> paintScaled(const std::vector<FilledPath>& shapes, bool oneOrder, int32_t size, int32_t factor,
                                  double scale) {
    Canvas c(size, size, factor);
    const uint8_t paper[3] = {0xf0, 0xfe, 0xff};
    c.rasterizer.setBackground(paper, false);
    RColor* previous = nullptr;
    auto shared = std::make_unique<REdgeList>();
    for (const FilledPath& shape : shapes) {
        RColor* fill = c.solid(shape.color);
        ScenePath path = shape.path;
        for (PathCommand& command : path.commands) {
            command.x *= scale;
            command.y *= scale;
            command.cx *= scale;
            command.cy *= scale;
        }
        if (!oneOrder) {
            auto list = std::make_unique<REdgeList>();
            addPathEdges(path, factor, fill, *list);
            c.rasterizer.addShapeEdges(list->head(), fill);
            c.edges.push_back(std::move(list));
            continue;
        }
        addPathEdges(path, factor, fill, *shared);
        if (previous) previous->chainNext = fill;
        previous = fill;
    }
    if (oneOrder) c.rasterizer.addShapeEdges(shared->head(), c.fills.front().get());
    c.rasterizer.paintAll();
    return surfaceArgb(*c.surface);
}

TEST(RasterizerDriverTest, SeeThroughStacksOfWholePixelsKeepWhatLiesBelow) {
    // Two half-transparent solids over a target painted before: a pixel inside both at factor 4
    // is covered by one stack on every sample row, and must still show the target beneath, as the
    // same pixel painted at factor 1 does.
    for (const int32_t format : {2, 1}) {
        for (const bool linear : {false, true}) {
            uint32_t inside[2] = {0, 0};
            for (const int32_t f : {1, 4}) {
                Canvas c(8, 4, f);
                c.surface = MemoryBitmapSurface::create(8, 4, format);
                c.rasterizer.setTarget(c.surface.get(), nullptr, f);
                c.rasterizer.reset();
                c.rasterizer.setLinear(linear);
                c.rect({0, 8 * f, 0, 4 * f}, c.solid(0xff2040c0));
                c.rasterizer.paintAll();
                c.rasterizer.reset();
                // Off the pixel grid at factor 4, so that the supersampled scan paints them.
                const int32_t off = f == 1 ? 0 : 1;
                c.rect({1 * f + off, 6 * f + off, 0, 4 * f}, c.solid(0x80c02020, 1));
                c.rect({3 * f + off, 8 * f, 0, 4 * f}, c.solid(0x8020c020, 2));
                c.rasterizer.paintAll();
                inside[f == 1 ? 0 : 1] = c.at(4, 1);
            }
            EXPECT_EQ(inside[1], inside[0]) << "format " << format << (linear ? " linear" : "");
            EXPECT_NE(inside[0] & 0xff, 0u) << "the target's blue shows through";
        }
    }
}

TEST(RasterizerDriverTest, SupersampledPixelsAverageTheirSamples) {
    // A pixel at factor f is the truncated mean of its f x f samples, each the composite of the
    // stack over it: exactly the f x f pixels of a factor 1 paint of the same edges on a target f
    // times as large.
    const std::vector<FilledPath> blobs = randomBlobs(3, 24, 24, 1, 8, 0x80);
    struct Scene {
        const char* name;
        std::vector<FilledPath> shapes;
        bool oneOrder;
    };
    const Scene scenes[] = {
        {"translucent stars and polygons",
         {{polygonPath({{2, 1}, {20, 6}, {9, 23}, {0, 15}}), 0xc02000c0},
          {starPath(12, 12, 11, 7, true), 0xa0c00020},
          {starPath(10, 14, 9, 5, false), 0x9000c040}},
         false},
        {"curved blobs", blobs, false},
        // The two left edges swap places within pixel rows, and with them the stack's order.
        {"crossing fills of one order",
         {{polygonPath({{4, 0}, {23, 0}, {23, 24}, {12, 24}}), 0x90c81414}, {polygonPath({{12, 0}, {24, 0}, {24, 24}, {4, 24}}), 0x901414c8}},
         true},
    };
    constexpr int32_t kSize = 24;
    for (const Scene& scene : scenes) {
        for (const int32_t f : {2, 4, 8, 16}) {
            const std::vector<uint32_t> pixels = paintScaled(scene.shapes, scene.oneOrder, kSize, f, 1);
            const std::vector<uint32_t> samples = paintScaled(scene.shapes, scene.oneOrder, kSize * f, 1, f);
            int32_t mismatches = 0;
            for (int32_t y = 0; y < kSize; ++y) {
                for (int32_t x = 0; x < kSize; ++x) {
                    uint32_t sums[4] = {0, 0, 0, 0};
                    for (int32_t j = 0; j < f; ++j) {
                        for (int32_t i = 0; i < f; ++i) {
                            const uint32_t sample = samples[static_cast<size_t>((y * f + j) * kSize * f + x * f + i)];
                            for (int32_t k = 0; k < 4; ++k) sums[k] += (sample >> (8 * k)) & 0xff;
                        }
                    }
                    uint32_t mean = 0;
                    for (int32_t k = 0; k < 4; ++k) mean |= sums[k] / static_cast<uint32_t>(f * f) << (8 * k);
                    mismatches += mean != pixels[static_cast<size_t>(y * kSize + x)] ? 1 : 0;
                }
            }
            EXPECT_EQ(mismatches, 0) << scene.name << " at factor " << f;
        }
    }
}

}  // namespace
}  // namespace lumio::test
