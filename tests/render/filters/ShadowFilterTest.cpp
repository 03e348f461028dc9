/*
 * Checks the drop shadow, glow, bevel and gradient filters in three ways: through the movie
 * records they are read from, through their setters, and through the pixels they produce. Fixture
 * cases are encoded as record bytes, read back with readMovieFilter and run under the hosts of the
 * workers fixture, whose results must equal the stored words. A large in-place drop shadow is then
 * compared between hosts. Where pixels are produced from computed bounds, computeBounds fills
 * call.targetRect first and applyFilter works from it. The remaining tests build filters directly
 * to pin down clamping, defaults and record layout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/filters/FilterList.h"
#include "render/filters/FilterRecordStream.h"
#include "render/filters/NativeGradientFilter.h"
#include "render/filters/ShadowKinds.h"
#include "tests/render/filters/FilterTestSupport.h"

namespace lumio {
namespace {

using filtertest::FixtureCase;

// The filter of a fixture case, read from the movie record its parameters make.
std::unique_ptr<NativeBitmapFilter> shadowFilterOf(const FixtureCase& c) {
    // The ids are 0 drop shadow, 2 glow, 3 bevel, 4 gradient glow and 7 gradient bevel. The id
    // decides which fields follow, so the writes below must keep the order in which the reader
    // consumes them.
    const int32_t id = c.integer("movieId");
    const bool inner = c.integer("flags", 0), knockout = c.integer("flags", 1), composite = c.integer("flags", 2),
               full = c.integer("flags", 3);
    // The three shared flags take the top bits of the last record byte, and the pass count goes
    // below them. Inner plus composite with quality 3 gives 0xa3.
    const uint32_t flagBits = (inner ? 0x80u : 0) | (knockout ? 0x40u : 0) | (composite ? 0x20u : 0);
    const auto passes = static_cast<uint32_t>(c.integer("quality"));
    filtertest::RecordBytes record;
    // Gradient records hold a count, then the whole colour list, then the whole ratio list. The
    // count comes from the colours, so a case needs as many ratios, or the blur would be read from
    // the wrong bytes.
    if (id == 4 || id == 7) {
        const std::vector<uint32_t> ratios = c.words("ratios"), colors = c.words("colors");
        record.u8(static_cast<uint32_t>(colors.size()));
        for (uint32_t color : colors) record.rgba(color);
        for (uint32_t ratio : ratios) record.u8(ratio);
    } else {
        record.rgba(c.words("color")[0]);
        // Only the bevel has a second colour, and it comes directly after the first.
        if (id == 3) record.rgba(c.words("color2")[0]);
    }
    record.fixed(c.number("blur", 0)).fixed(c.number("blur", 1));
    // A glow has neither angle nor distance. Writing them for id 2 would shift the strength and
    // flags that follow.
    if (id != 2) record.fixed(c.number("angle")).fixed(c.number("distance"));
    // Strength is given in 1/256 units, so 256 means 1.0.
    record.u16(static_cast<uint32_t>(c.integer("strength")));
    const bool bevelFlags = id == 3 || id == 4 || id == 7;
    // Bevel and gradient records use bit 0x10 for the full type, which leaves four bits for the
    // passes; the others have five. The passes are not masked here, so a bevel or gradient case
    // must keep its quality below 16 or it would set the full bit.
    record.u8(flagBits | (bevelFlags ? (full ? 0x10u : 0) | passes : passes));
    FilterRecordStream stream(record.bytes().data(), static_cast<int64_t>(record.bytes().size()));
    std::unique_ptr<NativeBitmapFilter> filter = readMovieFilter(id, stream);
    EXPECT_FALSE(stream.hasError());
    // The reader must end exactly at the last byte. A field that is skipped or read at the wrong
    // width shows up here, before any pixels are compared.
    EXPECT_EQ(stream.position(), static_cast<int64_t>(record.bytes().size()));
    // A one-sided full effect has no record of its own: the type setter makes it.
    if (id == 0 && full) static_cast<NativeDropShadowFilter&>(*filter).setType("full");
    return filter;
}

class ShadowFilterWorkersTest : public filtertest::FilterWorkersTest {};

TEST_F(ShadowFilterWorkersTest, EverySettingMatchesTheReference) {
    const std::vector<FixtureCase> cases = filtertest::readFixtureCases("shadow.txt");
    // Without a minimum count, an empty case list would run the loop zero times and pass.
    ASSERT_GE(cases.size(), 20u);
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<NativeBitmapFilter> filter = shadowFilterOf(c);
        ASSERT_NE(filter, nullptr);
        if (c.has("ramp")) {
            // The cast holds only for ids 4 and 7, so a fixture case may carry a ramp only with
            // one of those ids.
            const auto& ramp = static_cast<const NativeGradientFilter&>(*filter).ramp();
            EXPECT_EQ(std::vector<uint32_t>(ramp.begin(), ramp.begin() + 256), c.words("ramp"));
        }
        const int32_t w = c.integer("size", 0), h = c.integer("size", 1);
        const int32_t tw = c.integer("targetSize", 0), th = c.integer("targetSize", 1);
        auto source = filtertest::surfaceOf(w, h, c.words("source"));
        for (const FilterHost* host : hosts()) {
            // The target is made anew for each host, so pixels from an earlier run cannot hide or
            // cause a difference. The source is a separate surface and is shared by the runs.
            auto target = filtertest::surfaceOf(tw, th, {});
            FilterApply call;
            call.source = source.get();
            // SRECT lists its sides as left, right, top, bottom, hence the width in second place.
            call.sourceRect = {0, w, 0, h};
            call.target = target.get();
            call.sourceBounds = {0, w, 0, h};
            call.scale = {c.number("scale", 0), c.number("scale", 1)};
            call.host = host;
            // This call writes call.targetRect, so it has to come before applyFilter.
            ASSERT_TRUE(filter->computeBounds(call.sourceBounds, call.sourceRect, call.targetRect, 1, call.scale));
            ASSERT_TRUE(filter->applyFilter(call));
            EXPECT_EQ(filtertest::firstDifference(filtertest::wordsOf(*target), c.words("expected"), tw), "");
        }
    }
}

TEST_F(ShadowFilterWorkersTest, SameSurfaceAndLargeTargetsGiveTheSingleThreadResult) {
    // A 120 x 90 object (over 4000 pixels, so bands split), filtered onto its own surface.
    std::vector<uint32_t> pixels(static_cast<size_t>(160 * 130), 0);
    for (int32_t y = 30; y < 100; ++y) {
        // The pixels where x + y divides by 7 form translucent diagonals: (25, 31) sums to 56 and
        // gets 0x80402010, while (25, 30) sums to 55 and stays opaque. The pattern makes rows or
        // columns that land in the wrong place visible.
        for (int32_t x = 25; x < 135; ++x) pixels[static_cast<size_t>(y * 160 + x)] = (x + y) % 7 ? 0xff3060a0u : 0x80402010u;
    }
    NativeDropShadowFilter shadow;
    shadow.setBlurX(9.0);
    shadow.setBlurY(5.5);
    shadow.setQuality(3);
    // At the default angle of 45 degrees, 6.5 moves the shadow about 4.6 pixels on both axes, so
    // the fractional part of the offset is exercised too.
    shadow.setDistance(6.5);
    std::vector<uint32_t> first;
    for (const FilterHost* host : hosts()) {
        // Each host needs a fresh copy, since the filter writes over its own source.
        auto surface = filtertest::surfaceOf(160, 130, pixels);
        FilterApply call;
        call.source = surface.get();
        // The rectangle is 120 x 90 and leaves a clear margin round the painted block, 5 pixels at
        // the sides and 10 above and below.
        call.sourceRect = {20, 140, 20, 110};
        call.target = surface.get();
        call.sourceBounds = {20, 140, 20, 110};
        call.host = host;
        ASSERT_TRUE(shadow.computeBounds(call.sourceBounds, call.sourceRect, call.targetRect, 1, {}));
        ASSERT_TRUE(shadow.applyFilter(call));
        const std::vector<uint32_t> out = filtertest::wordsOf(*surface);
        // The first host sets the baseline and later ones must match it, so the order of hosts()
        // decides which result counts as the reference.
        if (first.empty()) first = out;
        else EXPECT_EQ(filtertest::firstDifference(out, first, 160), "");
    }
}

TEST(ShadowFilterTest, OffsetsBoundsAndSaturation) {
    struct Case {
        double degrees, distance;
        int32_t x, y, fx, fy;
    };
    // Angle 0 moves right, 90 degrees down; fractions in 1/256 pixel.
    const Case cases[] = {{0, 4, 4, 0, 0, 0}, {90, 4, 0, 4, 0, 0}, {180, 1.5, -2, 0, 128, 0}, {45, 0, 0, 0, 0, 0}};
    // The whole part rounds down and the fraction is never negative: 1.5 pixels to the left is
    // -1.5, stored as -2 plus 128/256. Tiny sine or cosine residues, as at 90 and 180 degrees,
    // must not disturb the zero axis.
    for (const Case& c : cases) {
        NativeDropShadowFilter shadow;
        shadow.setAngleDegrees(c.degrees);
        shadow.setDistance(c.distance);
        const ShadowOffset o = shadow.offset({});
        EXPECT_EQ(o.x, c.x) << c.degrees;
        EXPECT_EQ(o.y, c.y) << c.degrees;
        EXPECT_EQ(o.fractionX, c.fx) << c.degrees;
        EXPECT_EQ(o.fractionY, c.fy) << c.degrees;
    }
    const SRECT reference{0, 100, 0, 100};
    NativeDropShadowFilter still;
    still.setDistance(0);
    // With no passes and no distance nothing spreads, so the default blur sizes do not widen the
    // bounds.
    still.setQuality(0);
    SRECT out;
    ASSERT_TRUE(still.computeBounds(reference, reference, out, 1, {}));
    EXPECT_EQ(out, reference);
    still.setQuality(1);
    still.setBlurX(1);
    still.setBlurY(1);
    ASSERT_TRUE(still.computeBounds(reference, reference, out, 1, {}));
    // A single pass with a blur of 1 already adds one pixel on all four sides.
    EXPECT_EQ(out, (SRECT{-1, 101, -1, 101}));
    // Inner effects stay inside the source bounds; a far offset overflows.
    NativeDropShadowFilter inner;
    inner.setInner(true);
    ASSERT_TRUE(inner.computeBounds(reference, reference, out, 20, {}));
    EXPECT_EQ(out, reference);
    // 2e9 would still fit a 32-bit pixel coordinate and must be refused all the same; the other
    // two lie far beyond any integer type, one of them negative.
    const double farDistances[] = {2e9, 1e30, -1e300};
    for (double distance : farDistances) {
        NativeDropShadowFilter far;
        far.setDistance(distance);
        // Angle 0 puts the whole distance on the x axis.
        far.setAngleDegrees(0);
        EXPECT_FALSE(far.computeBounds(reference, reference, out, 20, {})) << distance;
        auto surface = filtertest::surfaceOf(4, 4, std::vector<uint32_t>(16, 0xffffffffu));
        FilterApply call;
        call.source = surface.get();
        call.sourceRect = {0, 4, 0, 4};
        call.target = surface.get();
        // The target rectangle is set by hand, because computeBounds has just failed for this
        // distance.
        call.targetRect = {0, 4, 0, 4};
        call.sourceBounds = {0, 4, 0, 4};
        // The offset saturates far outside any surface: the shadow lands nowhere, the object stays.
        (void)far.applyFilter(call);
        EXPECT_EQ(filtertest::wordsOf(*surface), std::vector<uint32_t>(16, 0xffffffffu)) << distance;
    }

    // Strength 2 saturates at alpha 128 and above.
    NativeDropShadowFilter strong;
    strong.setStrength(2.0);
    // Strength is stored in 1/256 steps and limited to 255: 2.0 becomes 512, and 300 becomes 255 *
    // 256 = 65280, which still fits the record's 16 bits.
    EXPECT_EQ(strong.record().strength, 512);
    strong.setStrength(300);
    EXPECT_EQ(strong.record().strength, 65280);
    strong.setAlpha(1.5);
    EXPECT_EQ(strong.record().color >> 24, 255u);
    strong.setAlpha(-1);
    EXPECT_EQ(strong.record().color >> 24, 0u);
    // NaN compares false with both limits, so a plain clamp would let it through to the byte
    // conversion. It has to end as 0.
    strong.setAlpha(std::nan(""));
    EXPECT_EQ(strong.record().color >> 24, 0u);
}

TEST(ShadowFilterTest, DefaultsKindsAndTypes) {
    const NativeDropShadowFilter shadow;
    const NativeGlowFilter glow;
    const NativeBevelFilter bevel;
    const NativeGradientFilter gradientGlow(false), gradientBevel(true);
    EXPECT_EQ(shadow.record().color, 0xff000000u);
    EXPECT_EQ(glow.record().color, 0xffff0000u);
    EXPECT_EQ(bevel.record().color, 0xffffffffu);
    EXPECT_EQ(glow.record().blurX, 6.0);
    EXPECT_EQ(glow.record().strength, 512);
    EXPECT_EQ(glow.record().distance, 0.0);
    EXPECT_TRUE(bevel.record().inner && bevel.record().twoSided);
    // The default is 45 degrees as a nine-digit literal. The comparison is exact, so a default
    // computed as pi / 4 would fail.
    EXPECT_EQ(shadow.record().angle, 0.785398163);
    EXPECT_TRUE(gradientGlow.record().inner);
    EXPECT_EQ(gradientGlow.stops().count, 0);
    // The three arrays below run parallel to this one, so a new kind needs an entry at the same
    // index in each, and a larger loop limit.
    const NativeBitmapFilter* kinds[] = {&shadow, &glow, &bevel, &gradientGlow, &gradientBevel};
    const int32_t movieIds[] = {0, 2, 3, 4, 7}, legacyKinds[] = {28, 30, 31, 32, 33};
    const char* names[] = {"lumio.filters.DropShadowFilter", "lumio.filters.GlowFilter", "lumio.filters.BevelFilter",
                           "lumio.filters.GradientGlowFilter", "lumio.filters.GradientBevelFilter"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(kinds[i]->movieFilterId(), movieIds[i]);
        EXPECT_EQ(kinds[i]->legacyKind(), legacyKinds[i]);
        EXPECT_STREQ(kinds[i]->className(), names[i]);
        EXPECT_TRUE(kinds[i]->clone()->equals(*kinds[i]));
    }
    // Both objects are of class NativeGradientFilter, so equals has to look beyond the class to
    // tell them apart.
    EXPECT_FALSE(gradientGlow.equals(gradientBevel));

    // One object goes through the cases in turn, so a setter that left an earlier flag standing
    // would fail. The last case shows that names are case-sensitive: "Inner" is not recognised and
    // reads back as full.
    NativeBevelFilter typed;
    const struct {
        const char* set;
        const char* read;
        bool inner, full;
    } types[] = {{"inner", "inner", true, false}, {"outer", "outer", false, false}, {"full", "full", false, true}, {"Inner", "full", false, true}};
    for (const auto& t : types) {
        typed.setType(t.set);
        EXPECT_STREQ(typed.type(), t.read);
        EXPECT_EQ(typed.record().inner, t.inner);
        EXPECT_EQ(typed.record().full, t.full);
    }
}

TEST(ShadowFilterTest, GradientStopsAndRecords) {
    NativeGradientFilter gradient(false);
    gradient.setColors(std::vector<uint32_t>(20, 0x123456));
    EXPECT_EQ(gradient.stops().count, 16);
    gradient.setColors({0xff0000, 0x00ff00});
    // The colours fix the number of stops; the two surplus ratios do not add any.
    gradient.setRatios({0, 255, 128, 7});
    EXPECT_EQ(gradient.stops().count, 2);
    gradient.setAlphas({0.5});
    // Alpha is kept as a byte and cut off, not rounded: 0.5 * 255 = 127.5 becomes 127. The stop
    // without a given alpha stays opaque.
    EXPECT_EQ(gradient.alphas()[0], 127 / 255.0);
    EXPECT_EQ(gradient.alphas()[1], 1.0);
    // Flat opaque areas of a gradient bevel sample ramp entry 128.
    NativeGradientFilter bevel(true);
    bevel.setColors({0x000000, 0xff0000, 0xffffff});
    bevel.setAlphas({1, 1, 1});
    bevel.setRatios({0, 128, 255});
    // Ratio 128 sits exactly on the middle stop, so the entry is pure red with no interpolation.
    EXPECT_EQ(bevel.ramp()[128], 0xffff0000u);

    // A record with 20 stops reads them all and keeps 16; passes 20 of a drop shadow stay 20.
    filtertest::RecordBytes record;
    record.u8(20);
    for (int32_t i = 0; i < 20; ++i) record.rgba(0xff000000u | static_cast<uint32_t>(i));
    for (int32_t i = 0; i < 20; ++i) record.u8(static_cast<uint32_t>(i * 12));
    record.fixed(4).fixed(4).fixed(0.5).fixed(3).u16(256).u8(0x20 | 2);
    FilterRecordStream stream(record.bytes().data(), static_cast<int64_t>(record.bytes().size()));
    NativeGradientFilter read(true, stream);
    EXPECT_EQ(read.stops().count, 16);
    // Ratios were written as i * 12, so the last kept stop has 15 * 12 = 180.
    EXPECT_EQ(read.stops().ratios[15], 180);
    EXPECT_EQ(read.record().quality, 2);
    // Reaching the end shows that the four surplus colours and ratios were consumed. Left in the
    // stream, they would have been taken for the ratios and the blur.
    EXPECT_EQ(stream.position(), static_cast<int64_t>(record.bytes().size()));

    filtertest::RecordBytes shadowRecord;
    // 20 is 0x14 and so includes bit 0x10. A drop shadow counts that bit as passes, where a bevel
    // or gradient record would read it as the full flag with 4 passes.
    shadowRecord.rgba(0xff000000u).fixed(4).fixed(4).fixed(0).fixed(4).u16(256).u8(0x20 | 20);
    FilterRecordStream shadowStream(shadowRecord.bytes().data(), static_cast<int64_t>(shadowRecord.bytes().size()));
    EXPECT_EQ(NativeDropShadowFilter(shadowStream).record().quality, 20);
}

}  // namespace
}  // namespace lumio
