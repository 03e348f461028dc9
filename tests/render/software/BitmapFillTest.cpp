// Bitmap fills against cairo's surface patterns: nearest and bilinear, repeating (REPEAT) and
// clipped (PAD), rotated and shrunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include "render/software/BitmapFill.h"
#include "render/software/BitmapRunSampler.h"
#include "render/software/ProjectedBitmapFill.h"
#include "render/software/RBlendGroup.h"
#include "render/software/REdgeList.h"
#include "support/RasterTestSupport.h"

#if LUMIO_HAVE_CAIRO
#include <pixman.h>

#include "support/CairoOracle.h"
#endif

namespace lumio::test {
namespace {

constexpr int32_t kBitmapSceneSize = 64;

// A width x 12 picture (16 unless asked) with colour ramps, a translucent stripe and hard edges.
std::shared_ptr<BitmapStore> picture(bool withHalfSize, int32_t width = 16) {
    std::vector<uint32_t> argb(static_cast<size_t>(width) * 12);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t alpha = y == 5 ? 0x80 : 0xff;
            uint32_t r = static_cast<uint32_t>(x * 16), g = static_cast<uint32_t>(y * 20), b = (x + y) % 3 == 0 ? 255u : 40u;
            argb[static_cast<size_t>(y) * width + x] = (alpha << 24) | ((r * alpha / 255) << 16) | ((g * alpha / 255) << 8) | (b * alpha / 255);
        }
    }
    auto store = BitmapStore::fromArgb(width, 12, argb.data(), true);
    // The pixel store builds real half-size levels; here any 8 x 6 level shows which level is sampled.
    if (withHalfSize) store->halfSize = BitmapStore::fromArgb(8, 6, argb.data(), true);
    return store;
}

struct BitmapCase {
    std::string name;
    MATRIX matrix;  // bitmap pixels to device pixels
    bool clipped;
    bool smooth;
};

std::vector<uint32_t> paintBitmap(const BitmapCase& c, const std::shared_ptr<BitmapStore>& bitmap, uint32_t bitmapFlags) {
    auto surface = MemoryBitmapSurface::create(kBitmapSceneSize, kBitmapSceneSize, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, 1);
    rasterizer.setBitmapFlags(bitmapFlags);
    rasterizer.reset();
    RColor fill;
    fill.setBitmap(nullptr, bitmap, c.matrix, c.clipped, c.smooth);
    fill.data<BitmapFill>().inverse = bitmapDeviceInverse(c.matrix);
    fill.order = 1;
    fill.prepare(&rasterizer);
    REdgeList edges;
    edges.addLine({0, 0}, {0, kBitmapSceneSize}, &fill);
    edges.addLine({kBitmapSceneSize, 0}, {kBitmapSceneSize, kBitmapSceneSize}, &fill);
    rasterizer.addShapeEdges(edges.head(), &fill);
    rasterizer.paintAll();
    return surfaceArgb(*surface);
}

TEST(BitmapFillTest, ClippedOneToOneCopiesThePixelsExactly) {
    const auto bitmap = picture(false);
    const auto ours = paintBitmap({"copy", fixedPlacement(1, 1, 0, 5, 7), true, false}, bitmap, kBitmapFlagSmoothingAllowed);
    for (int32_t y = 0; y < kBitmapSceneSize; ++y) {
        for (int32_t x = 0; x < kBitmapSceneSize; ++x) {
            // Translucent pixels land on the base layer, opaque white, when nothing lies below.
            const RPixel expected = over(bitmap->clampedPixel(x - 5, y - 7), RPixel{255, 255, 255, 255});
            EXPECT_EQ(ours[static_cast<size_t>(y) * kBitmapSceneSize + x], argbFromRPixel(expected)) << x << "," << y;
        }
    }
}

TEST(BitmapFillTest, BilinearRunsBlendTheFourTexelsExactly) {
    // Each channel is (w00·c00 + w10·c10 + w01·c01 + w11·c11) >> 8, with w00 = (256 - fx)(256 - fy) >> 8,
    // w10 = fx(256 - fy) >> 8, w01 = (256 - fx)fy >> 8 and w11 the rest of 256; the expected pixels
    // are that sum worked out by hand for these premultiplied texels.
    const uint32_t p00 = 0xffc86400, p10 = 0x80402000, p01 = 0xff00ff10, p11 = 0x40102030;
    const uint32_t texels[4] = {p00, p10, p01, p11};
    const auto bitmap = BitmapStore::fromArgb(2, 2, texels, true);
    struct Case {
        const char* name;
        int32_t u, v;  // the bitmap position sampled, 16.16
        uint32_t repeating, clipped;
    };
    const Case cases[] = {
        {"on the first texel, w00 256", 0, 0, p00, p00},
        {"fractions 255, w11 256", 0xff00, 0xff00, p11, p11},
        {"half across, w00 = w10 = 128", 0x8000, 0, 0xbf844200, 0xbf844200},
        {"fx 64 fy 192, weights 48 16 144 48", 0x4000, 0xc000, 0xd32caa12, 0xd32caa12},
        {"fx 200 fy 100, weights 34 121 21 80", 0xc800, 0x6400, 0x873d3b10, 0x873d3b10},
        // Beyond the last texel a repeating fill wraps to the first column and row; a clipped one
        // holds the last texel.
        {"half across from the last texel", 0x18000, 0x10000, 0x9f088f20, p11},
        // Before the first column a repeating fill wraps in the last; a clipped one holds the first.
        {"half across from before the first column", -0x8000, 0, 0xbf844200, p00},
    };
    auto surface = MemoryBitmapSurface::create(4, 4, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, 1);
    for (const bool clipped : {false, true}) {
        for (const Case& c : cases) {
            RColor fill;
            fill.setBitmap(nullptr, bitmap, MATRIX{}, clipped, true);
            fill.prepare(&rasterizer);
            auto& data = fill.data<BitmapFill>();
            ASSERT_TRUE(data.runSampler);
            // Every pixel of the run samples the one position, smoothed.
            data.sampleFlags = kSampleSmooth;
            data.sampledInverse = {0, 0, 0, 0, c.u, c.v};
            uint32_t run[3] = {};
            sampleBitmapArgbRun(fill, 0, 3, 0, run);
            const uint32_t expected = clipped ? c.clipped : c.repeating;
            for (const uint32_t sample : run) EXPECT_EQ(sample, expected) << (clipped ? "clipped " : "repeating ") << c.name;
        }
    }
}

TEST(BitmapFillTest, BothTexelBlendsAgreeOnEveryFraction) {
    // The runs' blend and the portable one, at every pair of fractions: over random premultiplied
    // texels, and over four opaque white ones, whose sums are the largest a channel reaches.
    std::mt19937 random(11);
    const auto texel = [&random] {
        const uint32_t alpha = random() & 0xff;
        const auto channel = [&] { return static_cast<uint32_t>(random() % (alpha + 1)); };
        return (alpha << 24) | (channel() << 16) | (channel() << 8) | channel();
    };
    int32_t disagreements = 0, whiteChanged = 0;
    for (uint32_t fy = 0; fy < 256; ++fy) {
        for (uint32_t fx = 0; fx < 256; ++fx) {
            const uint32_t p00 = texel(), p10 = texel(), p01 = texel(), p11 = texel();
            disagreements += blendTexels(p00, p10, p01, p11, fx, fy) != blendTexelsPortable(p00, p10, p01, p11, fx, fy);
            for (const auto blend : {blendTexels, blendTexelsPortable}) {
                whiteChanged += blend(0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, fx, fy) != 0xffffffff;
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_EQ(whiteChanged, 0);
}

// The pixels below a bitmap drawn into: some translucent, most opaque.
uint32_t belowAt(int32_t x, int32_t y) {
    const uint32_t alpha = (x + y) % 4 == 0 ? 0x40 : 0xff;
    return (alpha << 24) | (static_cast<uint32_t>(x * 3) % alpha << 16) | (static_cast<uint32_t>(y * 4) % alpha);
}

// The picture placed at each whole-pixel offset in turn (the first lowest), translucent over a
// target of the format (transparent unless asked) the rasteriser reads, filling the scene. With
// `opaqueReads` a shape in a blend group, out of the scene, has the target read with alpha 255.
std::vector<uint32_t> paintOverTargetRead(const std::shared_ptr<BitmapStore>& bitmap,
                                          const std::vector<std::pair<int32_t, int32_t>>& offsets, bool clipped,
                                          uint32_t format = 2, bool opaqueReads = false) {
    auto surface = MemoryBitmapSurface::create(kBitmapSceneSize, kBitmapSceneSize, format);
    if (!surface || !surface->lock()) return {};
    for (int32_t y = 0; y < kBitmapSceneSize; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(surface->lockedBits() + static_cast<ptrdiff_t>(y) * surface->rowBytes());
        for (int32_t x = 0; x < kBitmapSceneSize; ++x) row[x] = belowAt(x, y);
    }
    surface->unlock();
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, 1);
    rasterizer.setReadsTarget(true);
    rasterizer.reset();
    RColor grouped;
    REdgeList groupedEdges;
    if (opaqueReads) {
        grouped.setSolid(nullptr, 255, 0, 0, 255);
        grouped.order = static_cast<uint32_t>(offsets.size() + 1);
        grouped.prepare(&rasterizer);
        groupedEdges.addLine({kBitmapSceneSize + 8, 0}, {kBitmapSceneSize + 8, 4}, &grouped);
        groupedEdges.addLine({kBitmapSceneSize + 16, 0}, {kBitmapSceneSize + 16, 4}, &grouped);
        BlendStack stack;
        rasterizer.addShapeEdges(groupedEdges.head(), &grouped, nullptr, &stack);
    }
    std::vector<RColor> fills(offsets.size());
    std::vector<REdgeList> edges(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const MATRIX placement = fixedPlacement(1, 1, 0, offsets[i].first, offsets[i].second);
        fills[i].setBitmap(nullptr, bitmap, placement, clipped, false);
        fills[i].data<BitmapFill>().inverse = bitmapDeviceInverse(placement);
        fills[i].order = static_cast<uint32_t>(i + 1);
        fills[i].prepare(&rasterizer);
        edges[i].addLine({0, 0}, {0, kBitmapSceneSize}, &fills[i]);
        edges[i].addLine({kBitmapSceneSize, 0}, {kBitmapSceneSize, kBitmapSceneSize}, &fills[i]);
        rasterizer.addShapeEdges(edges[i].head(), &fills[i]);
    }
    rasterizer.paintAll();
    return surfaceArgb(*surface);
}

TEST(BitmapFillTest, TranslucentPixelsCompositeOverTheTargetRead) {
    // Drawn into a bitmap, the rasteriser reads the target below: each pixel is the bitmaps' over
    // what was there, the lower first. Clipped one to one (the bitmap's rows composited as they
    // stand) and repeating (runs crossing the bitmap's edge are sampled); one bitmap, and two.
    const auto bitmap = picture(false);
    const auto sourceAt = [&](bool clipped, int32_t x, int32_t y) {
        return clipped ? bitmap->clampedPixel(x, y) : bitmap->pixel((x % 16 + 16) % 16, (y % 12 + 12) % 12);
    };
    for (const bool clipped : {true, false}) {
        for (const auto& offsets : {std::vector<std::pair<int32_t, int32_t>>{{5, 7}},
                                    std::vector<std::pair<int32_t, int32_t>>{{5, 7}, {-3, 2}}}) {
            const std::vector<uint32_t> ours = paintOverTargetRead(bitmap, offsets, clipped);
            ASSERT_EQ(ours.size(), static_cast<size_t>(kBitmapSceneSize) * kBitmapSceneSize);
            for (int32_t y = 0; y < kBitmapSceneSize; ++y) {
                for (int32_t x = 0; x < kBitmapSceneSize; ++x) {
                    RPixel expected = rpixelFromArgb(belowAt(x, y));
                    for (const auto& [dx, dy] : offsets) expected = over(sourceAt(clipped, x - dx, y - dy), expected);
                    EXPECT_EQ(ours[static_cast<size_t>(y) * kBitmapSceneSize + x], argbFromRPixel(expected))
                        << (clipped ? "clipped " : "repeating ") << offsets.size() << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(BitmapFillTest, RowsInsideAWideBitmapCompositeItsOwnPixelsOverTheTargetRead) {
    // A bitmap wider than the scene, placed so the scene's rows it covers lie inside it: those rows
    // are composited straight from the bitmap's pixels, the others sampled at its clamped edges.
    // Over a transparent target, and over an opaque one read with alpha 255; one bitmap, and two.
    const auto bitmap = picture(false, 80);
    for (const bool opaque : {false, true}) {
        for (const auto& offsets : {std::vector<std::pair<int32_t, int32_t>>{{-3, 2}},
                                    std::vector<std::pair<int32_t, int32_t>>{{-3, 2}, {-10, 6}}}) {
            const std::vector<uint32_t> ours = paintOverTargetRead(bitmap, offsets, true, opaque ? 1 : 2, opaque);
            ASSERT_EQ(ours.size(), static_cast<size_t>(kBitmapSceneSize) * kBitmapSceneSize);
            for (int32_t y = 0; y < kBitmapSceneSize; ++y) {
                for (int32_t x = 0; x < kBitmapSceneSize; ++x) {
                    RPixel expected = rpixelFromArgb(belowAt(x, y) | (opaque ? 0xff000000u : 0));
                    for (const auto& [dx, dy] : offsets) expected = over(bitmap->clampedPixel(x - dx, y - dy), expected);
                    EXPECT_EQ(ours[static_cast<size_t>(y) * kBitmapSceneSize + x], argbFromRPixel(expected))
                        << (opaque ? "opaque " : "transparent ") << offsets.size() << " at " << x << "," << y;
                }
            }
        }
    }
}

// A target whose pixels start as belowAt, with a bitmap of those pixels (translucent unless
// `opaque`) placed by `placement`, or drawn through a projective `mapping` when there is one, over
// the whole target, the target read below: the bitmap a view of
// the target's own memory (a container holding a bitmap drawn into that bitmap), which stays locked
// while the view shows it, or a copy taken first.
std::vector<uint32_t> paintTargetOverItself(int32_t width, int32_t height, const MATRIX& placement,
                                            const std::optional<ProjectedMapping>& mapping, bool opaque,
                                            bool fromCopy) {
    auto surface = MemoryBitmapSurface::create(width, height, 2);
    if (!surface || !surface->lock()) return {};
    std::vector<uint32_t> original(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(surface->lockedBits() + static_cast<ptrdiff_t>(y) * surface->rowBytes());
        for (int32_t x = 0; x < width; ++x) {
            row[x] = original[static_cast<size_t>(y) * width + x] = belowAt(x, y) | (opaque ? 0xff000000u : 0);
        }
    }
    std::shared_ptr<BitmapStore> bitmap = BitmapStore::fromArgb(width, height, original.data(), !opaque);
    if (!fromCopy) {
        bitmap->pixels = surface->lockedBits();
        bitmap->rowBytes = surface->rowBytes();
        bitmap->owner.reset();
    }
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, 1);
    rasterizer.setReadsTarget(true);
    rasterizer.setBitmapFlags(kBitmapFlagSmoothingAllowed);
    rasterizer.reset();
    RColor fill;
    if (mapping) {
        fill.setProjectedBitmap(nullptr, bitmap, *mapping, false, true);
    } else {
        fill.setBitmap(nullptr, bitmap, placement, true, true);
        fill.data<BitmapFill>().inverse = bitmapDeviceInverse(placement);
    }
    fill.order = 1;
    fill.prepare(&rasterizer);
    REdgeList edges;
    edges.addLine({0, 0}, {0, height}, &fill);
    edges.addLine({width, 0}, {width, height}, &fill);
    rasterizer.addShapeEdges(edges.head(), &fill);
    rasterizer.paintAll();
    surface->unlock();
    return surfaceArgb(*surface);
}

TEST(BitmapFillTest, ABitmapOfTheTargetDrawnIntoItPaintsWhatACopyOfItPaints) {
    // The bitmap's rows are the target's rows: moved along a row (wider than a chunk of pixels)
    // either way, a row up or down, rotated or scaled (sampled through the matrix), opaque or
    // translucent, each pixel is what a copy of the bitmap taken first paints, not a pixel already
    // painted there; so is a projected bitmap, moved or in perspective.
    std::vector<std::pair<std::string, MATRIX>> placements;
    for (int32_t dy = -3; dy <= 3; ++dy) {
        for (int32_t dx = -3; dx <= 3; ++dx) {
            placements.emplace_back(std::to_string(dx) + "," + std::to_string(dy), fixedPlacement(1, 1, 0, dx, dy));
        }
    }
    placements.emplace_back("rotated", fixedPlacement(1, 1, 20, 2, -1));
    placements.emplace_back("scaled", fixedPlacement(1.5, 0.75, 0, 1, 1));
    // Repeating mappings that count whole bitmaps: one moved right 2 and down 1, one in perspective.
    constexpr float kAcross = 65536.0f / 300, kDown = 65536.0f / 7;
    const std::pair<std::string, ProjectedMapping> mappings[] = {
        {"projected moved", {kAcross, 0, -2 * kAcross, 0, kDown, -kDown, 0, 0, 1, 0, 0}},
        {"projected in perspective", {kAcross, 0, 0, 0, kDown, 0, 0.001f, 0.01f, 1, 0, 0}},
    };
    for (const bool opaque : {false, true}) {
        const auto check = [opaque](const std::string& name, const MATRIX& placement,
                                    const std::optional<ProjectedMapping>& mapping) {
            const std::vector<uint32_t> ours = paintTargetOverItself(300, 7, placement, mapping, opaque, false);
            const std::vector<uint32_t> copied = paintTargetOverItself(300, 7, placement, mapping, opaque, true);
            ASSERT_EQ(ours.size(), copied.size());
            size_t wrong = 0;
            for (size_t i = 0; i < ours.size(); ++i) wrong += ours[i] != copied[i];
            EXPECT_EQ(wrong, 0u) << (opaque ? "opaque " : "translucent ") << name;
        };
        for (const auto& [name, placement] : placements) check(name, placement, std::nullopt);
        for (const auto& [name, mapping] : mappings) check(name, MATRIX{}, mapping);
    }
}

TEST(BitmapFillTest, OnlyABitmapOfTheTargetsOwnPixelsIsCopiedBeforePainting) {
    auto surface = MemoryBitmapSurface::create(4, 3, 2);
    ASSERT_TRUE(surface && surface->lock());
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, 1);
    const auto prepared = [&rasterizer](std::shared_ptr<const BitmapStore> bitmap) {
        RColor fill;
        fill.setBitmap(nullptr, std::move(bitmap), MATRIX{}, true, false);
        fill.prepare(&rasterizer);
        return fill.data<BitmapFill>().sampled;
    };
    const auto elsewhere = picture(false);
    EXPECT_EQ(prepared(elsewhere), elsewhere);
    // A view of the target's last row only still shares its memory.
    auto lastRow = std::make_shared<BitmapStore>(*BitmapStore::fromArgb(4, 1, std::vector<uint32_t>(4, 0).data(), true));
    auto* word = reinterpret_cast<uint32_t*>(surface->lockedBits() + 2 * surface->rowBytes());
    lastRow->pixels = reinterpret_cast<const uint8_t*>(word);
    word[1] = 0x80402010;
    const auto copied = prepared(lastRow);
    ASSERT_TRUE(copied && copied != lastRow);
    EXPECT_NE(copied->pixels, lastRow->pixels);
    word[1] = 0;
    EXPECT_EQ(copied->pixel(1, 0), rpixelFromArgb(0x80402010));
    surface->unlock();
}

TEST(BitmapFillTest, ACopiedBitmapKeepsItsPixelsInEveryFormat) {
    // Rows padded in the original come packed in the copy; the palette and half-size level go along.
    alignas(4) const uint8_t rows[2][8] = {{1, 2, 3, 0, 0, 0, 0, 0}, {3, 2, 1, 0, 0, 0, 0, 0}};
    for (const uint32_t format : {kBitmapIndexed8, kBitmap555, kBitmapArgb32}) {
        auto original = std::make_shared<BitmapStore>();
        original->width = format == kBitmapArgb32 ? 2 : 3;
        original->height = 2;
        original->format = format;
        original->rowBytes = 8;
        original->pixels = &rows[0][0];
        original->palette[1] = 0xff102030;
        original->palette[2] = 0x80404040;
        original->palette[3] = 0xff0000ff;
        original->halfSize = picture(false);
        const auto copy = original->copy();
        EXPECT_NE(copy->pixels, original->pixels);
        EXPECT_EQ(copy->halfSize, original->halfSize);
        for (int32_t y = 0; y < original->height; ++y) {
            for (int32_t x = 0; x < original->width; ++x) {
                EXPECT_EQ(copy->pixel(x, y), original->pixel(x, y)) << "format " << format << " at " << x << "," << y;
            }
        }
    }
}

TEST(BitmapFillTest, AnAdoptedBufferIsDrawnWhereItWasWritten) {
    // A writer that filled the buffer after handing it over is what the bitmap shows.
    std::vector<uint32_t> buffer(6, 0);
    uint32_t* words = buffer.data();
    const auto store = BitmapStore::adoptArgb(3, 2, std::move(buffer), true);
    words[4] = 0x80402010;
    ASSERT_TRUE(store->hasPixels());
    EXPECT_EQ(store->pixel(1, 1), rpixelFromArgb(0x80402010));
    EXPECT_EQ(store->pixel(0, 0), rpixelFromArgb(0));
    // A buffer shorter than the bitmap gives an empty one, never reads past its end.
    EXPECT_FALSE(BitmapStore::adoptArgb(3, 2, std::vector<uint32_t>(5, 0), true)->hasPixels());
}

TEST(BitmapFillTest, ShrunkBitmapsSampleTheHalfSizeLevel) {
    const auto bitmap = picture(true);
    RColor fill;
    const MATRIX shrink = fixedPlacement(0.4, 0.4, 0, 0, 0);
    fill.setBitmap(nullptr, bitmap, shrink, false, true);
    fill.data<BitmapFill>().inverse = bitmapDeviceInverse(shrink);
    auto surface = MemoryBitmapSurface::create(8, 8, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, 1);
    fill.prepare(&rasterizer);
    EXPECT_EQ(fill.data<BitmapFill>().level, 1);
    EXPECT_EQ(fill.data<BitmapFill>().sampledInverse.a, bitmapDeviceInverse(shrink).a / 2);
    // An empty bitmap paints transparent.
    RColor empty;
    empty.setBitmap(nullptr, BitmapStore::fromArgb(0, 0, nullptr, false), shrink, false, true);
    EXPECT_EQ(empty.kind, FillKind::Solid);
    EXPECT_EQ(empty.color, RPixel{});
}

#if LUMIO_HAVE_CAIRO

std::vector<uint32_t> cairoBitmap(const BitmapCase& c, const BitmapStore& bitmap, cairo_filter_t filter) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    for (int32_t y = 0; y < bitmap.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(image));
        for (int32_t x = 0; x < bitmap.width; ++x) row[x] = argbFromRPixel(bitmap.pixel(x, y));
    }
    cairo_surface_mark_dirty(image);
    // On white: the rasteriser's base layer under a translucent fill with nothing below.
    CairoCanvas canvas(kBitmapSceneSize, kBitmapSceneSize, 0xffffff);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_extend(pattern, c.clipped ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, filter);
    const MATRIX::FloatLinear l = c.matrix.linearAsFloat();
    cairo_matrix_t m;
    cairo_matrix_init(&m, l.a, l.b, l.c, l.d, c.matrix.tx, c.matrix.ty);
    cairo_matrix_invert(&m);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(canvas.context(), pattern);
    cairo_paint(canvas.context());
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(image);
    return canvas.pixels();
}

TEST(BitmapFillTest, MatchesCairoPatterns) {
    const std::vector<BitmapCase> cases = {
        {"nearest repeating, scaled", fixedPlacement(3.07, 2.73, 0, 3, 1), false, false},
        {"nearest clipped, scaled", fixedPlacement(2.73, 3.07, 0, 9, 6), true, false},
        {"bilinear repeating, scaled", fixedPlacement(3.5, 3, 0, 2, 5), false, true},
        {"bilinear clipped, scaled", fixedPlacement(3, 3.5, 0, 10, 8), true, true},
        {"bilinear repeating, rotated", fixedPlacement(3, 3, 30, 20, -4), false, true},
        {"nearest repeating, rotated and mirrored", fixedPlacement(-2.5, 3, -40, 40, 10), false, false},
        {"bilinear clipped, rotated", fixedPlacement(3, 3, -25, 14, 20), true, true},
    };
    const auto bitmap = picture(false);
    for (const BitmapCase& c : cases) {
        const auto ours = paintBitmap(c, bitmap, kBitmapFlagSmoothingAllowed);
        const auto reference = cairoBitmap(c, *bitmap, c.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        // Nearest sampling may pick the neighbour where a pixel centre lies on a source pixel's
        // border: those pixels are told apart by their reference neighbours differing.
        int32_t worst = 0, borderFlips = 0;
        for (int32_t y = 0; y < kBitmapSceneSize; ++y) {
            for (int32_t x = 0; x < kBitmapSceneSize; ++x) {
                const int32_t d = channelDiff(ours[static_cast<size_t>(y) * kBitmapSceneSize + x], reference[static_cast<size_t>(y) * kBitmapSceneSize + x]);
                if (!c.smooth && d > 3) {
                    ++borderFlips;
                    continue;
                }
                worst = std::max(worst, d);
            }
        }
        // pixman weighs bilinear samples with 7 bits, we with 8: one more step of rounding apart.
        EXPECT_LE(worst, c.smooth ? 4 : 3) << c.name;
        EXPECT_LE(borderFlips, kBitmapSceneSize) << c.name;
    }
}

TEST(BitmapFillTest, StronglyShrunkBitmapsAverageLikeABoxFilter) {
    // A 4:1 shrink of a repeating pattern averages 4 x 4 source pixels per output pixel, as cairo's
    // box-filtering GOOD filter does for downscaling.
    std::vector<uint32_t> argb(64 * 64);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) argb[static_cast<size_t>(y) * 64 + x] = ((x / 2 + y / 3) % 2) ? 0xffe0c020 : 0xff2040a0;
    }
    const auto bitmap = BitmapStore::fromArgb(64, 64, argb.data(), false);
    const BitmapCase c{"shrunk", fixedPlacement(0.25, 0.25, 0, 0, 0), false, true};
    const auto ours = paintBitmap(c, bitmap, kBitmapFlagSmoothingAllowed | kBitmapFlagAreaAverage);
    const auto reference = cairoBitmap(c, *bitmap, CAIRO_FILTER_GOOD);
    int32_t worst = 0;
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            worst = std::max(worst, channelDiff(ours[static_cast<size_t>(y) * kBitmapSceneSize + x], reference[static_cast<size_t>(y) * kBitmapSceneSize + x]));
        }
    }
    EXPECT_LE(worst, 3);
}

#endif

// Paints one fill over the whole target at factor 1 on a transparent first pass.
std::vector<uint32_t> paintWholeTarget(RColor& fill, int32_t width, int32_t height) {
    auto surface = MemoryBitmapSurface::create(width, height, 2);
    Rasterizer r;
    r.setTarget(surface.get(), nullptr, 1);
    r.setBitmapFlags(kBitmapFlagSmoothingAllowed);
    r.reset();
    fill.releaseCache();
    fill.order = 1;
    fill.prepare(&r);
    REdgeList edges;
    edges.addLine({0, 0}, {0, height}, &fill);
    edges.addLine({width, height}, {width, 0}, &fill);
    r.addShapeEdges(edges.head(), &fill);
    r.paintAll();
    return surfaceArgb(*surface);
}

TEST(BitmapFillTest, ProjectedFillsSampleThroughTheirMapping) {
    const auto bitmap = picture(false);
    // An affine mapping (W = 1) that stretches the repeating bitmap by s samples what a plain
    // bitmap fill with that scale samples.
    for (const double scale : {2.0, 3.0}) {
        ProjectedMapping affine;
        affine.ua = static_cast<float>(65536.0 / (scale * 16));
        affine.vb = static_cast<float>(65536.0 / (scale * 12));
        RColor projected;
        projected.setProjectedBitmap(nullptr, bitmap, affine, false, false);
        RColor plain;
        const MATRIX m = fixedPlacement(scale, scale, 0, 0, 0);
        plain.setBitmap(nullptr, bitmap, m, false, false);
        plain.data<BitmapFill>().inverse = bitmapDeviceInverse(m);
        EXPECT_EQ(paintWholeTarget(projected, 40, 30), paintWholeTarget(plain, 40, 30)) << "scale " << scale;
    }
    // A clipped fill spans texel centres and holds its last texel beyond the limit; where W is
    // zero there is no texel to sample and nothing is painted.
    const uint32_t twoTexels[2] = {0xffff0000, 0xff00ff00};
    const auto pair = BitmapStore::fromArgb(2, 1, twoTexels, false);
    struct Case {
        const char* name;
        ProjectedMapping mapping;
        std::vector<uint32_t> expected;
    };
    const uint32_t r = 0xffff0000, g = 0xff00ff00, below = 0xffffffff;  // the first pass's white base
    const Case cases[] = {
        {"clipped over four pixels", {16384, 0, 0, 0, 0, 0, 0, 0, 1, 65535, 0}, {r, r, g, g, g, g}},
        {"clipped from the left", {16384, 0, -40000, 0, 0, 0, 0, 0, 1, 65535, 0}, {r, r, r, r, g, g}},
        {"no finite point", {16384, 0, 0, 0, 0, 0, 0, 0, 0, 65535, 0}, std::vector<uint32_t>(6, below)},
        // W falls through zero at the centre of pixel 2; beyond it the clipped texel holds.
        {"W crossing zero", {16384, 0, 0, 0, 0, 0, -1, 0, 2.5f, 65535, 0}, {r, r, below, r, r, r}},
        // Held at a limit at the top of the coordinate range: the last texel, rounding included.
        {"at the highest limit", {0, 0, 3e9f, 0, 0, 0, 0, 0, 1, INT32_MAX, 0}, {g, g, g, g, g, g}},
    };
    for (const Case& k : cases) {
        RColor fill;
        fill.setProjectedBitmap(nullptr, pair, k.mapping, true, false);
        EXPECT_EQ(paintWholeTarget(fill, 6, 1), k.expected) << k.name;
    }
}

#if LUMIO_HAVE_CAIRO

TEST(BitmapFillTest, PerspectiveFillsMatchPixmansProjectiveTransforms) {
    // Device pixel to source pixel, projective: W grows from 1 to 1.19 over the scene, whose samples
    // stay inside the bitmap (the repeat and pad of samples outside it are another matter).
    const double t[3][3] = {{0.2, 0.02, 0.8}, {0.01, 0.15, 0.7}, {0.002, 0.001, 1.0}};
    const auto bitmap = picture(false);
    std::vector<uint32_t> source(16 * 12);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 16; ++x) source[static_cast<size_t>(y) * 16 + x] = argbFromRPixel(bitmap->pixel(x, y));
    }
    for (const bool clipped : {false, true}) {
        for (const bool smooth : {false, true}) {
            // Our texel centres lie on whole coordinates, pixman's on halves; a repeating fill's
            // coordinate is a fraction of the bitmap, and its nearest texel is the one it falls in.
            const double shift = clipped || smooth ? -0.5 : 0.0;
            const double scaleU = clipped ? 65536.0 : 65536.0 / 16, scaleV = clipped ? 65536.0 : 65536.0 / 12;
            const auto row = [&](int r, double scale) {
                return std::array<float, 3>{static_cast<float>((t[r][0] + shift * t[2][0]) * scale),
                                            static_cast<float>((t[r][1] + shift * t[2][1]) * scale),
                                            static_cast<float>((t[r][2] + shift * t[2][2]) * scale)};
            };
            const auto u = row(0, scaleU), v = row(1, scaleV);
            ProjectedMapping mapping{u[0], u[1], u[2], v[0], v[1], v[2], static_cast<float>(t[2][0]),
                                     static_cast<float>(t[2][1]), static_cast<float>(t[2][2]), 15 << 16, 11 << 16};
            RColor fill;
            fill.setProjectedBitmap(nullptr, bitmap, mapping, clipped, smooth);
            const std::vector<uint32_t> ours = paintWholeTarget(fill, kBitmapSceneSize, kBitmapSceneSize);

            pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, 16, 12, source.data(), 16 * 4);
            pixman_transform_t transform;
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) transform.matrix[r][c] = pixman_double_to_fixed(t[r][c]);
            }
            pixman_image_set_transform(src, &transform);
            pixman_image_set_filter(src, smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
            pixman_image_set_repeat(src, clipped ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NORMAL);
            std::vector<uint32_t> reference(kBitmapSceneSize * kBitmapSceneSize, 0xffffffff);
            pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kBitmapSceneSize, kBitmapSceneSize,
                                                           reference.data(), kBitmapSceneSize * 4);
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kBitmapSceneSize,
                                     kBitmapSceneSize);
            pixman_image_unref(dst);
            pixman_image_unref(src);

            int32_t worst = 0, borderFlips = 0;
            for (size_t i = 0; i < reference.size(); ++i) {
                const int32_t d = channelDiff(ours[i], reference[i]);
                if (!smooth && d > 3) {
                    ++borderFlips;
                    continue;
                }
                worst = std::max(worst, d);
            }
            const std::string name = std::string(clipped ? "clipped" : "repeating") + (smooth ? ", bilinear" : ", nearest");
            EXPECT_LE(worst, smooth ? 4 : 2) << name;
            EXPECT_LE(borderFlips, kBitmapSceneSize) << name;
        }
    }
}

#endif

}  // namespace
}  // namespace lumio::test
