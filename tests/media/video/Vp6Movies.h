#pragma once

// Movies of VP6 streams for the tests of embedded video: the stream's packets as the frames of a
// video character, and the pixels shown against ffmpeg's decode of the same frames.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "media/video/YuvToRgbConverter.h"
#include "render/bitmap/NativeBitmapData.h"
#include "tests/media/video/filters/Vp6FilterStreams.h"
#include "tests/player/movie/MovieBuilder.h"

namespace lumio::media::testing {

inline constexpr uint16_t kVp6MovieVideoId = 5;
inline constexpr uint16_t kVp6MovieDepth = 1;

// A movie of a VP6 stream whose frame i shows the video at ratio ratios[i]: frame 0 defines the
// video (the character's and the stage's size the display size), holds every packet as a VideoFrame tag and places
// the video at the origin; every later frame moves it to its ratio.
inline std::vector<uint8_t> vp6Movie(const Vp6Stream& stream, const std::vector<uint16_t>& ratios) {
    using lumio::testing::MovieBuilder;
    constexpr uint16_t kDefineVideoStream = 60;
    constexpr uint16_t kVideoFrame = 61;
    constexpr auto lo = MovieBuilder::lo;
    constexpr auto hi = MovieBuilder::hi;
    constexpr uint16_t id = kVp6MovieVideoId;
    constexpr uint16_t depth = kVp6MovieDepth;
    MovieBuilder movie(10, false);
    movie.frameSize(uint16_t(stream.width), uint16_t(stream.height));
    const auto count = static_cast<uint16_t>(stream.packets.size());
    const auto width = static_cast<uint16_t>(stream.width);
    const auto height = static_cast<uint16_t>(stream.height);
    movie.tag(kDefineVideoStream, {lo(id), hi(id), lo(count), hi(count), lo(width), hi(width), lo(height), hi(height), 0,
                                   uint8_t(stream.codec())});
    for (uint16_t each = 0; each < count; ++each) {
        std::vector<uint8_t> body = {lo(id), hi(id), lo(each), hi(each)};
        body.insert(body.end(), stream.packets[each].begin(), stream.packets[each].end());
        movie.tag(kVideoFrame, body);
    }
    for (size_t frame = 0; frame < ratios.size(); ++frame) {
        const uint16_t ratio = ratios[frame];
        if (frame == 0) {
            // PlaceObject2: character, matrix and ratio.
            movie.tag(MovieBuilder::kPlaceObject2, {0x16, lo(depth), hi(depth), lo(id), hi(id), 0x00, lo(ratio), hi(ratio)});
        } else {
            // PlaceObject2: move, ratio.
            movie.tag(MovieBuilder::kPlaceObject2, {0x11, lo(depth), hi(depth), lo(ratio), hi(ratio)});
        }
        movie.showFrame();
    }
    return movie.bytes();
}

// The largest channel difference of the bitmap from frame n of ffmpeg's decode, converted by the
// codecs' converter (premultiplied by the alpha plane when there is one).
// pixelAt(x, y) answers the picture's 0xAARRGGBB pixel.
template <typename PixelAt>
int32_t vp6PictureDifference(PixelAt pixelAt, const Vp6Stream& stream, size_t n) {
    const std::unique_ptr<YuvToRgbConverter> converter = YuvToRgbConverter::create(0, false);
    const uint8_t* y = stream.reference.data() + n * stream.frameBytes();
    const int32_t chromaWidth = (stream.width + 1) / 2;
    const uint8_t* u = y + size_t(stream.width) * stream.height;
    const uint8_t* v = u + size_t(chromaWidth) * ((stream.height + 1) / 2);
    const uint8_t* a = v + size_t(chromaWidth) * ((stream.height + 1) / 2);
    int32_t largest = 0;
    for (int32_t row = 0; row < stream.height; ++row) {
        for (int32_t x = 0; x < stream.width; ++x) {
            const size_t luma = size_t(row) * stream.width + x;
            const size_t chroma = size_t(row / 2) * chromaWidth + x / 2;
            const uint32_t expected = stream.withAlpha ? converter->argb(y[luma], u[chroma], v[chroma], a[luma])
                                                       : converter->argb(y[luma], u[chroma], v[chroma]);
            const uint32_t actual = pixelAt(x, row);
            for (int32_t shift = 0; shift < 32; shift += 8) {
                largest = std::max(largest, std::abs(int32_t(actual >> shift & 0xFF) - int32_t(expected >> shift & 0xFF)));
            }
        }
    }
    return largest;
}

// The same for a movie's bitmap; -1 when it is of another size.
inline int32_t vp6PictureDifference(const NativeBitmapData& bitmap, const Vp6Stream& stream, size_t n) {
    if (bitmap.width() != stream.width || bitmap.height() != stream.height) return -1;
    return vp6PictureDifference([&](int32_t x, int32_t y) { return bitmap.getPixel32(x, y); }, stream, n);
}

}  // namespace lumio::media::testing
