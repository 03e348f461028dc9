// Camera frames into 4:2:0 pictures: values against the BT.601 factors, both pixel formats alike,
// bottom-up frames, odd sizes and the repeated edges of a larger destination.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "media/video/RgbToYuv.h"

namespace lumio {
namespace {

struct ConvertedPicture {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> y, u, v;

    ConvertedPicture(int32_t w, int32_t h) : width(w), height(h), y(size_t(w) * h), u(size_t(w / 2) * (h / 2)), v(u.size()) {}
    uint8_t* planes[3] = {};
    uint8_t* const* planePointers() {
        planes[0] = y.data();
        planes[1] = u.data();
        planes[2] = v.data();
        return planes;
    }
};

// A frame of 24-bit or 32-bit pixels from one list of colours, rows in display order.
struct RgbFrame {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> colours;  // R, G, B per pixel, display order

    [[nodiscard]] std::vector<uint8_t> pixels(int32_t bytesPerPixel, bool bottomUp, int32_t stride) const {
        std::vector<uint8_t> bytes(size_t(stride) * height, 0xEE);
        for (int32_t y = 0; y < height; ++y) {
            const int32_t memoryRow = bottomUp ? height - 1 - y : y;
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* c = &colours[(size_t(y) * width + x) * 3];
                uint8_t* p = &bytes[size_t(memoryRow) * stride + size_t(x) * bytesPerPixel];
                p[0] = c[2];
                p[1] = c[1];
                p[2] = c[0];
            }
        }
        return bytes;
    }
};

RgbFrame randomFrame(int32_t width, int32_t height, uint32_t seed) {
    RgbFrame frame{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    std::mt19937 random(seed);
    for (uint8_t& c : frame.colours) c = uint8_t(random() & 0xFF);
    return frame;
}

TEST(RgbToYuvTest, ValuesFollowTheBt601Factors) {
    const RgbFrame frame = randomFrame(16, 8, 9);
    std::vector<uint8_t> bytes = frame.pixels(3, false, 16 * 3);
    const VideoImage image{VideoImage::kBgr24, 16, 8, false, 16 * 3, bytes.data()};
    ConvertedPicture out(16, 8);
    ASSERT_EQ(convertBgr24ToYuv(image, 16, 8, out.planePointers()), VideoCodecStatus::kOk);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            const uint8_t* c = &frame.colours[(size_t(y) * 16 + x) * 3];
            const double luma = 16 + (65.738 * c[0] + 129.057 * c[1] + 25.064 * c[2]) / 256;
            ASSERT_LE(std::abs(out.y[y * 16 + x] - luma), 1.0) << x << "," << y;
        }
    }
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            double r = 0, g = 0, b = 0;
            for (int32_t i = 0; i < 4; ++i) {
                const uint8_t* c = &frame.colours[(size_t(2 * y + i / 2) * 16 + 2 * x + i % 2) * 3];
                r += c[0] / 4.0;
                g += c[1] / 4.0;
                b += c[2] / 4.0;
            }
            ASSERT_LE(std::abs(out.u[y * 8 + x] - (128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256)), 1.5);
            ASSERT_LE(std::abs(out.v[y * 8 + x] - (128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256)), 1.5);
        }
    }

    // The same frame in 32-bit pixels, bottom-up, gives the same picture.
    std::vector<uint8_t> words = frame.pixels(4, true, 16 * 4 + 8);
    const VideoImage flipped{VideoImage::kArgb32, 16, 8, true, 16 * 4 + 8, words.data()};
    ConvertedPicture again(16, 8);
    ASSERT_EQ(convertBgrx32ToYuv(flipped, 16, 8, again.planePointers()), VideoCodecStatus::kOk);
    EXPECT_EQ(again.y, out.y);
    EXPECT_EQ(again.u, out.u);
    EXPECT_EQ(again.v, out.v);
    EXPECT_EQ(convertBgrx32ToYuv(image, 16, 8, again.planePointers()), VideoCodecStatus::kUnsupportedImage);
    EXPECT_EQ(convertBgr24ToYuv(image, 15, 8, again.planePointers()), VideoCodecStatus::kUnsupportedImage);
}

TEST(RgbToYuvTest, OddSizesAndLargerDestinations) {
    // A 3 x 3 frame: white except a red last column and a blue last row.
    RgbFrame frame{3, 3, std::vector<uint8_t>(27, 255)};
    for (int32_t y = 0; y < 3; ++y) frame.colours[(y * 3 + 2) * 3 + 1] = frame.colours[(y * 3 + 2) * 3 + 2] = 0;
    for (int32_t x = 0; x < 3; ++x) frame.colours[(6 + x) * 3 + 0] = frame.colours[(6 + x) * 3 + 1] = 0, frame.colours[(6 + x) * 3 + 2] = 255;
    std::vector<uint8_t> bytes = frame.pixels(3, false, 9);
    const VideoImage image{VideoImage::kBgr24, 3, 3, false, 9, bytes.data()};
    ConvertedPicture out(16, 16);
    ASSERT_EQ(convertBgr24ToYuv(image, 16, 16, out.planePointers()), VideoCodecStatus::kOk);
    EXPECT_EQ(out.y[0], 235);  // white
    EXPECT_EQ(out.u[0], 128);
    EXPECT_EQ(out.v[0], 128);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 3; x < 16; ++x) ASSERT_EQ(out.y[y * 16 + x], out.y[std::min(y, 2) * 16 + 2]) << x << "," << y;
        for (int32_t x = 0; x < 3; ++x) ASSERT_EQ(out.y[y * 16 + x], out.y[std::min(y, 2) * 16 + x]) << x << "," << y;
    }
    // Chroma of the last column is the average of its two pixels, of the last row the average of its
    // pair, and of the lone corner that pixel; each then repeats to the right and below.
    auto chromaOf = [](int32_t r, int32_t g, int32_t b) {
        return std::pair<int32_t, int32_t>{
            ((int32_t(-0.5 - r * 37.945) + int32_t(-0.5 - g * 74.494) + int32_t(b * 112.439 + 0.5)) >> 8) ^ 0x80,
            ((int32_t(r * 112.439 + 0.5) + int32_t(-0.5 - g * 94.154) + int32_t(-0.5 - b * 18.285)) >> 8) ^ 0x80};
    };
    EXPECT_EQ(out.u[1], chromaOf(255, 0, 0).first & 0xFF);
    EXPECT_EQ(out.v[1], chromaOf(255, 0, 0).second & 0xFF);
    EXPECT_EQ(out.u[8], chromaOf(0, 0, 255).first & 0xFF);
    EXPECT_EQ(out.u[9], chromaOf(0, 0, 255).first & 0xFF);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 2; x < 8; ++x) ASSERT_EQ(out.v[y * 8 + x], out.v[std::min(y, 1) * 8 + 1]);
    }
}

}  // namespace
}  // namespace lumio
