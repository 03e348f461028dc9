#pragma once

// What the encoder's tests share: source frames made by ffmpeg's test source, FLV files of our
// pictures, ffmpeg's decode of them, and plane comparisons.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "media/video/spark/SparkDeblocking.h"
#include "tests/media/MediaFixtures.h"

namespace lumio::media::testing {

// Frames of ffmpeg's moving test source as raw pixels of the format ("bgr24", "bgra" or "yuv420p"),
// one after the other.
inline std::vector<uint8_t> testSourceFrames(const ScratchFolder& folder, int32_t width, int32_t height, int32_t frames,
                                             const std::string& pixelFormat) {
    // The test source makes even sizes only: an odd one is cut from the next even size.
    const std::string size = std::to_string((width + 1) & ~1) + "x" + std::to_string((height + 1) & ~1);
    const std::string crop = "crop=" + std::to_string(width) + ":" + std::to_string(height) + ":0:0";
    if (!folder.run("ffmpeg -v error -y -f lavfi -i testsrc2=size=" + size + ":rate=10,format=" + pixelFormat + "," +
                    crop + " -frames:v " + std::to_string(frames) + " -f rawvideo -pix_fmt " + pixelFormat +
                    " source.raw")) {
        return {};
    }
    return folder.bytes("source.raw");
}

// One coded picture and its type (0 key, 1 predicted, 2 disposable).
struct CodedPicture {
    int32_t type = 0;
    std::vector<uint8_t> bytes;
};

// Writes the pictures as the video tags of an FLV file, 100 ms apart.
inline void writeSparkFlv(const ScratchFolder& folder, const std::string& name,
                          const std::vector<CodedPicture>& pictures) {
    std::vector<std::vector<uint8_t>> bodies;
    for (const CodedPicture& picture : pictures) {
        std::vector<uint8_t>& body = bodies.emplace_back(1, static_cast<uint8_t>((picture.type + 1) << 4 | 2));
        body.insert(body.end(), picture.bytes.begin(), picture.bytes.end());
    }
    folder.write(name, flvFile(9, bodies, 100));
}

// ffmpeg's decode of an FLV file of Spark pictures: yuv420p frames, every picture shown once.
inline std::vector<uint8_t> ffmpegDecode(const ScratchFolder& folder, const std::string& name) {
    if (!folder.run("ffmpeg -v error -y -idct int -c:v flv -i " + name +
                    " -fps_mode passthrough -f rawvideo -pix_fmt yuv420p decoded.yuv")) {
        return {};
    }
    return folder.bytes("decoded.yuv");
}

// A 4:2:0 picture's visible area: planes with their strides.
struct PictureView {
    const uint8_t* planes[3] = {};
    int32_t strides[3] = {};
    int32_t width = 0;
    int32_t height = 0;

    static PictureView of(const SparkPlanes& planes, int32_t lumaStride, int32_t chromaStride, int32_t width,
                          int32_t height) {
        return {{planes.y, planes.u, planes.v}, {lumaStride, chromaStride, chromaStride}, width, height};
    }
    // Tightly packed yuv420p as ffmpeg writes it.
    static PictureView packed(const uint8_t* frame, int32_t width, int32_t height) {
        const int32_t cw = (width + 1) / 2;
        const int32_t ch = (height + 1) / 2;
        return {{frame, frame + width * height, frame + width * height + cw * ch}, {width, cw, cw}, width, height};
    }
    [[nodiscard]] static size_t packedBytes(int32_t width, int32_t height) {
        return size_t(width) * height + 2 * size_t((width + 1) / 2) * ((height + 1) / 2);
    }
};

struct PictureDifference {
    int32_t largest = 0;
    double psnr = 0;
};

// Largest difference and PSNR over the visible samples of all three planes.
inline PictureDifference comparePictures(const PictureView& a, const PictureView& b) {
    PictureDifference result;
    double squares = 0;
    size_t samples = 0;
    for (int32_t plane = 0; plane < 3; ++plane) {
        const int32_t w = plane == 0 ? a.width : (a.width + 1) / 2;
        const int32_t h = plane == 0 ? a.height : (a.height + 1) / 2;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const int32_t d =
                    std::abs(a.planes[plane][y * a.strides[plane] + x] - b.planes[plane][y * b.strides[plane] + x]);
                result.largest = std::max(result.largest, d);
                squares += double(d) * d;
                ++samples;
            }
        }
    }
    result.psnr = squares == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * double(samples) / squares);
    return result;
}

}  // namespace lumio::media::testing
