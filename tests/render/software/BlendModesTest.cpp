// Blend mode arithmetic against pixman's operators of the same names, and against the formulas
// of the modes pixman lacks.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/software/BlendModes.h"

#if LUMIO_HAVE_CAIRO
#include <pixman.h>
#endif

namespace lumio {
namespace {

// Premultiplied pixels covering the corners of the value range and random ones between.
std::vector<RPixel> samplePixels(uint32_t seed) {
    std::vector<RPixel> out;
    const uint16_t alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
    for (uint16_t a : alphas) {
        for (uint16_t c : {uint16_t{0}, static_cast<uint16_t>(a / 2), a}) out.push_back({c, static_cast<uint16_t>(a - c), c, a});
    }
    std::mt19937 random(seed);
    for (int i = 0; i < 200; ++i) {
        const auto a = static_cast<uint16_t>(random() % 256);
        const auto channel = [&] { return static_cast<uint16_t>(a == 0 ? 0 : random() % (a + 1u)); };
        out.push_back({channel(), channel(), channel(), a});
    }
    return out;
}

#if LUMIO_HAVE_CAIRO

// One row of pixels through pixman's operator.
std::vector<RPixel> pixmanComposite(pixman_op_t op, const std::vector<RPixel>& src, const std::vector<RPixel>& dst) {
    const int n = static_cast<int>(src.size());
    std::vector<uint32_t> s(src.size()), d(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        s[i] = argbFromRPixel(src[i]);
        d[i] = argbFromRPixel(dst[i]);
    }
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, 1, s.data(), n * 4);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, 1, d.data(), n * 4);
    pixman_image_composite32(op, source, nullptr, dest, 0, 0, 0, 0, 0, 0, n, 1);
    pixman_image_unref(source);
    pixman_image_unref(dest);
    std::vector<RPixel> out(dst.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = rpixelFromArgb(d[i]);
    return out;
}

TEST(BlendModesTest, SeparableModesMatchPixman) {
    struct Case {
        BlendMode mode;
        pixman_op_t op;
    };
    const Case cases[] = {
        {BlendMode::Multiply, PIXMAN_OP_MULTIPLY}, {BlendMode::Screen, PIXMAN_OP_SCREEN},
        {BlendMode::Overlay, PIXMAN_OP_OVERLAY},   {BlendMode::Darken, PIXMAN_OP_DARKEN},
        {BlendMode::Lighten, PIXMAN_OP_LIGHTEN},   {BlendMode::Difference, PIXMAN_OP_DIFFERENCE},
        {BlendMode::Hardlight, PIXMAN_OP_HARD_LIGHT}, {BlendMode::Add, PIXMAN_OP_ADD},
        {BlendMode::Alpha, PIXMAN_OP_IN_REVERSE},  {BlendMode::Erase, PIXMAN_OP_OUT_REVERSE},
        {BlendMode::Normal, PIXMAN_OP_OVER},
    };
    const std::vector<RPixel> sources = samplePixels(1);
    for (const Case& c : cases) {
        for (uint32_t seed : {2u, 3u}) {
            std::vector<RPixel> destinations = samplePixels(seed);
            std::shuffle(destinations.begin(), destinations.end(), std::mt19937(seed));
            const auto expected = pixmanComposite(c.op, sources, destinations);
            std::vector<RPixel> run = destinations;
            blendRun(sources.data(), run.data(), static_cast<int32_t>(run.size()), static_cast<uint8_t>(c.mode), false, nullptr);
            for (size_t i = 0; i < run.size(); ++i) {
                RPixel single = destinations[i];
                blendPixel(sources[i], single, static_cast<uint8_t>(c.mode), nullptr);
                EXPECT_EQ(single, run[i]) << "mode " << int(c.mode) << " pixel " << i;
                // A destination alpha of 255 stays (pixman rounds it the same way).
                for (uint16_t RPixel::*channel : {&RPixel::blue, &RPixel::green, &RPixel::red, &RPixel::alpha}) {
                    EXPECT_NEAR(run[i].*channel, expected[i].*channel, 2)
                        << "mode " << int(c.mode) << " src " << std::hex << argbFromRPixel(sources[i]) << " dst "
                        << argbFromRPixel(destinations[i]);
                }
            }
        }
    }
}

#endif

TEST(BlendModesTest, SubtractAndInvertFollowTheirFormulas) {
    struct Case {
        BlendMode mode;
        RPixel src, dst, expected;
    };
    const Case cases[] = {
        // subtract: max(D - S, 0) per colour, alphas added and saturated
        {BlendMode::Subtract, {10, 200, 0, 255}, {50, 100, 30, 255}, {40, 0, 30, 255}},
        {BlendMode::Subtract, {0, 0, 0, 100}, {20, 20, 20, 200}, {20, 20, 20, 255}},
        {BlendMode::Subtract, {5, 5, 5, 10}, {0, 0, 0, 0}, {0, 0, 0, 10}},
        // invert: div255(255 · (D + Sa) - 2 · Sa · D), alpha by the shared rule
        {BlendMode::Invert, {0, 0, 0, 255}, {0, 128, 255, 255}, {255, 127, 0, 255}},
        {BlendMode::Invert, {0, 0, 0, 0}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {BlendMode::Invert, {0, 0, 0, 128}, {0, 100, 200, 200}, {128, 127, 127, 227}},
        // an opaque white multiply leaves an opaque destination; black gives black
        {BlendMode::Multiply, {255, 255, 255, 255}, {12, 34, 56, 255}, {12, 34, 56, 255}},
        {BlendMode::Multiply, {0, 0, 0, 255}, {12, 34, 56, 255}, {0, 0, 0, 255}},
        // erase with an opaque source clears; alpha with an opaque source keeps
        {BlendMode::Erase, {1, 2, 3, 255}, {12, 34, 56, 78}, {0, 0, 0, 0}},
        {BlendMode::Alpha, {1, 2, 3, 255}, {12, 34, 56, 78}, {12, 34, 56, 78}},
        // add saturates colour and alpha
        {BlendMode::Add, {200, 10, 0, 200}, {100, 10, 0, 100}, {255, 20, 0, 255}},
        // overlay's upper branch starts above half the destination alpha; hard light's above half the source's
        {BlendMode::Overlay, {0, 0, 0, 255}, {101, 100, 0, 200}, {1, 0, 0, 255}},
        {BlendMode::Hardlight, {101, 100, 0, 200}, {0, 0, 0, 255}, {1, 0, 0, 255}},
        // a transparent source leaves the destination under both, its upper branch included
        {BlendMode::Overlay, {0, 0, 0, 0}, {200, 100, 255, 255}, {200, 100, 255, 255}},
        {BlendMode::Overlay, {0, 0, 0, 0}, {90, 20, 130, 130}, {90, 20, 130, 130}},
        {BlendMode::Hardlight, {0, 0, 0, 0}, {200, 100, 255, 255}, {200, 100, 255, 255}},
    };
    for (const Case& c : cases) {
        RPixel run = c.dst, single = c.dst;
        blendRun(&c.src, &run, 1, static_cast<uint8_t>(c.mode), true, nullptr);
        blendPixel(c.src, single, static_cast<uint8_t>(c.mode), nullptr);
        EXPECT_EQ(run, c.expected) << "mode " << int(c.mode);
        EXPECT_EQ(single, c.expected) << "mode " << int(c.mode);
    }
}

TEST(BlendModesTest, ShaderModeWithoutJobIsSourceOverOnBothPaths) {
    const RPixel src{40, 80, 120, 128}, dst{200, 100, 50, 255};
    const RPixel expected = over(src, dst);
    RPixel run[5] = {dst, dst, dst, dst, dst};
    blendRun(&src, run, 5, static_cast<uint8_t>(BlendMode::Shader), true, nullptr);
    for (const RPixel& p : run) EXPECT_EQ(p, expected);
    RPixel single = dst;
    blendPixel(src, single, static_cast<uint8_t>(BlendMode::Shader), nullptr);
    EXPECT_EQ(single, expected);
}

TEST(BlendModesTest, ShaderModeRunsItsJobInGroupsOfFour) {
    // A job that records how it was called and inverts the destination.
    struct RecordingJob final : BlendShaderJob {
        mutable std::vector<int32_t> calls;
        void run(const RPixel*, bool, RPixel* dst, int32_t n) const override {
            calls.push_back(n);
            for (int32_t i = 0; i < n; ++i) dst[i].red = static_cast<uint16_t>(255 - dst[i].red);
        }
    } job;
    RPixel src{}, run[7] = {};
    blendRun(&src, run, 7, static_cast<uint8_t>(BlendMode::Shader), true, &job);
    EXPECT_EQ(job.calls, (std::vector<int32_t>{4, 3}));
    for (const RPixel& p : run) EXPECT_EQ(p.red, 255);
}

}  // namespace
}  // namespace lumio
