/*
 * Takes fill records through their life: a setter describes the fill, prepare binds it to a
 * rasteriser that has a target, and edges carrying the record are then added and painted. The
 * binding lasts until releaseCache, so code that paints with one record again releases it first
 * and then prepares it. The gradient and shader tests paint small surfaces in memory and read the
 * pixels back under a lock. The others look only at the fields of the record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "render/gpu/BitmapSurface.h"
#include "render/software/GradientFill.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "render/software/ShaderFill.h"

namespace lumio {
namespace {

TEST(RColorTest, SolidColoursPremultiplyBelowFullAlpha) {
    struct Case {
        uint8_t alpha;
        uint8_t mode;
        uint16_t red;
    };
    // Full alpha keeps the channel as it is. Below that it is scaled by (alpha + 1) / 256, so 200
    // at alpha 254 becomes (255 * 200) >> 8 = 199. Alpha 0 gets no mode of its own and stays
    // source-over.
    for (const Case c : {Case{255, kModeOpaque, 200}, Case{254, kModeSourceOver, (255 * 200) >> 8}, Case{0, kModeSourceOver, 0}}) {
        RColor fill;
        fill.setSolid(nullptr, 200, 100, 50, c.alpha);
        EXPECT_EQ(fill.mode, c.mode);
        EXPECT_EQ(fill.color.red, c.red);
        EXPECT_EQ(fill.color.alpha, c.alpha);
    }
    ColorTransform halfAlpha;
    halfAlpha.channels.alpha.multiply = 128;
    halfAlpha.flags = ColorTransform::kMultiplierBit;
    RColor faded;
    // The transform is applied before the mode is chosen: alpha 255 * 128 / 256 is cut to 127, so
    // an opaque colour becomes a source-over fill.
    faded.setSolid(&halfAlpha, 255, 0, 0, 255);
    EXPECT_EQ(faded.mode, kModeSourceOver);
    EXPECT_EQ(faded.color.alpha, 127);
}

TEST(RColorTest, PreparationBindsOnce) {
    auto surface = MemoryBitmapSurface::create(4, 4, 2);
    Rasterizer first, second, unbound;
    first.setTarget(surface.get(), nullptr, 1);
    second.setTarget(surface.get(), nullptr, 1);
    RColor fill;
    fill.setSolid(nullptr, 1, 2, 3, 255);
    fill.prepare(&unbound);  // no target: stays unprepared and paints nothing
    EXPECT_FALSE(fill.isPrepared());
    fill.prepare(&first);
    EXPECT_TRUE(fill.isPrepared());
    EXPECT_EQ(fill.pixelKey, RColor::kNoPixel);
    // A prepared record ignores this call, even for another rasteriser. Moving a fill to a new
    // rasteriser therefore takes releaseCache first.
    fill.prepare(&second);
    EXPECT_EQ(fill.rasterizer, &first);  // only releasing the cache rebinds
    fill.releaseCache();
    EXPECT_FALSE(fill.isPrepared());
    EXPECT_EQ(fill.rasterizer, nullptr);
    fill.prepare(&second);
    EXPECT_EQ(fill.rasterizer, &second);
}

// A gradient without stops stays unprepared, so the scan passes its edges over and the row is left
// as it was; its own data stays, so a later preparation reads the gradient's stops again, and the
// record given stops afterwards paints them.
TEST(RColorTest, AGradientWithoutStopsKeepsItsDataUnderItsPlaceholder) {
    auto surface = MemoryBitmapSurface::create(4, 1, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, 1);
    RColor fill;
    const auto readRow = [&] {
        std::array<uint32_t, 4> row{};
        EXPECT_TRUE(surface->lock());
        std::copy_n(reinterpret_cast<const uint32_t*>(surface->lockedBits()), row.size(), row.begin());
        surface->unlock();
        return row;
    };
    // Paints the row with the fill and returns its pixels.
    const auto paintRow = [&] {
        rasterizer.reset();
        // Released before each painting, since a record that is still prepared would skip
        // preparation and not take up stops set since then.
        fill.releaseCache();
        fill.order = 1;
        fill.prepare(&rasterizer);
        REdgeList edges;
        edges.addLine({0, 0}, {0, 1}, &fill);
        edges.addLine({4, 1}, {4, 0}, &fill);
        EXPECT_TRUE(rasterizer.addShapeEdges(edges.head(), &fill));
        rasterizer.paintAll();
        return readRow();
    };
    fill.setGradient(ColorTransform{}, true, kSpreadPad, 0, MATRIX{}, GradientStops{});
    // The address is kept to show that neither a failed preparation nor a later setGradient puts
    // another data object in its place.
    const GradientFill* data = &fill.data<GradientFill>();
    // Read before any painting, so the test compares with what the surface really held and assumes
    // no initial value.
    const std::array<uint32_t, 4> untouched = readRow();
    // The second round shows that the first failed preparation left the record able to be prepared
    // again in the same way.
    for (int32_t preparation = 0; preparation < 2; ++preparation) {
        EXPECT_EQ(paintRow(), untouched);
        EXPECT_FALSE(fill.isPrepared());
        EXPECT_EQ(fill.kind, FillKind::Gradient);
        ASSERT_EQ(&fill.data<GradientFill>(), data);
        EXPECT_EQ(data->stops.count, 0);
    }
    // Two green stops: green wherever the gradient is sampled.
    GradientStops green;
    green.count = 2;
    green.ratios = {0, 255};
    // Both stops have the same colour, so the expected pixels do not depend on where the matrix
    // places the gradient.
    green.colors = {0xff00ff00, 0xff00ff00};
    fill.setGradient(ColorTransform{}, true, kSpreadPad, 0, MATRIX{}, green);
    ASSERT_EQ(&fill.data<GradientFill>(), data);
    const std::array<uint32_t, 4> row = paintRow();
    EXPECT_TRUE(fill.isPrepared());
    for (const uint32_t pixel : row) EXPECT_EQ(pixel, 0xff00ff00u);
}

TEST(RColorTest, EraserRemembersTheKindItReplaced) {
    RColor fill;
    fill.setSolid(nullptr, 1, 2, 3, 255);
    // The kind being replaced goes into savedKind, and the caller restores it by passing that
    // value back, as below.
    fill.setFillKind(FillKind::Eraser);
    EXPECT_EQ(fill.kind, FillKind::Eraser);
    EXPECT_EQ(fill.savedKind, FillKind::Solid);
    fill.color = {9, 9, 9, 9};
    // For an eraser, working out a pixel's colour overwrites the record's own colour with a clear
    // pixel, so the nines set just before are gone.
    fill.pixelColor(fill, 0);
    EXPECT_EQ(fill.color, RPixel{});
    fill.setFillKind(fill.savedKind);
    EXPECT_EQ(fill.kind, FillKind::Solid);
    EXPECT_TRUE(fill.bounds()[0].isEmpty());
}

class RecordingShaderJob final : public FillShaderJob {
public:
    void resetRunSettings() override { ++resets; }
    // Returned by reference, so what setShader writes to the samplers can be read back from the
    // job afterwards.
    std::array<ShaderInputSampler, kInputSamplers>& inputSamplers() override { return samplers; }
    int32_t resets = 0;
    std::array<ShaderInputSampler, kInputSamplers> samplers{};
};

TEST(RColorTest, ShaderFillsAimTheirJobAndPaintNothing) {
    RecordingShaderJob job;
    // Starts from values that differ from the expected ones, so every field must really be
    // written. The flags go from 0x7 to 0x5: one bit is cleared and the other two are kept.
    for (ShaderInputSampler& s : job.samplers) s = {{2.0f, 1.0f, 1.0f, 2.0f}, {3.0f, 3.0f}, 0x7};
    RColor shader;
    shader.setShader(nullptr, MATRIX{}, &job);
    EXPECT_EQ(shader.kind, FillKind::Shader);
    EXPECT_EQ(shader.mode, kModeSourceOver);
    EXPECT_EQ(job.resets, 1);
    for (const ShaderInputSampler& s : job.samplers) {
        EXPECT_EQ(s.matrix, (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(s.offset, (std::array<float, 2>{-0.5f, -0.5f}));
        EXPECT_EQ(s.flags, 0x5u);
    }
    // Half-size steps: each offset is minus half of the missing half unit; a negative element
    // lowers it further.
    shader.data<ShaderFill>().inverse = {0x8000, 0, -0x100, 0x8000, 0, 0};
    // Over an opaque red rectangle the shader shape leaves every pixel red, at both factors.
    for (const int32_t factor : {1, 4}) {
        auto surface = MemoryBitmapSurface::create(4, 1, 2);
        Rasterizer r;
        r.setTarget(surface.get(), nullptr, factor);
        r.reset();
        // The bytes are in the order blue, green, red, so this is the 0xffff0000 expected of each
        // pixel.
        const uint8_t red[3] = {0, 0, 255};
        r.setBackground(red, false);
        // Each round has a rasteriser of its own; without the release the record would stay bound
        // to the previous one.
        shader.releaseCache();
        shader.order = 1;
        shader.prepare(&r);
        const ShaderFill& prepared = shader.data<ShaderFill>();
        // The row (0x8000, -0x100) is 32769.0 long: half its shortfall, 16383.5, rounds to 0x4000.
        EXPECT_EQ(prepared.offsetX, -0x4000 - 0x100);
        // The other row is (0, 0x8000), exactly 0x8000 long, so half its shortfall is 0x4000 and
        // no negative element lowers it further.
        EXPECT_EQ(prepared.offsetY, -0x4000);
        REdgeList edges;
        // At factor 4 the shape runs from subpixel 2 to 12, so pixel 0 is half covered and pixel 3
        // lies outside. At factor 1 the division gives 0 and pixels 0 to 2 are fully covered.
        edges.addLine({factor / 2, 0}, {factor / 2, factor}, &shader);
        edges.addLine({3 * factor, factor}, {3 * factor, 0}, &shader);
        EXPECT_TRUE(r.addShapeEdges(edges.head(), &shader));
        r.paintAll();
        ASSERT_TRUE(surface->lock());
        const auto* pixels = reinterpret_cast<const uint32_t*>(surface->lockedBits());
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(pixels[x], 0xffff0000u) << x << " at factor " << factor;
        surface->unlock();
    }
}

}  // namespace
}  // namespace lumio
