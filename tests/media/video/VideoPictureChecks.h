#pragma once

// Checks of decoded pictures shared by the video tests: hand-made Spark picture headers, and the
// pixels of a bitmap or a frame against ffmpeg's decode of the same stream.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "media/video/SorensonVideoDecoder.h"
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

// ffmpeg's decode of the stream converted to 0xAARRGGBB words, frame after frame, by the decoder base
// as a stream's frames are (BT.601, video range; the base also moves the colours to sRGB's primaries,
// which ffmpeg's scaler does not).
inline std::vector<uint32_t> decoderBasePictures(const SparkStream& stream) {
    const size_t pixels = size_t(stream.width) * size_t(stream.height);
    const size_t frames = stream.reference.size() / stream.frameBytes();
    std::vector<uint32_t> words(frames * pixels);
    const std::unique_ptr<SorensonVideoDecoder, VideoDecoderRelease> base(new SorensonVideoDecoder(nullptr, 0));
    base->setColorSpace(0, false);
    const int32_t chromaWidth = (stream.width + 1) / 2;
    for (size_t n = 0; n < frames; ++n) {
        YuvPlanes frame;
        frame.y = stream.reference.data() + n * stream.frameBytes();
        frame.u = frame.y + pixels;
        frame.v = frame.u + size_t(chromaWidth) * size_t((stream.height + 1) / 2);
        frame.yStride = stream.width;
        frame.uStride = chromaWidth;
        frame.vStride = chromaWidth;
        frame.width = stream.width;
        frame.height = stream.height;
        base->convertYUVFrame(frame, {reinterpret_cast<uint8_t*>(words.data() + n * pixels), ptrdiff_t(stream.width) * 4},
                              nullptr);
    }
    return words;
}

// The largest channel difference of a frame's pixels (top row first, as many as a picture of the
// stream has) from picture n of pictures; -1 when there is no such picture or the sizes differ.
inline int32_t largestArgbDifference(const uint32_t* frame, size_t count, const std::vector<uint32_t>& pictures,
                                     const SparkStream& stream, size_t n) {
    const size_t pixels = size_t(stream.width) * size_t(stream.height);
    if (frame == nullptr || count != pixels || pictures.size() < (n + 1) * pixels) return -1;
    int32_t largest = 0;
    for (size_t i = 0; i < pixels; ++i) {
        for (int32_t shift = 0; shift < 32; shift += 8) {
            const int32_t difference = int32_t(frame[i] >> shift & 0xFF) - int32_t(pictures[n * pixels + i] >> shift & 0xFF);
            largest = std::max(largest, std::abs(difference));
        }
    }
    return largest;
}

}  // namespace lumio::media::testing
