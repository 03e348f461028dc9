// Gradient fills against cairo's gradients of the same geometry, spread and stops.
#include <gtest/gtest.h>

#include <cmath>

#include "render/software/GradientFill.h"
#include "support/RasterTestSupport.h"

#if LUMIO_HAVE_CAIRO
#include "support/CairoOracle.h"
#endif

namespace lumio::test {
namespace {

// Side in pixels of both the painted and the reference surface. The comparison loop uses it as the
// row stride too, so the two images must keep the same size.
constexpr int32_t kGradientSize = 96;

// One gradient that paintGradient and cairoGradient both read, so the two pictures differ only by
// who draws them. The name serves failure messages alone.
struct GradientCase {
    std::string name;
    bool linear;
    uint8_t spread;
    // Offset of the focus from the centre as a fraction of the radius: 128 is half, which is 128 /
    // 256 * 16384 = 8192 gradient units along x. Negative values move it the other way.
    int32_t focal;  // 1/256
    MATRIX matrix;  // gradient square (±16384) to device pixels
    GradientStops stops;
};

// Opaque stops with the middle one off centre at 100, so a ramp that ignored the ratios or ran
// backwards would show. The unused slots of both arrays are zero, and count keeps them out of the
// gradient.
GradientStops threeStops() {
    GradientStops s;
    s.count = 3;
    s.ratios = {0, 100, 255};
    s.colors = {0xffff0000, 0xff20e040, 0xff1010c0};
    return s;
}

// Paints the gradient over the whole surface at factor 1.
std::vector<uint32_t> paintGradient(const GradientCase& g, int32_t factor) {
    auto surface = MemoryBitmapSurface::create(kGradientSize, kGradientSize, 2);
    Rasterizer rasterizer;
    rasterizer.setTarget(surface.get(), nullptr, factor);
    rasterizer.reset();
    RColor fill;
    fill.setGradient(ColorTransform{}, g.linear, g.spread, g.focal, g.matrix, g.stops);
    // The inverse is written after setGradient and before prepare, so that preparation already
    // finds this one in the record. The rasteriser has its target by then, which prepare needs to
    // bind the record.
    fill.data<GradientFill>().inverse = gradientDeviceInverse(g.matrix);
    fill.order = 1;
    fill.prepare(&rasterizer);
    REdgeList edges;
    // Edges are in subpixels: at factor 4 the side is 96 * 4 = 384. Without the scaling the shape
    // would cover only a corner of the surface.
    const int32_t s = kGradientSize * factor;
    // Two vertical edges, at the left and right borders and over the full height, enclose every
    // pixel, so no horizontal edges are needed.
    edges.addLine({0, 0}, {0, s}, &fill);
    edges.addLine({s, 0}, {s, s}, &fill);
    rasterizer.addShapeEdges(edges.head(), &fill);
    rasterizer.paintAll();
    return surfaceArgb(*surface);
}

TEST(GradientFillTest, RampsFollowTheirStops) {
    GradientFill g;
    g.stops.count = 2;
    g.stops.ratios = {0, 255};
    g.stops.colors = {0xff000000, 0xffffffff};
    GradientRamp ramp;
    buildRamp(g, ramp);
    EXPECT_EQ(ramp[255], (std::array<uint8_t, 4>{255, 255, 255, 255}));  // the second colour at 255
    // The ramp has 257 entries, so index 256 is valid too and repeats the last colour.
    EXPECT_EQ(ramp[256], ramp[255]);
    g.spreadInterp = kInterpolationLinearRgb;
    GradientRamp linear;
    buildRamp(g, linear);
    EXPECT_GT(linear[128][0], ramp[128][0]);  // linear light brightens the middle
    // One stop gives one colour; a translucent stop is premultiplied.
    g.spreadInterp = 0;
    g.stops.count = 1;
    // The single stop sits in the middle of the range, so the loop below shows that entries before
    // it and after it take its colour alike.
    g.stops.ratios[0] = 128;
    g.stops.colors[0] = 0x80ff8000;
    buildRamp(g, ramp);
    // Entries are in the order blue, green, red, alpha. With alpha 128, red 255 becomes 128 and
    // green 128 becomes 64, while blue stays 0.
    for (const auto& entry : ramp) EXPECT_EQ(entry, (std::array<uint8_t, 4>{0, 64, 128, 128}));
}

// One row of the table: the stops to build from, of which the first count slots are used, and the
// 257 entries expected. The struct is declared ahead of the include because the table's rows are
// of this type.
struct LinearRampCase {
    uint8_t count;
    std::array<uint8_t, 16> ratios;
    std::array<uint32_t, 16> colors;
    std::array<std::array<uint8_t, 4>, 257> entries;
};
#include "oracle/linear_ramp_table.inc"

TEST(GradientFillTest, LinearLightRampsMatchTheFormulaTable) {
    // No cairo counterpart: the table comes from numpy evaluating the transfer functions.
    for (const LinearRampCase& c : kLinearRampCases) {
        GradientFill g;
        g.stops.count = c.count;
        g.stops.ratios = c.ratios;
        g.stops.colors = c.colors;
        g.spreadInterp = kInterpolationLinearRgb;
        GradientRamp ramp;
        buildRamp(g, ramp);
        // Entries must be equal to the last bit, with no tolerance. The message gives the index
        // within the ramp, not which case it belongs to.
        for (size_t i = 0; i < ramp.size(); ++i) EXPECT_EQ(ramp[i], c.entries[i]) << "entry " << i;
    }
}

// The same record is given one gradient after another, so each call must replace the type, focus
// and mode left by the call before.
TEST(GradientFillTest, SpreadAndTypeFollowTheArguments) {
    RColor fill;
    // A focus of 0 still gives the focal type when the spread is reflect; with pad, further down,
    // the same focus gives the radial type.
    fill.setGradient(ColorTransform{}, false, kSpreadReflect, 0, MATRIX{}, threeStops());
    EXPECT_EQ(fill.data<GradientFill>().gradientType, kGradientFocal);
    // The focus comes back as -1 from 0x1ff, which is what its low nine bits mean as a signed
    // number.
    fill.setGradient(ColorTransform{}, false, kSpreadPad, 0x1ff, MATRIX{}, threeStops());
    EXPECT_EQ(fill.data<GradientFill>().gradientType, kGradientFocal);
    EXPECT_EQ(fill.data<GradientFill>().focal, -1);
    fill.setGradient(ColorTransform{}, false, kSpreadPad, 0, MATRIX{}, threeStops());
    EXPECT_EQ(fill.data<GradientFill>().gradientType, kGradientRadial);
    EXPECT_EQ(fill.mode, kModeOpaque);
    GradientStops translucent = threeStops();
    // Only the middle stop is translucent, with alpha 0x7f, and that is enough to turn the whole
    // fill from opaque to source-over.
    translucent.colors[1] = 0x7f20e040;
    fill.setGradient(ColorTransform{}, true, kSpreadPad, 0, MATRIX{}, translucent);
    EXPECT_EQ(fill.mode, kModeSourceOver);
}

#if LUMIO_HAVE_CAIRO

std::vector<uint32_t> cairoGradient(const GradientCase& g) {
    CairoCanvas canvas(kGradientSize, kGradientSize, std::nullopt);
    cairo_t* cr = canvas.context();
    // The linear axis runs along x from -16384 to 16384, and the radial gradient ends on the
    // circle of radius 16384. Its inner circle has radius 0 and sits at the focus. The clamp to
    // 250 keeps that point inside the outer circle, at most 250 / 256 * 16384 = 16000 from the
    // centre.
    cairo_pattern_t* pattern = g.linear ? cairo_pattern_create_linear(-16384, 0, 16384, 0)
                                        : cairo_pattern_create_radial(std::clamp(g.focal, -250, 250) / 256.0 * 16384, 0, 0, 0, 0, 16384);
    for (int i = 0; i < g.stops.count; ++i) {
        const uint32_t c = g.stops.colors[i];
        // Ratios are divided by 256, not 255, so the last stop lies at 0.996, just short of the
        // end. Cairo takes the colour channels unpremultiplied.
        cairo_pattern_add_color_stop_rgba(pattern, g.stops.ratios[i] / 256.0, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                                          (c & 0xff) / 255.0, (c >> 24) / 255.0);
    }
    cairo_pattern_set_extend(pattern, g.spread == kSpreadRepeat   ? CAIRO_EXTEND_REPEAT
                                      : g.spread == kSpreadReflect ? CAIRO_EXTEND_REFLECT
                                                                   : CAIRO_EXTEND_PAD);
    const MATRIX::FloatLinear l = g.matrix.linearAsFloat();
    cairo_matrix_t m;
    cairo_matrix_init(&m, l.a, l.b, l.c, l.d, g.matrix.tx, g.matrix.ty);
    // Cairo's pattern matrix maps from the canvas to the pattern, the opposite direction to the
    // case's matrix, so it has to be inverted first.
    cairo_matrix_invert(&m);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this gives up only the one from
    // creation.
    cairo_pattern_destroy(pattern);
    return canvas.pixels();
}

TEST(GradientFillTest, MatchesCairoForEveryTypeAndSpread) {
    // Both sample pixel centres; at a repeat's seam rounding may pick the other end of the ramp, so
    // pixels whose reference neighbours jump are left out. Factors above 4 use the float ramp.
    const std::vector<GradientCase> cases = {
        {"linear pad", true, kSpreadPad, 0, fixedPlacement(0.006, 0.006, 20, 40, 50), threeStops()},
        {"linear repeat", true, kSpreadRepeat, 0, fixedPlacement(0.004, 0.004, -35, 48, 40), threeStops()},
        {"linear reflect", true, kSpreadReflect, 0, fixedPlacement(0.004, 0.004, 60, 30, 48), threeStops()},
        {"radial pad", false, kSpreadPad, 0, fixedPlacement(0.005, 0.005, 0, 40, 44), threeStops()},
        {"radial repeat", false, kSpreadRepeat, 0, fixedPlacement(0.004, 0.004, 10, 50, 50), threeStops()},
        {"radial reflect", false, kSpreadReflect, 0, fixedPlacement(0.004, 0.004, 10, 46, 40), threeStops()},
        {"focal pad", false, kSpreadPad, 128, fixedPlacement(0.007, 0.007, 30, 48, 48), threeStops()},
        {"focal repeat", false, kSpreadRepeat, -90, fixedPlacement(0.005, 0.005, 0, 48, 48), threeStops()},
        {"focal reflect", false, kSpreadReflect, 200, fixedPlacement(0.006, 0.006, -20, 40, 52), threeStops()},
    };
    for (const GradientCase& g : cases) {
        // The reference does not depend on the factor, so it is drawn once and compared with all
        // three paintings.
        const auto reference = cairoGradient(g);
        for (const int32_t factor : {1, 4, 8}) {
            const auto ours = paintGradient(g, factor);
            int32_t worst = 0;
            // The border pixels are left out because the seam check reads the neighbour on each of
            // the four sides.
            for (int32_t y = 1; y < kGradientSize - 1; ++y) {
                for (int32_t x = 1; x < kGradientSize - 1; ++x) {
                    const uint32_t ref = reference[static_cast<size_t>(y) * kGradientSize + x];
                    // Jumps are looked for in the reference alone, so a jump found only in our
                    // picture still counts as a difference. The limit of 24 is far above the 3
                    // allowed below.
                    const bool seam = channelDiff(ref, reference[static_cast<size_t>(y) * kGradientSize + x + 1]) > 24 ||
                                      channelDiff(ref, reference[static_cast<size_t>(y + 1) * kGradientSize + x]) > 24 ||
                                      channelDiff(ref, reference[static_cast<size_t>(y) * kGradientSize + x - 1]) > 24 ||
                                      channelDiff(ref, reference[static_cast<size_t>(y - 1) * kGradientSize + x]) > 24;
                    if (!seam) worst = std::max(worst, channelDiff(ours[static_cast<size_t>(y) * kGradientSize + x], ref));
                }
            }
            EXPECT_LE(worst, 3) << g.name << ", factor " << factor;
        }
    }
}

#endif

}  // namespace
}  // namespace lumio::test
