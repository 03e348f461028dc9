// The DXT block encoders: hand-worked blocks byte for byte, and whole images decoded by libsquish (an
// independent decoder) compared with their source by PSNR.
#include <gtest/gtest.h>
#if LUMIO_HAVE_SQUISH
#include <squish.h>
#endif

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "render/codecs/DxtBlockEncoder.h"

namespace lumio {
namespace {

struct EncoderPixel {
    uint8_t blue, green, red, alpha;
};

using EncoderBlockPixels = std::array<EncoderPixel, 16>;

struct EncoderExample {
    const char* name;
    EncoderBlockPixels pixels;
    std::array<uint8_t, 16> dxt5;  // the alpha block, then the colour block (also the DXT1 block)
};

EncoderBlockPixels encoderBlock(const std::function<EncoderPixel(int32_t)>& pixel) {
    EncoderBlockPixels block{};
    for (int32_t i = 0; i < 16; ++i) block[i] = pixel(i);
    return block;
}

std::vector<EncoderExample> encoderExamples() {
    return {
        // One colour: colour0 its 5:6:5 value ((0xC0 >> 3) << 11 | (0x80 >> 2) << 5 | 0x40 >> 3 = 0xC408),
        // colour1 0, indices 0; a constant alpha gives alpha0 = alpha1 and no index bits.
        {"OneColour", encoderBlock([](int32_t) { return EncoderPixel{0x40, 0x80, 0xC0, 0x7F}; }),
         {0x7F, 0x7F, 0, 0, 0, 0, 0, 0, 0x08, 0xC4, 0, 0, 0, 0, 0, 0}},
        // Black and white (range 255): group means, E0 black, E1 white; white is the larger 5:6:5 value,
        // so the endpoints swap: black pixels index 1, white 0. Alpha 0, 255 and 128: alpha0 255,
        // alpha1 0, the 128 at position 4 (index 4).
        {"BlackWhite", encoderBlock([](int32_t i) {
             const uint8_t v = i % 2 == 0 ? 0 : 255;
             const uint8_t a = i == 1 ? 255 : i == 2 ? 128 : 0;
             return EncoderPixel{v, v, v, a};
         }),
         {0xFF, 0x00, 0x01, 0x93, 0x24, 0x49, 0x92, 0x24, 0xFF, 0xFF, 0x00, 0x00, 0x11, 0x11, 0x11, 0x11}},
        // A blue ramp 0, 4 .. 60 (range 60): the lower group's minima and upper group's maxima, E0 blue 0
        // and E1 blue 60 (5:6:5 0 and 7, swapped); a pixel half-way between two positions (blue 20 lands
        // just below 1.5) rounds down.
        {"BlueRamp", encoderBlock([](int32_t i) { return EncoderPixel{static_cast<uint8_t>(4 * i), 0, 0, 255}; }),
         {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x07, 0x00, 0x00, 0x00, 0xD5, 0xFF, 0xAA, 0x02}},
        // A range below 3: E0 the maxima, E1 the minima, meeting in 5:6:5.
        {"NarrowRange", encoderBlock([](int32_t i) {
             return EncoderPixel{static_cast<uint8_t>(100 + i % 3), 50, 200, 255};
         }),
         {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x8C, 0xC9, 0, 0, 0, 0, 0, 0}},
    };
}

TEST(DxtBlockEncoderTest, ExamplesEncodeByteForByte) {
    for (const EncoderExample& example : encoderExamples()) {
        SCOPED_TRACE(example.name);
        // Rows 32 bytes apart, with a stray pixel between them that must not be read.
        std::array<EncoderPixel, 32> image{};
        image.fill({1, 2, 3, 4});
        for (int32_t i = 0; i < 16; ++i) image[(i / 4) * 8 + i % 4] = example.pixels[i];
        const auto* pixels = reinterpret_cast<const uint8_t*>(image.data());
        std::array<uint8_t, 16> dxt5{};
        encodeDxt5Block(pixels, 32, dxt5.data());
        EXPECT_EQ(dxt5, example.dxt5);
        std::array<uint8_t, 8> dxt1{};
        encodeDxt1Block(pixels, 32, dxt1.data());
        EXPECT_TRUE(std::equal(dxt1.begin(), dxt1.end(), example.dxt5.begin() + 8));
        // The same block read bottom-up from its last row gives the rows in reverse; only the index
        // word can differ, so the endpoints stay.
        std::array<uint8_t, 8> bottomUp{};
        encodeDxt1Block(pixels + 3 * 32, -32, bottomUp.data());
        EXPECT_TRUE(std::equal(bottomUp.begin(), bottomUp.begin() + 4, dxt1.begin()));
    }
}

#if LUMIO_HAVE_SQUISH

struct EncoderImage {
    const char* name;
    std::function<EncoderPixel(int32_t x, int32_t y)> pixel;
    // Floors a little under what the encoder reaches, which is within 1 dB of libsquish's range fit.
    double minColourPsnr;  // DXT1 and DXT5 colour
    double minAlphaPsnr;   // DXT5 alpha
};

double encoderPsnr(double squaredError, double samples) {
    if (squaredError == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 * samples / squaredError);
}

TEST(DxtBlockEncoderTest, ImagesDecodedByLibsquishReachTheirPsnr) {
    constexpr int32_t kSide = 64;
    const std::vector<EncoderImage> images = {
        {"Gradient",
         [](int32_t x, int32_t y) {
             return EncoderPixel{static_cast<uint8_t>(4 * x), static_cast<uint8_t>(4 * y),
                                 static_cast<uint8_t>(2 * (x + y)), static_cast<uint8_t>(255 - 2 * x)};
         },
         37, 53},
        {"Waves",
         [](int32_t x, int32_t y) {
             const auto wave = [](double v) { return static_cast<uint8_t>(127.5 + 127 * std::sin(v)); };
             return EncoderPixel{wave(x * 0.21), wave(y * 0.17 + x * 0.05), wave((x - y) * 0.11),
                                 wave(x * y * 0.01)};
         },
         25.5, 32.5},
        {"Noise",
         [](int32_t x, int32_t y) {
             uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
             h *= 2654435761u;
             return EncoderPixel{static_cast<uint8_t>(h >> 24), static_cast<uint8_t>(h >> 16),
                                 static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h)};
         },
         12.5, 28.5},
    };
    for (const EncoderImage& image : images) {
        SCOPED_TRACE(image.name);
        std::vector<EncoderPixel> bgra(kSide * kSide);
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) bgra[y * kSide + x] = image.pixel(x, y);
        }
        for (const bool dxt5 : {false, true}) {
            SCOPED_TRACE(dxt5 ? "DXT5" : "DXT1");
            const int32_t blockBytes = dxt5 ? 16 : 8;
            std::vector<uint8_t> blocks(kSide / 4 * kSide / 4 * blockBytes);
            uint8_t* out = blocks.data();
            for (int32_t by = 0; by < kSide; by += 4) {
                for (int32_t bx = 0; bx < kSide; bx += 4, out += blockBytes) {
                    const auto* pixels = reinterpret_cast<const uint8_t*>(&bgra[by * kSide + bx]);
                    (dxt5 ? encodeDxt5Block : encodeDxt1Block)(pixels, kSide * 4, out);
                }
            }
            std::vector<uint8_t> rgba(kSide * kSide * 4);
            squish::DecompressImage(rgba.data(), kSide, kSide, blocks.data(), dxt5 ? squish::kDxt5 : squish::kDxt1);
            double colourError = 0;
            double alphaError = 0;
            for (int32_t i = 0; i < kSide * kSide; ++i) {
                const EncoderPixel& p = bgra[i];
                const uint8_t* q = &rgba[4 * i];
                for (const auto& [a, b] : {std::pair{p.red, q[0]}, {p.green, q[1]}, {p.blue, q[2]}}) {
                    colourError += (a - b) * (a - b);
                }
                alphaError += (p.alpha - q[3]) * (p.alpha - q[3]);
            }
            EXPECT_GE(encoderPsnr(colourError, 3.0 * kSide * kSide), image.minColourPsnr);
            if (dxt5) {
                EXPECT_GE(encoderPsnr(alphaError, kSide * kSide), image.minAlphaPsnr);
            }
        }
    }
}

#endif

}  // namespace
}  // namespace lumio
