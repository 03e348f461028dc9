#pragma once

// Checks of decoded pictures shared by the video tests: hand-made Spark picture headers, and the
// pixels of a bitmap against ffmpeg's decode of the same stream.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "media/video/YuvToRgbConverter.h"
#include "render/bitmap/NativeBitmapData.h"
#include "tests/media/video/spark/SparkStreams.h"

namespace lumio::media::testing {

// A picture header announcing width x height with the 16-bit size code, then an intra picture type,
// and zero bytes where its macroblocks would be.
inline std::vector<uint8_t> headerOnlySparkPicture(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes(64, 0);
    size_t bit = 0;
    const auto put = [&](int32_t count, uint32_t value) {
        for (int32_t i = count - 1; i >= 0; --i, ++bit) {
            if ((value >> i) & 1) bytes[bit >> 3] |= uint8_t(0x80 >> (bit & 7));
        }
    };
    put(17, 1);  // start code
    put(5, 0);   // version
    put(8, 0);   // temporal reference
    put(3, 1);   // size code: 16-bit width and height follow
    put(16, width);
    put(16, height);
    put(2, 0);   // intra picture
    put(1, 0);   // no deblocking asked
    put(5, 4);   // quantiser
    return bytes;
}

// A YUV difference of 3 (what predicted pictures drift from ffmpeg's) moves a channel by at most
// about 3 x 2.02 once converted.
inline constexpr int32_t kLargestConvertedDifference = 7;

// The largest channel difference of the bitmap from reference frame n converted to pixels by the
// codecs' own converter; -1 when the bitmap is of another size.
inline int32_t largestPixelDifference(const NativeBitmapData& bitmap, const SparkStream& stream, size_t n) {
    if (bitmap.width() != stream.width || bitmap.height() != stream.height) return -1;
    const std::unique_ptr<YuvToRgbConverter> converter = YuvToRgbConverter::create(0, false);
    const uint8_t* y = stream.reference.data() + n * stream.frameBytes();
    const int32_t chromaWidth = (stream.width + 1) / 2;
    const uint8_t* u = y + size_t(stream.width) * stream.height;
    const uint8_t* v = u + size_t(chromaWidth) * ((stream.height + 1) / 2);
    int32_t largest = 0;
    for (int32_t row = 0; row < stream.height; ++row) {
        for (int32_t x = 0; x < stream.width; ++x) {
            const size_t chroma = size_t(row / 2) * chromaWidth + x / 2;
            const uint32_t expected = converter->argb(y[size_t(row) * stream.width + x], u[chroma], v[chroma]);
            const uint32_t actual = bitmap.getPixel32(x, row);
            for (int32_t shift = 0; shift < 32; shift += 8) {
                const int32_t difference = int32_t(actual >> shift & 0xFF) - int32_t(expected >> shift & 0xFF);
                largest = std::max(largest, std::abs(difference));
            }
        }
    }
    return largest;
}

}  // namespace lumio::media::testing
