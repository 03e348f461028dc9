// The codecs' table-driven YUV to RGB conversion: pixel values, against libyuv, and the picture
// operations of a codec instance (whole pictures, bottom-up images, alpha, interleaved chroma,
// samplers).

#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "media/video/VideoCodecInstance.h"
#include "media/video/YuvToRgbConverter.h"

namespace lumio {
namespace {

// Tries a converter alone first, then through a codec instance that carries one. TestPicture fills
// its planes from a seed, show() lends them to the instance, and convertedInto() runs
// convertToImage() over them, so a picture has to outlive the work done on its pointers. Results
// are held against fixed colours, libyuv, products in double precision, or the same converter
// called pixel by pixel. show() comes before a conversion or sampling, and again when the alpha
// plane is to be added or dropped.
TEST(YuvToRgbConverterTest, PixelValues) {
    struct Case {
        int32_t matrix;
        bool fullRange;
        uint8_t y, u, v;
        uint32_t argb;
        const char* what;
    };
    // Luma is cut to 16..235 and chroma to 112 either side of 128 before scaling. For U 255 and V
    // 0, luma gives 112 * 255/219 = 130 and the cut chroma scales to +127.5 and -127.5: blue 130 +
    // 226 ends at 255, red 130 - 179 at 0, and green is 130 - 44 + 91 = 177, which is 0xB1.
    // Without the cut, green would come to 184.
    const Case cases[] = {
        {0, false, 16, 128, 128, 0xFF000000, "video black"},
        {0, false, 235, 128, 128, 0xFFFFFFFF, "video white"},
        {0, false, 0, 128, 128, 0xFF000000, "luma below 16 is 16"},
        {0, true, 0, 128, 128, 0xFF101010, "also in full range"},
        {0, false, 128, 128, 128, 0xFF828282, "grey"},
        {0, false, 81, 90, 240, 0xFFFF0000, "red"},
        {0, false, 128, 255, 0, 0xFF00B1FF, "blue over, red under, green kept"},
        {7, false, 128, 128, 128, 0xFF828282, "unknown matrices are BT.601"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<YuvToRgbConverter> converter = YuvToRgbConverter::create(c.matrix, c.fullRange);
        ASSERT_TRUE(converter);
        EXPECT_EQ(converter->argb(c.y, c.u, c.v), c.argb);
    }
}

TEST(YuvToRgbConverterTest, SixteenBitPixelsAndAlpha) {
    std::unique_ptr<YuvToRgbConverter> converter = YuvToRgbConverter::create(0, false);
    EXPECT_EQ(converter->rgb16(235, 128, 128, 5), 0xFFDF);  // RGB565, green's lowest bit 0
    EXPECT_EQ(converter->rgb16(235, 128, 128, 4), 0x7FFF);  // RGB555
    // Alpha 0 clears the colours too, and alpha 128 lowers white to 0x80 in its colours: no
    // channel of a premultiplied pixel may exceed its alpha.
    EXPECT_EQ(converter->argb(235, 128, 128, 0), 0u);
    EXPECT_EQ(converter->argb(235, 128, 128, 128), 0x80808080u);
}

TEST(YuvToRgbConverterTest, RebuildsOnlyForAnotherMatrixOrRange) {
    std::unique_ptr<YuvToRgbConverter> converter = YuvToRgbConverter::create(0, false);
    // This colour must tell the two ranges apart. Red is 98 + 115 = 213 in limited range, where
    // luma and chroma are stretched, but 100 + 101 = 201 in full range. A grey with luma near 128
    // would differ far less.
    const uint32_t bt601 = converter->argb(100, 60, 200);
    converter->rebuild(0, false);
    EXPECT_EQ(converter->argb(100, 60, 200), bt601);
    converter->rebuild(0, true);
    EXPECT_TRUE(converter->fullRange());
    EXPECT_NE(converter->argb(100, 60, 200), bt601);
    // The range stays full while the matrix changes, so the two arguments are each varied once on
    // their own.
    converter->rebuild(1, true);
    EXPECT_EQ(converter->matrix(), 1);
}

// Planar 4:2:0 test data with tightly packed rows. Chroma sides are rounded up, so a 9x7 picture
// has 5x4 chroma samples. The member order matters: v and a take their sizes from u and y, which
// must be constructed before them.
struct TestPicture {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> y, u, v, a;

    TestPicture(int32_t w, int32_t h, uint32_t seed, int32_t chromaSpread)
        : width(w), height(h), y(size_t(w) * h), u(size_t((w + 1) / 2) * ((h + 1) / 2)), v(u.size()), a(y.size()) {
        // One generator feeds the planes in a fixed order, so an added draw changes all that
        // follow. The seed repeats the data within one standard library, but the distributions may
        // give other values in another, so tests must compute what they expect from the planes and
        // not store it.
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> luma(16, 235);
        // A spread of 112 gives 16..240, just the range that the converter leaves uncut. Wider
        // samples would be cut there and could no longer be compared with a converter that does
        // not cut them.
        std::uniform_int_distribution<int> chroma(128 - chromaSpread, 128 + chromaSpread);
        std::uniform_int_distribution<int> alpha(0, 255);
        for (auto& s : y) s = uint8_t(luma(random));
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = uint8_t(chroma(random));
            v[i] = uint8_t(chroma(random));
        }
        for (auto& s : a) s = uint8_t(alpha(random));
    }
    [[nodiscard]] int32_t chromaWidth() const { return (width + 1) / 2; }

    // Hands over bare pointers into this object's vectors and copies nothing. The picture must
    // stay alive, with its vectors unresized, while the instance reads them. Without alpha the
    // plane is null and its stride 0, which also undoes an earlier call with alpha.
    void show(VideoCodecInstance& instance, bool withAlpha = false) const {
        instance.planes[VideoCodecInstance::kY] = y.data();
        instance.planes[VideoCodecInstance::kU] = u.data();
        instance.planes[VideoCodecInstance::kV] = v.data();
        instance.planes[VideoCodecInstance::kA] = withAlpha ? a.data() : nullptr;
        instance.yStride = width;
        instance.chromaStride = chromaWidth();
        instance.alphaStride = withAlpha ? width : 0;
    }
};

std::vector<uint32_t> convertedInto(const VideoCodecInstance& instance, int32_t width, int32_t height,
                                    bool bottomUp = false) {
    // The filler is a value with a top byte of 0x12, so a pixel that the conversion leaves out
    // differs from an opaque result instead of passing for black.
    std::vector<uint32_t> pixels(size_t(width) * height, 0x12345678);
    VideoImage image{VideoImage::kArgb32, width, height, bottomUp, width * 4, reinterpret_cast<uint8_t*>(pixels.data())};
    // A refused conversion is recorded but does not end the test, and the caller then gets the
    // filler back.
    EXPECT_EQ(instance.convertToImage(&image), VideoCodecStatus::kOk);
    return pixels;
}

// Takes the four bytes of a pixel one by one, alpha included. A length mismatch is not reported:
// the surplus of the longer vector is ignored, and an empty one gives 0, so callers pass pictures
// of the same size.
int32_t largestChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int32_t largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        for (int32_t shift = 0; shift < 32; shift += 8) {
            // The bytes are made signed before subtracting. As unsigned values, 3 - 5 would wrap
            // to a huge number instead of giving a difference of 2.
            largest = std::max(largest, std::abs(int32_t((a[i] >> shift) & 0xFF) - int32_t((b[i] >> shift) & 0xFF)));
        }
    }
    return largest;
}

// The codecs' pictures are BT.601, which libyuv converts to within a unit of the exact value.
TEST(YuvToRgbConverterTest, WholePicturesMatchLibyuvWithinTwo) {
    struct Case {
        int32_t matrix;
        bool fullRange;
        const libyuv::YuvConstants* constants;
        int32_t chromaSpread;
    };
    const Case cases[] = {
        {0, false, &libyuv::kYuvI601Constants, 112},
        {0, true, &libyuv::kYuvJPEGConstants, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matrix * 2 + c.fullRange);
        // Both sides are odd, so the last column and row have chroma samples of their own (19x12
        // for 37x23) and the rounding up is covered.
        const TestPicture picture(37, 23, 5, c.chromaSpread);
        std::unique_ptr<VideoCodecInstance> instance = VideoCodecInstance::createSpark(picture.width, picture.height);
        ASSERT_TRUE(instance && instance->converter());
        // Rebuilds the instance's converter in place, because createSpark() takes no matrix or
        // range. It must happen before the conversion below.
        instance->converter()->rebuild(c.matrix, c.fullRange);
        picture.show(*instance);
        std::vector<uint32_t> expected(picture.y.size());
        // libyuv's ARGB is blue first in memory, which reads as 0xAARRGGBB in a little-endian
        // word, the layout that argb() returns. The limit of 2 below is one unit for libyuv's
        // rounding and one for the tables'.
        libyuv::I420ToARGBMatrix(picture.y.data(), picture.width, picture.u.data(), picture.chromaWidth(),
                                 picture.v.data(), picture.chromaWidth(), reinterpret_cast<uint8_t*>(expected.data()),
                                 picture.width * 4, c.constants, picture.width, picture.height);
        EXPECT_LE(largestChannelDifference(convertedInto(*instance, picture.width, picture.height), expected), 2);
    }
}

// Every matrix and range against the exact products in double precision: each table product is
// rounded on its own, so a channel is within 1 of the exact value rounded.
TEST(YuvToRgbConverterTest, EveryMatrixIsWithinOneOfTheExactProducts) {
    struct Weights {
        double kr;
        double kb;
    };
    // Indexed by the matrix number, so the order is part of the test. Entry 0 holds the BT.601
    // weights and entry 1 those of BT.709.
    const Weights weights[] = {{0.299, 0.114}, {0.2126, 0.0722}, {0.212, 0.087}, {0.3, 0.11}};
    for (int32_t matrix = 0; matrix < 4; ++matrix) {
        for (const bool fullRange : {false, true}) {
            SCOPED_TRACE(matrix * 2 + fullRange);
            std::unique_ptr<YuvToRgbConverter> converter = YuvToRgbConverter::create(matrix, fullRange);
            const double kr = weights[matrix].kr;
            const double kb = weights[matrix].kb;
            const double kg = 1 - kr - kb;
            const double s = fullRange ? 1.0 : 255.0 / 224.0;
            for (int32_t y = 0; y < 256; y += 3) {
                for (int32_t u = 0; u < 256; u += 5) {
                    for (int32_t v = 0; v < 256; v += 7) {
                        // Full range drops the offset and the stretch but keeps the cut: luma 0
                        // counts as 16 and stays 16, while in limited range it becomes 0.
                        const double luma = (std::clamp(y, 16, 235) - (fullRange ? 0 : 16)) * (fullRange ? 1.0 : 255.0 / 219.0);
                        const double cb = std::clamp(u - 128, -112, 112) * s;
                        const double cr = std::clamp(v - 128, -112, 112) * s;
                        // Blue, green, red, so that index * 8 is the channel's shift in the pixel.
                        // For BT.601 the factors come to 1.772 for blue, 0.344 and 0.714 for
                        // green, and 1.402 for red.
                        const double exact[3] = {luma + (2 - 2 * kb) * cb,
                                                 luma - kb * (2 - 2 * kb) / kg * cb - kr * (2 - 2 * kr) / kg * cr,
                                                 luma + (2 - 2 * kr) * cr};
                        const uint32_t pixel = converter->argb(uint8_t(y), uint8_t(u), uint8_t(v));
                        for (int32_t channel = 0; channel < 3; ++channel) {
                            const double expected = std::clamp(std::round(exact[channel]), 0.0, 255.0);
                            // Fatal on purpose: the loops visit over a million colours, and a
                            // wrong table would otherwise print a message for a large part of
                            // them.
                            ASSERT_LE(std::abs(double((pixel >> (8 * channel)) & 0xFF) - expected), 1.0)
                                << y << " " << u << " " << v << " channel " << channel;
                        }
                    }
                }
            }
        }
    }
}

TEST(YuvToRgbConverterTest, PictureLayouts) {
    const TestPicture picture(9, 7, 11, 112);
    std::unique_ptr<VideoCodecInstance> instance = VideoCodecInstance::createSpark(9, 7);
    ASSERT_TRUE(instance);
    picture.show(*instance);
    const std::vector<uint32_t> topDown = convertedInto(*instance, 9, 7);
    const YuvToRgbConverter& converter = *instance->converter();
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            // Chroma is taken from the nearest sample without blending: pixel (8, 6) uses 3 * 5 +
            // 4 = 19, the last of the 20 samples.
            const size_t chroma = size_t(y / 2) * 5 + x / 2;
            ASSERT_EQ(topDown[y * 9 + x], converter.argb(picture.y[y * 9 + x], picture.u[chroma], picture.v[chroma]));
        }
    }

    // A bottom-up image gets the first picture row in its last memory row.
    const std::vector<uint32_t> bottomUp = convertedInto(*instance, 9, 7, true);
    for (int32_t y = 0; y < 7; ++y) {
        EXPECT_EQ(std::memcmp(&bottomUp[(6 - y) * 9], &topDown[y * 9], 9 * 4), 0) << y;
    }

    // Interleaved chroma (V, U pairs) gives the same pixels.
    std::vector<uint8_t> pairs;
    for (size_t i = 0; i < picture.u.size(); ++i) {
        pairs.push_back(picture.v[i]);
        pairs.push_back(picture.u[i]);
    }
    // V comes first in a pair, so the U pointer starts one byte after the V pointer. The chroma
    // stride below is 10 bytes, for five pairs in a row.
    const uint8_t* interleaved[4] = {picture.y.data(), pairs.data() + 1, pairs.data(), nullptr};
    std::vector<uint32_t> fromPairs(9 * 7);
    const VideoImage image{VideoImage::kArgb32, 9, 7, false, 9 * 4, reinterpret_cast<uint8_t*>(fromPairs.data())};
    instance->convertRows(9, 7, interleaved, 9, 10, 0, image);
    EXPECT_EQ(fromPairs, topDown);

    // With alpha, every pixel is premultiplied by its alpha sample.
    picture.show(*instance, true);
    const std::vector<uint32_t> withAlpha = convertedInto(*instance, 9, 7);
    for (size_t i = 0; i < withAlpha.size(); ++i) {
        const uint32_t a = picture.a[i];
        ASSERT_EQ(withAlpha[i] >> 24, a);
        for (int32_t shift = 0; shift < 24; shift += 8) {
            // The expected colour is the lower of the opaque channel and alpha: 200 under alpha
            // 100 becomes 100, and under alpha 220 it stays 200.
            ASSERT_EQ((withAlpha[i] >> shift) & 0xFF, std::min((topDown[i] >> shift) & 0xFF, a)) << i;
        }
    }

    // Images of another format are refused; smaller ones are left alone.
    picture.show(*instance);
    std::vector<uint32_t> small(8 * 7, 7);
    VideoImage smallImage{VideoImage::kArgb32, 8, 7, false, 8 * 4, reinterpret_cast<uint8_t*>(small.data())};
    EXPECT_EQ(instance->convertToImage(&smallImage), VideoCodecStatus::kOk);
    EXPECT_EQ(small, std::vector<uint32_t>(8 * 7, 7));
    smallImage.format = VideoImage::kBgr24;
    // The image is still too small here, yet the status is not kOk: the format decides before the
    // size does.
    EXPECT_EQ(instance->convertToImage(&smallImage), VideoCodecStatus::kUnsupportedImage);
}

TEST(YuvToRgbConverterTest, SamplersInsideAndOutsideThePicture) {
    const TestPicture picture(9, 7, 3, 112);
    std::unique_ptr<VideoCodecInstance> instance = VideoCodecInstance::createSpark(9, 7);
    ASSERT_TRUE(instance);
    picture.show(*instance);
    const std::vector<uint32_t> whole = convertedInto(*instance, 9, 7);

    uint32_t row[4] = {};
    // Row positions are 16.16 fixed point, hence the shifts, while samplePixel() below takes whole
    // pixels. Columns 3 to 6 begin in the middle of a chroma pair.
    instance->sampleRow(3 << 16, 5 << 16, 4, row);  // an odd first column
    EXPECT_EQ(std::memcmp(row, &whole[5 * 9 + 3], sizeof(row)), 0);
    instance->sampleRow(6 << 16, 5 << 16, 4, row);  // crosses the right edge
    // Columns 6 to 8 lie inside the picture and only 9 is outside, but the whole row turns black:
    // a row that leaves the picture is not sampled in part.
    for (uint32_t pixel : row) EXPECT_EQ(pixel, 0xFF000000u);
    uint16_t row16[2] = {1, 1};
    instance->sampleRow16(0, 7 << 16, 2, row16, 5);  // below the picture
    EXPECT_EQ(row16[0], 0);
    EXPECT_EQ(row16[1], 0);

    uint32_t pixel = 0;
    instance->samplePixel(8, 6, &pixel);
    EXPECT_EQ(pixel, whole[6 * 9 + 8]);
    instance->samplePixel(-1, 0, &pixel);
    EXPECT_EQ(pixel, 0xFF000000u);
    uint16_t pixel16 = 0;
    instance->samplePixel16(2, 1, &pixel16, 4);
    // Pixel (2, 1) is luma sample 9 + 2 and chroma sample 1, as rows 0 and 1 share the first
    // chroma row.
    EXPECT_EQ(pixel16, instance->converter()->rgb16(picture.y[9 + 2], picture.u[1], picture.v[1], 4));

    const uint8_t* planes[4] = {};
    int32_t strides[3] = {};
    EXPECT_EQ(instance->getPlanes(planes, strides[0], strides[1], strides[2]), VideoCodecStatus::kOk);
    // The same address comes back, so getPlanes() lends the planes that show() set and makes no
    // copy.
    EXPECT_EQ(planes[0], picture.y.data());
    EXPECT_EQ(strides[1], 5);
}

}  // namespace
}  // namespace lumio
