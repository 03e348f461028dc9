#pragma once

// Streams for the VP6 decoder's tests: frames from the test writer put in an FLV file, decoded by
// ffmpeg as the reference, and helpers to decode them through a codec instance.

#include <cstdint>
#include <string>
#include <vector>

#include "media/video/VideoCodecInstance.h"
#include "media/video/vp6/Vp6Codec.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/video/vp6/Vp6StreamWriter.h"

namespace lumio::media::testing {

// An FLV file of VP6 frames (codec 4), or of VP6 frames with alpha (codec 5) when alpha frames are
// given, at 25 frames a second.
// `crop` is the stream's adjustment byte: columns (high nibble) and rows (low nibble) to drop.
inline std::vector<uint8_t> vp6Flv(const std::vector<std::vector<uint8_t>>& frames,
                                   const std::vector<std::vector<uint8_t>>& alphaFrames = {}, uint8_t crop = 0) {
    std::vector<std::vector<uint8_t>> bodies;
    for (size_t i = 0; i < frames.size(); ++i) {
        const bool key = (frames[i][0] & 0x80) == 0;
        const bool alpha = !alphaFrames.empty();
        bodies.push_back({uint8_t((key ? 0x10 : 0x20) | (alpha ? 5 : 4)), crop});
        std::vector<uint8_t>& body = bodies.back();
        if (alpha) {
            const size_t offset = frames[i].size();
            body.insert(body.end(), {uint8_t(offset >> 16), uint8_t(offset >> 8), uint8_t(offset)});
        }
        body.insert(body.end(), frames[i].begin(), frames[i].end());
        if (alpha) body.insert(body.end(), alphaFrames[i].begin(), alphaFrames[i].end());
    }
    return flvFile(9, bodies, 40);
}

// ffmpeg's decode of the frames: raw yuv420p (yuva420p with alpha) pictures of the coded size less
// the crop.
inline std::vector<uint8_t> ffmpegDecode(const ScratchFolder& folder, const std::vector<std::vector<uint8_t>>& frames,
                                         const std::vector<std::vector<uint8_t>>& alphaFrames = {}, uint8_t crop = 0) {
    folder.write("s.flv", vp6Flv(frames, alphaFrames, crop));
    const std::string format = alphaFrames.empty() ? "yuv420p" : "yuva420p";
    if (!folder.run("ffmpeg -v error -y -f flv -i s.flv -fps_mode passthrough -f rawvideo -pix_fmt " + format + " s.yuv")) {
        return {};
    }
    return folder.bytes("s.yuv");
}

// Planes of one decoded picture, tightly packed: Y, U, V (and A).
inline std::vector<uint8_t> packedPicture(const VideoCodecInstance& instance, bool withAlpha) {
    std::vector<uint8_t> packed;
    auto add = [&](const uint8_t* plane, int32_t stride, int32_t w, int32_t h) {
        for (int32_t y = 0; y < h; ++y) packed.insert(packed.end(), plane + ptrdiff_t{y} * stride, plane + ptrdiff_t{y} * stride + w);
    };
    const int32_t w = instance.width;
    const int32_t h = instance.height;
    add(instance.planes[VideoCodecInstance::kY], instance.yStride, w, h);
    add(instance.planes[VideoCodecInstance::kU], instance.chromaStride, (w + 1) / 2, (h + 1) / 2);
    add(instance.planes[VideoCodecInstance::kV], instance.chromaStride, (w + 1) / 2, (h + 1) / 2);
    if (withAlpha) add(instance.planes[VideoCodecInstance::kA], instance.alphaStride, w, h);
    return packed;
}

// Decodes every frame through one instance, delivered at the coded size less the crop; the pictures,
// packed, one after another.
inline std::vector<uint8_t> decodeAll(const std::vector<std::vector<uint8_t>>& frames, uint8_t crop = 0) {
    std::unique_ptr<VideoCodecInstance> instance = Vp6Codec::create();
    std::vector<uint8_t> all;
    int32_t width = 0;
    int32_t height = 0;
    for (const std::vector<uint8_t>& frame : frames) {
        if ((frame[0] & 0x80) == 0 &&
            Vp6Codec::probeHeader(*instance, frame.data(), uint32_t(frame.size()), width, height) != VideoCodecStatus::kOk) {
            return {};
        }
        if (Vp6Codec::decode(*instance, frame.data(), uint32_t(frame.size())) != VideoCodecStatus::kOk) return {};
        if (Vp6Codec::finishFrame(*instance, nullptr, width - (crop >> 4), height - (crop & 15), nullptr, nullptr) !=
            VideoCodecStatus::kOk) {
            return {};
        }
        const std::vector<uint8_t> picture = packedPicture(*instance, false);
        all.insert(all.end(), picture.begin(), picture.end());
    }
    return all;
}

}  // namespace lumio::media::testing
