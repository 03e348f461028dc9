/*
 * Checks the colour matrix, convolution and displacement map filters pixel by pixel, against
 * stored reference images and small values worked by hand. One helper does the applying: it asks
 * the filter for its bounds, runs it into a fresh target and answers the target's words.
 * Fixture-driven tests compare those words exactly or within 1 per channel, while the edge-case
 * tests pin rounding, clamping and cached state. The matrix and displacement cases and the
 * large-target test repeat the work on 0, 1 and 15 workers, so a result that depends on how the
 * work is shared out fails.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/geom/ColorTransform.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeConvolutionFilter.h"
#include "render/filters/NativeDisplacementMapFilter.h"
#include "tests/render/filters/FilterTestSupport.h"

namespace lumio {
namespace {

using filtertest::FixtureCase;

// Filters the whole source into a target sized by the filter's bounds; answers the target's words.
std::vector<uint32_t> applyPixelFilter(const NativeBitmapFilter& filter, BitmapSurface& source, int32_t tw, int32_t th,
                                       SurfaceFormat format, const FilterHost* host) {
    // tw and th must match the width and height of the bounds computed below; nothing here derives
    // one from the other. The empty word list clears the target, so pixels the filter leaves alone
    // read as 0.
    auto target = filtertest::surfaceOf(tw, th, {}, format);
    FilterApply call;
    call.source = &source;
    // Rectangles are ordered xmin, xmax, ymin, ymax, so the width comes second, not third.
    call.sourceRect = {0, source.width(), 0, source.height()};
    call.target = target.get();
    call.sourceBounds = call.sourceRect;
    call.host = host;
    // Fills call.targetRect, so it has to run before applyFilter. EXPECT is needed here because
    // ASSERT returns without a value, which a function answering a vector does not allow.
    EXPECT_TRUE(filter.computeBounds(call.sourceBounds, call.sourceRect, call.targetRect, 1, {}));
    EXPECT_TRUE(filter.applyFilter(call));
    return filtertest::wordsOf(*target);
}

// Gives the tests a suite name of their own on top of the inherited heap and pools.
class PixelFiltersWorkersTest : public filtertest::FilterWorkersTest {};

TEST_F(PixelFiltersWorkersTest, ColorMatrixPathsMatchNumpyAndImageMagick) {
    const std::vector<FixtureCase> cases = filtertest::readFixtureCases("pixel.txt", "matrix_");
    // Without this check a missing fixture file would give no cases and the loop would pass having
    // compared nothing.
    ASSERT_GE(cases.size(), 8u);
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        NativeColorMatrixFilter filter;
        NativeColorMatrixFilter::Matrix m{};
        const std::vector<double> values = c.numbers("matrix");
        // The field has to hold at least 20 numbers, as the index is not checked.
        for (size_t i = 0; i < 20; ++i) m[i] = static_cast<float>(values[i]);
        filter.setMatrix(m);
        // In the fixture 0 names the alpha-only path and 1 the integer path; another number
        // demands that neither is chosen. A case that slid onto a different path could still give
        // the right pixels and leave its own path untested.
        EXPECT_EQ(filter.usesAlphaOnlyPath(), c.integer("path") == 0);
        EXPECT_EQ(filter.usesIntegerPath(), c.integer("path") == 1);
        const int32_t w = c.integer("size", 0), h = c.integer("size", 1);
        const SurfaceFormat format = c.integer("format") ? SurfaceFormat::Argb32 : SurfaceFormat::Xrgb32;
        auto source = filtertest::surfaceOf(w, h, c.words("source"), format);
        // One source serves all three runs, so a filter that wrote into it would upset the later
        // ones.
        for (const FilterHost* host : hosts()) {
            std::vector<uint32_t> out = applyPixelFilter(filter, *source, w, h, format, host);
            if (format == SurfaceFormat::Xrgb32) {
                // The top byte of an Xrgb32 pixel carries no alpha, so it is set to 255 to make
                // whole words comparable.
                for (uint32_t& p : out) p |= 0xff000000u;
            }
            EXPECT_EQ(filtertest::firstDifference(out, c.words("expected"), w), "");
            // These words are optional in a case and may be 1 off in a channel, while the expected
            // words above must match exactly.
            if (c.has("magick")) {
                EXPECT_EQ(filtertest::firstDifference(out, c.words("magick"), w, 1), "");
            }
        }
    }
}

TEST(PixelFiltersTest, ColorMatrixEdgeCases) {
    NativeColorMatrixFilter filter;
    NativeColorMatrixFilter::Matrix m{};
    // The matrix is stored in rows of five, for red, green, blue and alpha. Indices 0, 6, 12 and
    // 18 are the diagonal gains, and 4, 9, 14 and 19 are the offsets added to each row.
    m[0] = m[6] = m[12] = 1;
    m[18] = 0.5f;
    filter.setMatrix(m);
    // Alpha only, k = 128: alpha 128 and red 128 become 64.
    EXPECT_EQ(filter.mapPixel(0x80800000u, true, true), 0x40400000u);
    // The transparent pixel's colour: red 300 clamps to 255, premultiplied by m19 = 128.
    m = {};
    // The source pixel below is 0, so the gains add nothing and the offsets alone decide the
    // result.
    m[4] = 300;
    m[19] = 128;
    filter.setMatrix(m);
    EXPECT_EQ(filter.mapPixel(0, true, true), argbScale(0xffff0000u, 128));
    // With the last argument false the same pixel comes out as opaque red, not scaled by the alpha
    // of 128.
    EXPECT_EQ(filter.mapPixel(0, true, false), 0xffff0000u);
    // The integer path truncates: m0 = 0.5 maps red 255 to 127.
    m = {};
    m[0] = 0.5f;
    m[6] = m[12] = m[18] = 1;
    filter.setMatrix(m);
    EXPECT_TRUE(filter.usesIntegerPath());
    EXPECT_EQ(filter.mapPixel(0xffff0000u, true, true), 0xff7f0000u);
    // 16 in positive coefficients of a row is too much for it.
    m[0] = 16;
    // The other rows keep their gains of 1 from above, so the red row alone rules the integer path
    // out.
    filter.setMatrix(m);
    EXPECT_FALSE(filter.usesIntegerPath());
    EXPECT_TRUE(filter.clone()->equals(filter));
}

TEST(PixelFiltersTest, ConvolutionMatchesImageMagick) {
    const std::vector<FixtureCase> cases = filtertest::readFixtureCases("pixel.txt", "convolution_");
    ASSERT_GE(cases.size(), 5u);
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        NativeConvolutionFilter filter;
        filter.setMatrixX(c.number("matrixX"));
        filter.setMatrixY(c.number("matrixY"));
        filter.setMatrix(c.numbers("weights"));
        filter.setDivisor(c.number("divisor"));
        filter.setClamp(c.integer("clamp") != 0);
        filter.setColor(c.words("color")[0]);
        filter.setAlpha(1.0);
        const int32_t w = c.integer("size", 0), h = c.integer("size", 1);
        // Half the matrix size, rounded down, is the growth on each side: 3 gives 1, 5 gives 2 and
        // 1 gives 0. A 4 x 4 source under a 3 x 3 matrix therefore needs a 6 x 6 target.
        const int32_t gx = filter.matrixX() >> 1, gy = filter.matrixY() >> 1;
        auto source = filtertest::surfaceOf(w, h, c.words("source"), SurfaceFormat::Xrgb32);
        const std::vector<uint32_t> out =
            applyPixelFilter(filter, *source, w + 2 * gx, h + 2 * gy, SurfaceFormat::Xrgb32, nullptr);
        // The source's own area of the grown output.
        std::vector<uint32_t> inner;
        for (int32_t y = 0; y < h; ++y) {
            // Skips gy rows and gx columns of the grown image. With w = 4 and gx = gy = 1, source
            // pixel (0, 0) is at index 1 * 6 + 0 + 1 = 7. The ring around this area is not
            // compared.
            for (int32_t x = 0; x < w; ++x) inner.push_back(out[static_cast<size_t>((y + gy) * (w + 2 * gx) + x + gx)]);
        }
        EXPECT_EQ(filtertest::firstDifference(inner, c.words("magick"), w, 1), "");
    }
}

TEST(PixelFiltersTest, ConvolutionEdgeCases) {
    // Ones over a uniform white area, divisor 9: lrintf(-0.499 + 2295 / 9) = 255.
    NativeConvolutionFilter ones;
    ones.resize(3, 3);
    ones.setMatrix(std::vector<double>(9, 1.0));
    ones.setDivisor(9);
    auto white = filtertest::surfaceOf(4, 4, std::vector<uint32_t>(16, 0xffffffffu));
    // The 36 output pixels include the ring around the 4 x 4 source, so samples that fall outside
    // the source must count as white too.
    for (uint32_t p : applyPixelFilter(ones, *white, 6, 6, SurfaceFormat::Argb32, nullptr)) EXPECT_EQ(p, 0xffffffffu);
    // Divisor 0 acts as 1; the -0.499 makes the conversion nearly a floor: 10.9 gives 10, 11.2 gives 11.
    NativeConvolutionFilter single;
    single.resize(1, 1);
    single.setMatrix({1.0});
    single.setDivisor(0);
    const struct {
        double bias;
        uint32_t red;
    } biases[] = {{10.9, 10}, {11.2, 11}};
    auto black = filtertest::surfaceOf(1, 1, {0xff000000u});
    for (const auto& b : biases) {
        // Black adds nothing, so the red channel is the bias alone: 10.9 - 0.499 = 10.401 rounds
        // to 10, and 11.2 - 0.499 = 10.701 rounds to 11.
        single.setBias(b.bias);
        EXPECT_EQ((applyPixelFilter(single, *black, 1, 1, SurfaceFormat::Argb32, nullptr)[0] >> 16) & 0xff, b.red) << b.bias;
    }
    // Sizes clamp to 15; shrinking keeps the capacity; no matrix copies the source.
    NativeConvolutionFilter sized;
    // 20 is cut to 15, so the two sizes need 15 * 2 = 30 weights. Going down to 1 * 2 leaves the
    // 30 in place.
    sized.setMatrixX(20);
    sized.setMatrixY(2);
    EXPECT_EQ(sized.matrixX(), 15);
    EXPECT_EQ(sized.capacity(), 30);
    sized.setMatrixX(1);
    EXPECT_EQ(sized.capacity(), 30);
    // No size is set, so the bounds do not grow and the 2 x 1 target fits the source exactly.
    NativeConvolutionFilter empty;
    auto soft = filtertest::surfaceOf(2, 1, {0x80402010u, 0});
    EXPECT_EQ(applyPixelFilter(empty, *soft, 2, 1, SurfaceFormat::Argb32, nullptr), (std::vector<uint32_t>{0x80402010u, 0}));
    SRECT grown;
    // The sizes are now 1 by 2, which grow by 0 and 1 pixels. The scale of 20 turns that 1 into 20
    // units above and below.
    ASSERT_TRUE(sized.computeBounds({0, 100, 0, 100}, {0, 100, 0, 100}, grown, 20, {}));
    EXPECT_EQ(grown, (SRECT{0, 100, -20, 120}));
}

// A map bitmap over a memory surface.
class MemoryDisplacementMap final : public DisplacementMapSource {
public:
    // Takes ownership of the surface; surface() only lends it, so the pointer is good as long as
    // this map lives.
    explicit MemoryDisplacementMap(std::unique_ptr<MemoryBitmapSurface> surface) : surface_(std::move(surface)) {}
    // Nothing in this class changes the pixels after construction, so there is nothing to bring up
    // to date.
    void refresh() override {}
    [[nodiscard]] BitmapSurface* surface() override { return surface_.get(); }
    [[nodiscard]] BitmapSurface* scaledCopy(int32_t, int32_t) override { return nullptr; }

private:
    std::unique_ptr<MemoryBitmapSurface> surface_;
};

TEST_F(PixelFiltersWorkersTest, DisplacementModesMatchNumpy) {
    const std::vector<FixtureCase> cases = filtertest::readFixtureCases("pixel.txt", "displacement_");
    ASSERT_GE(cases.size(), 5u);
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        NativeDisplacementMapFilter filter;
        filter.setMapBitmap(std::make_shared<MemoryDisplacementMap>(
            filtertest::surfaceOf(c.integer("mapSize", 0), c.integer("mapSize", 1), c.words("map"))));
        // The number is cast straight to the enum, so the fixture's modes have to follow the
        // enum's values.
        filter.setMode(static_cast<DisplacementMode>(c.integer("mode")));
        filter.setComponentX(c.words("components")[0]);
        filter.setComponentY(c.words("components")[1]);
        filter.setScaleX(c.number("scale", 0));
        filter.setScaleY(c.number("scale", 1));
        filter.setMapPoint(c.number("mapPoint", 0), c.number("mapPoint", 1));
        filter.setColor(c.words("color")[0]);
        // The alpha is passed on its own as a fraction of the colour's top byte: 0x80 gives 128 /
        // 255, about 0.502.
        filter.setAlpha((c.words("color")[0] >> 24) / 255.0);
        auto source = filtertest::surfaceOf(c.integer("size", 0), c.integer("size", 1), c.words("source"));
        // The target has its own size in the fixture because displacement can widen the bounds
        // beyond the source.
        const int32_t tw = c.integer("targetSize", 0), th = c.integer("targetSize", 1);
        for (const FilterHost* host : hosts()) {
            const std::vector<uint32_t> out = applyPixelFilter(filter, *source, tw, th, SurfaceFormat::Argb32, host);
            EXPECT_EQ(filtertest::firstDifference(out, c.words("expected"), tw), "");
        }
    }
}

TEST(PixelFiltersTest, DisplacementSettersAndMaxima) {
    NativeDisplacementMapFilter filter;
    // Names are matched with their case, so the capital W is refused.
    EXPECT_FALSE(filter.setModeName("Wrap"));
    EXPECT_TRUE(filter.setModeName("ignore"));
    EXPECT_STREQ(filter.scriptModeName(), "ignore");
    // A number outside the named modes is kept apart by the two getters: one says unknown, the
    // other falls back to wrap.
    filter.setMode(static_cast<DisplacementMode>(7));
    EXPECT_STREQ(filter.modeName(), "unknown");
    EXPECT_STREQ(filter.scriptModeName(), "wrap");
    // The scale is limited to 65535, so a huge value is cut, not refused.
    filter.setScaleX(1e9);
    EXPECT_EQ(filter.scaleX(), 65535.0f);
    // Red 255 on a one-pixel map: the maxima follow the components, recomputed after a change.
    filter.setMapBitmap(std::make_shared<MemoryDisplacementMap>(filtertest::surfaceOf(1, 1, {0xffff4000u})));
    // Component 1 reads the map's red (255) and 2 its green (0x40 = 64). 3 is no single channel,
    // so that axis does not move.
    filter.setComponentX(1);
    filter.setComponentY(3);
    filter.setScaleX(256);
    filter.setMode(DisplacementMode::Color);
    SRECT out;
    ASSERT_TRUE(filter.computeBounds({0, 10, 0, 10}, {0, 10, 0, 10}, out, 1, {}));
    // Displacement is measured from the middle value 128: (255 - 128) * 256 / 256 = 127. The
    // bounds widen by that on both sides in x, from 0 to -127 and from 10 to 137.
    EXPECT_EQ(filter.maxDisplacement().x, 127);
    EXPECT_EQ(filter.maxDisplacement().y, 0);
    EXPECT_EQ(out, (SRECT{-127, 137, 0, 10}));
    filter.setComponentX(2);
    // Changing a component drops the cached maxima, and the next computeBounds fills them again.
    // Green then gives 64 - 128 = -64, kept as the magnitude 64.
    EXPECT_FALSE(filter.maxDisplacementValid());
    ASSERT_TRUE(filter.computeBounds({0, 10, 0, 10}, {0, 10, 0, 10}, out, 1, {}));
    EXPECT_EQ(filter.maxDisplacement().x, 64);
    EXPECT_TRUE(filter.clone()->equals(filter));
    // The cached maxima are not part of equality: the clone equals the filter yet starts without
    // them.
    EXPECT_FALSE(static_cast<const NativeDisplacementMapFilter&>(*filter.clone()).maxDisplacementValid());
    EXPECT_EQ(displacementChannelShift(3), -1);
}


TEST_F(PixelFiltersWorkersTest, LargeTargetsSplitIntoBandsGiveTheSingleThreadResult) {
    // 100 x 60 pixels (over 4000, so bands split): each kind gives the same words on any workers.
    std::vector<uint32_t> pixels(100 * 60);
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same pixels on
    // every run.
    uint32_t seed = 60;
    for (uint32_t& p : pixels) {
        seed = seed * 1103515245u + 12345u;
        // The alpha comes from the seed's top byte and is at least 16, so no pixel is fully
        // transparent and its colour keeps taking part.
        const uint32_t alpha = (seed >> 24) | 0x10;
        p = argbScale((seed & 0xffffffu) | 0xff000000u, alpha);
    }
    auto source = filtertest::surfaceOf(100, 60, pixels);
    NativeColorMatrixFilter matrix;
    // The rows mix channels and add both positive and negative offsets, so a pixel read from the
    // wrong place is likely to show.
    NativeColorMatrixFilter::Matrix m{0.4f, 0.7f, 0.2f, 0, 9, 0.3f, 0.6f, 0.1f, 0, -4, 0.2f, 0.5f, 0.1f, 0, 3, 0, 0, 0, 0.9f, 10};
    matrix.setMatrix(m);
    NativeConvolutionFilter convolution;
    convolution.resize(3, 3);
    convolution.setMatrix({1, 2, 1, 0, 3, 0, -1, 2, 1});
    convolution.setDivisor(9);
    convolution.setPreserveAlpha(false);
    const NativeBitmapFilter* kinds[] = {&matrix, &convolution};
    for (const NativeBitmapFilter* filter : kinds) {
        std::vector<uint32_t> first;
        SRECT bounds;
        // The target size comes from the filter here: 100 x 60 for the matrix, 102 x 62 for the 3
        // x 3 convolution.
        ASSERT_TRUE(filter->computeBounds({0, 100, 0, 60}, {0, 100, 0, 60}, bounds, 1, {}));
        for (const FilterHost* host : hosts()) {
            const std::vector<uint32_t> out = applyPixelFilter(*filter, *source, bounds.xmax - bounds.xmin,
                                                               bounds.ymax - bounds.ymin, SurfaceFormat::Argb32, host);
            // hosts() puts the host without workers first, so its result becomes the reference for
            // the runs with 1 and 15 workers.
            if (first.empty()) first = out;
            else EXPECT_EQ(out, first) << filter->className();
        }
    }
}

}  // namespace
}  // namespace lumio
