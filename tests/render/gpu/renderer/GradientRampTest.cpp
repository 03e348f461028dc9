// Gradient colour ramps: the texels a stop list gives, hard edges, colour transforms baked in, and
// linear-light interpolation.
#include <gtest/gtest.h>

#include "base/geom/ColorTransform.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/renderer/GradientRampBuilder.h"

#include <array>
#include <cmath>

namespace lumio::test {
namespace {

// Builds gradients from short stop lists, turns them into ramps of RGBA texels indexed 0 to 255,
// and compares single texels with values worked out by hand. One helper packs the stops into fixed
// arrays of sixteen, which bounds a list's length, and the other cuts one texel out of the flat
// byte ramp. The tests then cover plain, coinciding and translucent stops, a colour transform, and
// interpolation in linear light.
GPUGradientParams rampGradient(std::initializer_list<std::pair<uint8_t, uint32_t>> stops, int32_t interpolation = 0) {
    GPUGradientParams g;
    std::array<uint32_t, 16> colours{};
    std::array<uint8_t, 16> ratios{};
    uint32_t n = 0;
    for (const auto& [ratio, colour] : stops) {
        ratios[n] = ratio;
        colours[n] = colour;
        ++n;
    }
    g.setStops(n, colours.data(), ratios.data());
    g.setInterpolation(interpolation);
    return g;
}

std::array<uint8_t, 4> rampTexel(const GradientRampTexels& ramp, size_t i) {
    return {ramp[4 * i], ramp[4 * i + 1], ramp[4 * i + 2], ramp[4 * i + 3]};
}

TEST(GradientRampBuild, TexelsOfStopLists) {
    const ColorTransform identity;
    const GradientRampTexels blackToWhite =
        buildGradientRamp(rampGradient({{0, 0xff000000}, {255, 0xffffffff}}), identity);
    EXPECT_EQ(rampTexel(blackToWhite, 0), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(rampTexel(blackToWhite, 128), (std::array<uint8_t, 4>{127, 127, 127, 255}))
        << "128 interpolated, then premultiplied with a shift by 8";
    // Even the white end stays below 255, because premultiplying shifts by 8 instead of dividing
    // by 255: 255 * 255 = 65025, and 65025 >> 8 = 254. Alpha itself is not scaled and stays 255.
    EXPECT_EQ(rampTexel(blackToWhite, 255), (std::array<uint8_t, 4>{254, 254, 254, 255}));

    const GradientRampTexels hard = buildGradientRamp(rampGradient({{10, 0xffff0000}, {10, 0xff0000ff}}), identity);
    for (size_t i : {0, 5, 10}) EXPECT_EQ(rampTexel(hard, i)[0], 254) << "up to the ratio: the first colour, " << i;
    for (size_t i : {11, 200, 255}) EXPECT_EQ(rampTexel(hard, i)[2], 254) << "above it: the second colour, " << i;

    // Three stops, the last colour continuing past the last ratio; translucent colours premultiply.
    const GradientRampTexels three =
        buildGradientRamp(rampGradient({{0, 0x80ff0000}, {100, 0x8000ff00}, {200, 0x800000ff}}), identity);
    // Texel 100 sits exactly on the second stop, so only premultiplying changes it: 255 * 128 >> 8
    // = 127 in green, with alpha left at 128.
    EXPECT_EQ(rampTexel(three, 100), (std::array<uint8_t, 4>{0, 127, 0, 128}));
    EXPECT_EQ(rampTexel(three, 240), (std::array<uint8_t, 4>{0, 0, 127, 128}));
}

TEST(GradientRampBuild, TransformsAndLinearLight) {
    ColorTransform halfAlpha;
    halfAlpha.flags = ColorTransform::kMultiplierBit;
    halfAlpha.channels.alpha.multiply = 128;
    // Both stops are the same opaque white, so interpolation cannot move the alpha and a change at
    // texel 50 must come from the transform: 255 * 128 >> 8 = 127.
    const auto gradient = rampGradient({{0, 0xffffffff}, {255, 0xffffffff}});
    const GradientRampTexels faded = buildGradientRamp(gradient, halfAlpha);
    EXPECT_EQ(rampTexel(faded, 50)[3], 127) << "the transform is baked into the texels";

    // Linear light: the middle of black to white is the encoded value of half the light, about 187.
    const GradientRampTexels linear =
        buildGradientRamp(rampGradient({{0, 0xff000000}, {255, 0xffffffff}}, 1), ColorTransform{});
    // The sRGB encoding of 128/255 of the light gives about 187.9, and the premultiplying factor
    // 255/256 brings it to about 187.1. Interpolating the encoded values would give 127, far
    // outside the tolerance.
    const double expected = (1.055 * std::pow(128.0 / 255.0, 1.0 / 2.4) - 0.055) * 255.0 * 255.0 / 256.0;
    EXPECT_NEAR(rampTexel(linear, 128)[0], expected, 1.5);
}

}  // namespace
}  // namespace lumio::test
