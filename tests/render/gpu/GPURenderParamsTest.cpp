/*
 * Checks the values that GPU draw parameters derive when they are set: translucency, ramp keys,
 * gradient matrices, morph results and miter limits, and also matrix inversion and conversion. The
 * setters recompute these fields at once, so the tests read them straight after a call. Order
 * matters for gradients, whose type must be set before the matrix.
 */
#include <gtest/gtest.h>

#include "render/gpu/GPUMatrix.h"
#include "render/gpu/GPURenderParams.h"

namespace lumio {
namespace {

TEST(GPURenderParamsTest, ColoursAndStopsSetTranslucency) {
    GPURenderParams solid;
    EXPECT_EQ(solid.color, 0xff000000u);
    solid.setColor(0x80ff0000);
    EXPECT_EQ(solid.translucent, 1);
    solid.setColor(0xffff0000);
    EXPECT_EQ(solid.translucent, 0);

    GPUGradientParams gradient;
    std::array<uint32_t, 20> colors{};
    std::array<uint8_t, 20> ratios{};
    for (uint32_t i = 0; i < 20; ++i) {
        colors[i] = 0xff000000u | i;
        ratios[i] = static_cast<uint8_t>(i * 10);
    }
    // Stops beyond 16 are dropped. The colours carry their own index, so entry 15 ends in 0x0f.
    gradient.setStops(20, colors.data(), ratios.data());
    EXPECT_EQ(gradient.stopCount, 16u);
    EXPECT_EQ(gradient.colors[15], 0xff00000fu);
    EXPECT_EQ(gradient.translucent, 0);
    colors[3] = 0x7f000000;
    // One translucent colour is enough to mark the gradient, even as the last of the four stops in
    // use.
    gradient.setStops(4, colors.data(), ratios.data());
    EXPECT_EQ(gradient.translucent, 1);
}

TEST(GPURenderParamsTest, RampKeyMixesTypeInterpolationAndColours) {
    GPUGradientParams gradient;
    const uint32_t blue = 0xff0000ff;
    const uint8_t ratio = 0;
    gradient.setStops(1, &blue, &ratio);
    // 1 ^ 0xff0000ff = 0xff0000fe; ^ (k >> 16) = 0xff00fffe; ^ ((k >> 8) & 0xff) = 0xff00ff01
    EXPECT_EQ(gradient.rampKey, 0xff00ff01u);
    // Changing the interpolation must refresh the key by itself, without another setStops.
    gradient.setInterpolation(1);
    EXPECT_NE(gradient.rampKey, 0xff00ff01u);
}

TEST(GPURenderParamsTest, FocalRatioStaysOffTheCircle) {
    struct Case {
        float in, out;
    };
    // The limit is 250/256 = 0.9765625 on either side. These values are exact in binary, so plain
    // equality works.
    for (const Case c : {Case{1.0f, 0.9765625f}, Case{-3.0f, -0.9765625f}, Case{0.25f, 0.25f}}) {
        GPUGradientParams gradient;
        gradient.setFocalRatio(c.in);
        EXPECT_EQ(gradient.focalRatio, c.out);
    }
}

TEST(GPURenderParamsTest, GradientMatricesScaleTheSquare) {
    MATRIX m;
    m.fixed = {0x10000, 0, 0, 0x20000};
    m.tx = 1000;
    m.ty = -40;
    GPUGradientParams linear;
    linear.setGradientMatrix(m);
    // a, b, c, d << 7 / 256; the translation moves by (a + c) >> 2 and (b + d) >> 2.
    EXPECT_EQ(linear.matrix, (std::array<float, 6>{32768.0f, 0.0f, 0.0f, 65536.0f, 1000.0f - 16384.0f, -40.0f - 32768.0f}));
    GPUGradientParams radial;
    // The type has to be set first, because setGradientMatrix scales by it. A radial matrix is
    // divided by 4, 65536 giving 16384, and its translation is left alone.
    radial.gradientType = 1;
    radial.setGradientMatrix(m);
    EXPECT_EQ(radial.matrix, (std::array<float, 6>{16384.0f, 0.0f, 0.0f, 32768.0f, 1000.0f, -40.0f}));
}

TEST(GPURenderParamsTest, MorphRecordsInterpolate) {
    GPUMorphSolidParams solid;
    solid.startColor = 0x00000000;
    solid.endColor = 0xff8040ff;
    solid.setRatio(0.5f);
    // Channels are mixed one by one and rounded to nearest: alpha 255 * 0.5 = 127.5 becomes 0x80,
    // 0x80 becomes 0x40, and 0x40 becomes 0x20.
    EXPECT_EQ(solid.color, 0x80402080u);
    EXPECT_EQ(solid.translucent, 1);

    GPUMorphLineParams line;
    line.startWidth = 20;
    line.endWidth = 60;
    auto fill = std::make_unique<GPUMorphSolidParams>();
    fill->endColor = 0xffffffff;
    line.setFill(std::move(fill));
    // The line passes the ratio on to the fill it owns. Its width is 20 + 0.25 * 40 = 30.
    line.setRatio(0.25f);
    EXPECT_EQ(line.width, 30.0f);
    EXPECT_EQ(line.fill->color, 0xff404040u);  // (16384 · 255 + 0x8000) >> 16 = 64

    GPUMorphGradientParams gradient;
    const uint32_t start[2] = {0xff000000, 0xffffffff}, end[2] = {0xffffffff, 0xff000000};
    const uint8_t startRatios[2] = {0, 200}, endRatios[2] = {100, 255};
    gradient.setMorphStops(2, start, startRatios, end, endRatios);
    gradient.setRatio(0.5f);
    EXPECT_EQ(gradient.ratios[0], 50);
    // (200 + 255) / 2 = 227.5 rounds up to 228.
    EXPECT_EQ(gradient.ratios[1], 228);
    EXPECT_EQ(gradient.lastRatio, 0.5f);
    // A marker value: a recomputation would put 50 back.
    gradient.ratios[0] = 7;
    gradient.setRatio(0.5f);  // the same ratio changes nothing
    EXPECT_EQ(gradient.ratios[0], 7);
}

TEST(GPURenderParamsTest, LineStyleDefaultsAndMiterLimit) {
    GPULineParams line;
    EXPECT_EQ(line.miterLimit, 4.0f);
    // The limit is read in 1/256 units, 0x180 / 256 = 1.5, and raised to at least 1, as 10 / 256
    // shows.
    line.setMiterLimit(0x0180);
    EXPECT_EQ(line.miterLimit, 1.5f);
    line.setMiterLimit(10);
    EXPECT_EQ(line.miterLimit, 1.0f);
}

TEST(GPUMatrixTest, InvertAndFixedCopies) {
    struct Case {
        GPUMatrix in, out;
    };
    // The determinant decides whether a matrix can be inverted. The quarter turn has a and d of 0
    // but determinant 1; the third has 1 * 4 - 2 * 2 = 0. In the first case the translation
    // becomes -10 * 0.5 and -20 * 0.25, both -5.
    const Case cases[] = {
        {{2, 0, 0, 4, 10, 20}, {0.5f, 0, 0, 0.25f, -5, -5}},
        {{0, 1, -1, 0, 3, 0}, {0, -1, 1, 0, 0, 3}},  // a quarter turn
        {{1, 2, 2, 4, 5, 5}, {}},                    // singular: identity
        {{0, 0, 0, 3, 1, 1}, {}},
    };
    for (const Case& c : cases) {
        GPUMatrix m = c.in;
        m.invert();
        EXPECT_EQ(m, c.out);
    }
    MATRIX f;
    f.form = MATRIX::kFloatForm;
    f.real = {1.5f, -0.25f, 0.0f, 2.0f};
    f.tx = 7;
    const MATRIX fixed = toFixedCopy(f);
    // Fixed form holds 1/65536 units, so 1.5 becomes 0x18000. The translation is carried over
    // unscaled.
    EXPECT_EQ(fixed.fixed.a, 0x18000);
    EXPECT_EQ(fixed.fixed.b, -0x4000);
    EXPECT_EQ(fixed.tx, 7);
    EXPECT_EQ(GPUMatrix::fromMATRIX(fixed), (GPUMatrix{1.5f, -0.25f, 0.0f, 2.0f, 7.0f, 0.0f}));
}

}  // namespace
}  // namespace lumio
