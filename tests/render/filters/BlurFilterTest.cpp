/*
 * Checks the box blur kernels, the parameters they derive from an amount, and the filters that
 * apply a blur or drop shadow to whole surfaces. Kernel tests pass raw lines with a layout for
 * each side and compare the result transposed, while filter tests fill a FilterApply, run
 * applyFilter and read the target back with wordsOf. Where the target has to grow, computeBounds
 * or filterRect supplies its rectangle before the apply. Expected pixels come from blur.txt, from
 * small hand-made pictures, or from a second run of the same filter by another route. The worker
 * tests repeat one call for each entry of hosts().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render/filters/BoxBlur.h"
#include "render/filters/FilterRecordStream.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/NativeDropShadowFilter.h"
#include "tests/render/filters/FilterTestSupport.h"

namespace lumio {
namespace {

using filtertest::FixtureCase;

// The kernels over the fixture's lines, in the destination's transposed layout, or in place (the
// lines' own layout) and then read back transposed.
std::vector<uint32_t> runBlurKernel(const FixtureCase& c, bool inPlace) {
    const int32_t channels = c.integer("channels"), length = c.integer("length"), lines = c.integer("lines");
    const std::vector<uint32_t> input = c.words("input");
    const int32_t bytes = channels == 1 ? 1 : 4;
    // A layout holds the byte distance between lines, then between neighbouring pixels of one
    // line. With 3 one-byte pixels on each of 2 lines, rows is {3, 1} and transposed is {1, 2}:
    // pixel p of line i moves from byte 3i + p to byte 2p + i.
    const BlurLineLayout rows{length * bytes, bytes}, transposed{bytes, lines * bytes};
    std::vector<uint32_t> out(static_cast<size_t>(length) * lines);
    // Generic because one-channel input is stored as bytes and the rest as 32-bit words; the
    // kernels take byte pointers for both, so the element type matters again only when the result
    // is read back.
    auto run = [&](auto* values, auto* result) {
        auto* from = reinterpret_cast<uint8_t*>(values);
        auto* to = inPlace ? from : reinterpret_cast<uint8_t*>(result);
        const int32_t passes = c.integer("passes");
        // In place, source and destination are the same memory, so both sides must have the rows
        // layout; a transposed write would overwrite pixels not yet read.
        EXPECT_TRUE(channels == 1 ? boxBlurAlphaLines(from, rows, to, inPlace ? rows : transposed, length, lines, passes, c.number("amount"))
                                  : boxBlurArgbLines(from, rows, to, inPlace ? rows : transposed, length, lines, passes, c.number("amount")));
        const auto* blurred = inPlace ? values : result;
        for (int32_t i = 0; i < lines; ++i) {
            for (int32_t p = 0; p < length; ++p) {
                // The result is stored transposed in both modes, so one expected picture serves
                // both.
                out[static_cast<size_t>(p) * lines + i] =
                    blurred[inPlace ? static_cast<size_t>(i) * length + p : static_cast<size_t>(p) * lines + i];
            }
        }
    };
    if (channels == 1) {
        // The fixture keeps alpha samples as words; this narrows each to the single byte that
        // boxBlurAlphaLines reads.
        std::vector<uint8_t> values(input.begin(), input.end()), result(out.size());
        run(values.data(), result.data());
    } else {
        std::vector<uint32_t> values = input, result(out.size());
        run(values.data(), result.data());
    }
    return out;
}

TEST(BlurFilterTest, KernelsMatchTheWeightedSumAndImageMagick) {
    const std::vector<FixtureCase> cases = filtertest::readFixtureCases("blur.txt", "kernel");
    // Stops a missing or nearly empty fixture from passing because the loop below has nothing to
    // compare.
    ASSERT_GE(cases.size(), 10u);
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> out = runBlurKernel(c, false);
        // The output is transposed, so a row of it holds one pixel from each line and is as wide
        // as the number of lines.
        const int32_t width = c.integer("lines");
        // Exact against the sliding sum written as a weighted sum; within one per pass of ImageMagick.
        EXPECT_EQ(filtertest::firstDifference(out, c.words("expected"), width), "");
        if (c.has("magick")) {
            EXPECT_EQ(filtertest::firstDifference(out, c.words("magick"), width, c.integer("passes")), "");
        }
        // Blurred in place, the lines hold the same values.
        EXPECT_EQ(filtertest::firstDifference(runBlurKernel(c, true), c.words("expected"), width), "");
    }
}

TEST(BlurFilterTest, BoxParametersOfSubPixelWidths) {
    struct Case {
        double amount;
        int32_t length;
        bool blurs;
        int32_t shift, halfWidth, endWeight, reciprocal, weightShift;
    };
    // The total weight is W = (2N + 1) * 2^s + 2c, with s the shift, N the half width and c the
    // end weight: 32 + 2 * 16 = 64 in the first row, 3 * 32 = 96 for the capped 6-pixel line. The
    // reciprocal is 2^24 / W + 1, so 262144 + 1 for W = 64, and the weight shift there is 6
    // because 64 = 2^6.
    const Case cases[] = {
        // Width 2: A = 32, N = 0, c = 16, W = 64 (a power of two with equal end weights).
        {2.0, 100, true, 5, 0, 16, 262145, 6},
        {1.0, 100, false, 0, 0, 0, 0, 0},
        {std::nan(""), 100, false, 0, 0, 0, 0, 0},
        // Capped at half of a 6-pixel line: r = 3.
        {10.0, 6, true, 5, 1, 0, 16777216 / 96 + 1, 0},
        // Capped at 254: s = 0, N = 126, c = 0, W = 253.
        {300.0, 1000, true, 0, 126, 0, 16777216 / 253 + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        BoxBlurParams p;
        ASSERT_EQ(boxBlurParams(c.length, c.amount, p), c.blurs);
        // When boxBlurParams reports no blur, the zeros in the row are only fillers and the
        // contents of p are not examined.
        if (!c.blurs) continue;
        EXPECT_EQ(p.fractionShift, c.shift);
        EXPECT_EQ(p.halfWidth(), c.halfWidth);
        EXPECT_EQ(p.endWeight, c.endWeight);
        EXPECT_EQ(p.reciprocal, c.reciprocal);
        EXPECT_EQ(p.weightShift, c.weightShift);
        EXPECT_LE(p.totalWeight(), 255);
    }
}

TEST(BlurFilterTest, ZeroPassesWriteNothingAndNoBlurCopiesTransposed) {
    const uint8_t lines[2][3] = {{1, 2, 3}, {4, 5, 6}};
    uint8_t out[3][2];
    // The fill value is none of the input bytes, so a write by the call with zero passes would
    // show.
    std::memset(out, 0xee, sizeof out);
    const BlurLineLayout rows{3, 1}, transposed{1, 2};
    // Zero passes still count as success: the return value is true although the output is left
    // alone.
    EXPECT_TRUE(boxBlurAlphaLines(&lines[0][0], rows, &out[0][0], transposed, 3, 2, 0, 3.0));
    EXPECT_EQ(out[1][1], 0xee);
    // Amount 1 blurs nothing: each line lands in its column.
    EXPECT_TRUE(boxBlurAlphaLines(&lines[0][0], rows, &out[0][0], transposed, 3, 2, 1, 1.0));
    const uint8_t expected[3][2] = {{1, 4}, {2, 5}, {3, 6}};
    EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);
}

// GoogleTest requires one fixture class for all tests of a suite, so the tests that need hosts()
// get a suite apart from the plain BlurFilterTest ones.
class BlurFilterWorkersTest : public filtertest::FilterWorkersTest {};

TEST_F(BlurFilterWorkersTest, FilterMatchesTheReferenceInBothEdgeStrategies) {
    const std::vector<FixtureCase> cases = filtertest::readFixtureCases("blur.txt", "filter");
    ASSERT_GE(cases.size(), 10u);
    int32_t inPlace = 0;
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        inPlace += c.integer("inPlace");
        NativeBlurFilter blur;
        blur.setBlurX(c.number("blurX"));
        blur.setBlurY(c.number("blurY"));
        blur.setQuality(c.integer("quality"));
        const int32_t w = c.integer("size", 0), h = c.integer("size", 1);
        const int32_t tw = c.integer("targetSize", 0), th = c.integer("targetSize", 1);
        auto source = filtertest::surfaceOf(w, h, c.words("source"));
        for (const FilterHost* host : hosts()) {
            // Each host gets a new target, so pixels left by an earlier host cannot make a later
            // one pass.
            auto target = filtertest::surfaceOf(tw, th, {});
            FilterApply call;
            call.source = source.get();
            // Rectangles are given as xmin, xmax, ymin, ymax, with the maximum exclusive: {0, w,
            // 0, h} covers w by h pixels.
            call.sourceRect = {0, w, 0, h};
            call.target = target.get();
            call.sourceBounds = {0, w, 0, h};
            call.scale = {c.number("scale", 0), c.number("scale", 1)};
            call.host = host;
            // Fills call.targetRect, which applyFilter needs, so it has to run first. The 1 is the
            // number of rectangle units per pixel; the bounds test below passes 20.
            ASSERT_TRUE(blur.computeBounds(call.sourceBounds, call.sourceRect, call.targetRect, 1, call.scale));
            ASSERT_TRUE(blur.applyFilter(call));
            EXPECT_EQ(filtertest::firstDifference(filtertest::wordsOf(*target), c.words("expected"), tw), "");
        }
    }
    // Both strategies are among the cases.
    EXPECT_GT(inPlace, 0);
    // The flags are read from the fixture as 0 or 1, so a sum equal to the case count would mean
    // the other strategy has no case.
    EXPECT_LT(inPlace, static_cast<int32_t>(cases.size()));
}

// A picture large enough to be cut into bands: every worker count blurs it as one thread does, in
// place and with transparent margins, for odd sizes whose lines do not divide evenly.
TEST_F(BlurFilterWorkersTest, BandsOnTheWorkersMatchOneThread) {
    struct Case {
        int32_t width, height, quality;
        double blurX, blurY;
    };
    // The last case has blurX 1, the amount at which the box kernel blurs nothing, next to a wide
    // vertical blur.
    const Case cases[] = {{131, 97, 1, 4.0, 4.0}, {97, 131, 3, 9.5, 2.25}, {211, 67, 2, 1.0, 30.0}};
    uint32_t seed = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        std::vector<uint32_t> words(static_cast<size_t>(c.width) * c.height);
        for (uint32_t& word : words) {
            // A fixed seed and unsigned wrap-around give the same pictures on every run; the seed
            // carries over between cases, so their pixels differ.
            seed = seed * 1664525u + 1013904223u;
            // Colours are scaled by alpha to keep the pixel premultiplied. With alpha 128 and a
            // random byte of 200, v is 200 * 128 / 255 = 100, green is (300 & 255) * 128 / 255 =
            // 22 and blue is 50, none above 128.
            const uint32_t a = seed >> 24, v = ((seed >> 8) & 0xff) * a / 255;
            word = (a << 24) | (v << 16) | (((v * 3) & 0xff) * a / 255 << 8) | v / 2;
        }
        auto source = filtertest::surfaceOf(c.width, c.height, words);
        NativeBlurFilter blur;
        blur.setBlurX(c.blurX);
        blur.setBlurY(c.blurY);
        blur.setQuality(c.quality);
        for (const bool grown : {false, true}) {
            std::vector<std::vector<uint32_t>> outputs;
            for (const FilterHost* host : hosts()) {
                FilterApply call;
                call.source = source.get();
                call.sourceRect = {0, c.width, 0, c.height};
                call.sourceBounds = {0, c.width, 0, c.height};
                call.host = host;
                if (grown) {
                    ASSERT_TRUE(blur.computeBounds(call.sourceBounds, call.sourceRect, call.targetRect, 1, call.scale));
                } else {
                    // Equal rectangles leave no margin, so the result is cut off at the edges of
                    // the source.
                    call.targetRect = call.sourceRect;
                }
                auto target = filtertest::surfaceOf(call.targetRect.xmax - call.targetRect.xmin,
                                                    call.targetRect.ymax - call.targetRect.ymin, {});
                call.target = target.get();
                ASSERT_TRUE(blur.applyFilter(call));
                outputs.push_back(filtertest::wordsOf(*target));
            }
            // The first host's picture is the reference, and the others must equal it bit for bit,
            // with no rounding tolerance between bands.
            for (size_t i = 1; i < outputs.size(); ++i) EXPECT_EQ(outputs[i], outputs[0]) << "host " << i << " grown " << grown;
        }
    }
}

TEST(BlurFilterTest, BoundsSettersAndMovieRecord) {
    struct Case {
        double blur;
        int32_t quality;
        int32_t grow;
    };
    // Blur b grows by lrint(b * factor + 1) >> 1: blur 1 by 1 pixel at quality 1, none at quality 0;
    // qualities 11 and 12 have factor 5, 15 has 7.
    const Case cases[] = {{1.0, 1, 1}, {1.0, 0, 0}, {4.0, 0, 0}, {4.0, 1, 2}, {4.0, 3, 6}, {1.0, 11, 3}, {1.0, 12, 3}, {1.0, 15, 4}};
    // Traced for blur 4: quality 3 gives (4 * 3 + 1) >> 1 = 6 pixels and quality 0 gives (0 + 1)
    // >> 1 = 0. For blur 1, quality 15 gives (7 + 1) >> 1 = 4.
    for (const Case& c : cases) {
        NativeBlurFilter blur;
        blur.setBlurX(c.blur);
        blur.setBlurY(c.blur);
        blur.setQuality(c.quality);
        SRECT out;
        // The rectangle is in units of 1/20 pixel here, so a growth of 2 pixels moves each edge by
        // 40.
        ASSERT_TRUE(blur.computeBounds({0, 100, 0, 100}, {0, 100, 0, 100}, out, 20, {}));
        EXPECT_EQ(out, (SRECT{-20 * c.grow, 100 + 20 * c.grow, -20 * c.grow, 100 + 20 * c.grow})) << c.blur << " q" << c.quality;
    }
    NativeBlurFilter clamped;
    clamped.setBlurX(300.0);
    clamped.setBlurY(-2.0);
    clamped.setQuality(99);
    EXPECT_EQ(clamped.blurX(), 255.0);
    EXPECT_EQ(clamped.blurY(), 0.0);
    EXPECT_EQ(clamped.quality(), 15);
    // NaN is not clamped to either limit but kept as it is; boxBlurParams then treats such an
    // amount as no blur.
    clamped.setBlurX(std::nan(""));
    EXPECT_TRUE(std::isnan(clamped.blurX()));

    // blurX 0x02000000 (512.0) reads as 255; blurY 2.5; 20 passes (not clamped).
    const uint8_t record[] = {0x00, 0x00, 0x00, 0x02, 0x00, 0x80, 0x02, 0x00, 20 << 3 | 5};
    // The record is two little-endian 16.16 numbers and one byte. Bytes 00 80 02 00 make
    // 0x00028000, which is 2.5, and the pass count sits in the top five bits of the last byte,
    // whose low three bits (5 here) do not affect it.
    FilterRecordStream stream(record, sizeof record);
    NativeBlurFilter read(stream);
    EXPECT_EQ(read.blurX(), 255.0);
    EXPECT_EQ(read.blurY(), 2.5);
    // A count read from a record may exceed 15, the limit that setQuality applies.
    EXPECT_EQ(read.quality(), 20);
    EXPECT_FALSE(stream.hasError());
    // Cut short: the missing values read as 0 and the stream's error flag is set.
    FilterRecordStream cut(record, 6);
    NativeBlurFilter partial(cut);
    // Six bytes hold blurX and only half of blurY; the incomplete number reads as 0, not as a
    // value built from the two bytes present.
    EXPECT_EQ(partial.blurY(), 0.0);
    EXPECT_EQ(partial.quality(), 0);
    EXPECT_TRUE(cut.hasError());
}

TEST(BlurFilterTest, OpaqueWhitePixelStaysGreyAndTransparentStaysZero) {
    // A premultiplied blur keeps colour equal to alpha around a white pixel; empty areas stay 0.
    std::vector<uint32_t> pixels(9 * 9, 0);
    // This is pixel (4, 4), the middle of the 5 by 5 source rectangle set below, so the blur does
    // not reach that rectangle's edge.
    pixels[4 * 9 + 4] = 0xffffffffu;
    auto source = filtertest::surfaceOf(9, 9, pixels);
    auto target = filtertest::surfaceOf(9, 9, {});
    NativeBlurFilter blur;
    blur.setBlurX(3.0);
    blur.setBlurY(3.0);
    FilterApply call;
    call.source = source.get();
    call.sourceRect = {2, 7, 2, 7};
    call.target = target.get();
    call.targetRect = {0, 9, 0, 9};
    call.sourceBounds = {0, 9, 0, 9};
    // The target is the source grown by 2 on each side at (-2, -2): its centre pixel is (6, 6).
    ASSERT_TRUE(blur.applyFilter(call));
    const std::vector<uint32_t> out = filtertest::wordsOf(*target);
    int32_t lit = 0;
    for (uint32_t p : out) {
        const uint32_t a = p >> 24;
        // All four bytes must equal alpha, which also forces a pixel with alpha 0 to be entirely
        // 0.
        EXPECT_EQ(p, a << 24 | a << 16 | a << 8 | a);
        lit += a != 0;
    }
    // A blur of 3 reaches one pixel to each side, so a single white pixel lights 3 * 3 = 9.
    EXPECT_EQ(lit, 9);
    EXPECT_EQ(out[0], 0u);
}


TEST(BlurFilterTest, StageWindowInterfaceFiltersCachedSurfaces) {
    // The window grows rectangles through filterRect and filters a locked destination in its own
    // pixels, output pixel p taking source pixel p - reach: the same picture as a direct apply.
    std::vector<uint32_t> pixels(12 * 8, 0);
    // Sets opaque pixels in columns 2, 5, 8 and 11 of rows 1 to 5, with the first and last of
    // these rows only partly filled, so a shifted picture differs from the right one.
    for (size_t i = 20; i < 70; i += 3) pixels[i] = 0xff8040c0u;
    auto source = filtertest::surfaceOf(12, 8, pixels);
    NativeDropShadowFilter shadow;
    shadow.setDistance(2);
    const BitmapFilter& window = shadow;
    const FilterReach reach = filterReach(window);
    EXPECT_EQ(reach.x, shadow.originShift({}).x);
    SRECT grown;
    ASSERT_TRUE(window.filterRect({0, 12, 0, 8}, grown, 1, 1.0));
    const int32_t w = grown.xmax - grown.xmin, h = grown.ymax - grown.ymin;
    auto viaWindow = filtertest::surfaceOf(w, h, {});
    // The caller locks the destination around window.apply, whereas the direct applyFilter below
    // receives a target it has not locked.
    ASSERT_TRUE(viaWindow->lock());
    window.apply(*source, {0, 12, 0, 8}, *viaWindow, {0, w, 0, h});
    viaWindow->unlock();
    auto direct = filtertest::surfaceOf(w, h, {});
    FilterApply call;
    call.source = source.get();
    call.sourceRect = {0, 12, 0, 8};
    call.target = direct.get();
    // The direct call names the grown rectangle in source coordinates, while the window call used
    // {0, w, 0, h} in the destination's own pixels; equal words show that both place the picture
    // alike.
    call.targetRect = grown;
    call.sourceBounds = {0, 12, 0, 8};
    ASSERT_TRUE(shadow.applyFilter(call));
    EXPECT_EQ(filtertest::wordsOf(*viaWindow), filtertest::wordsOf(*direct));
    EXPECT_STREQ(window.name(), "lumio.filters.DropShadowFilter");
}

}  // namespace
}  // namespace lumio
