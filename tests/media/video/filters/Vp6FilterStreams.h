#pragma once

// VP6 streams for the tests of the VP6 decoder filter and of what drives it: frames from the
// test-only writer, packed as a stream carries them (the adjustment byte, the alpha offset and the
// alpha frame for alpha streams), with ffmpeg's decode of the same frames as the reference.

#include <cstdint>
#include <vector>

#include "media/video/YuvFrame.h"
#include "media/video/filters/MediaFormat.h"
#include "media/video/filters/MediaSample.h"
#include "tests/media/video/vp6/Vp6Streams.h"

namespace lumio::media::testing {

struct Vp6Stream {
    int32_t width = 0;   // the display size: the coded size less the adjustment
    int32_t height = 0;
    bool withAlpha = false;
    // Each frame's packet: the payload after the tag header byte.
    std::vector<std::vector<uint8_t>> packets;
    std::vector<bool> keyFrames;
    // ffmpeg's pictures, packed: Y, U, V (and A) of each frame in turn.
    std::vector<uint8_t> reference;

    [[nodiscard]] size_t frameBytes() const {
        const size_t chroma = size_t((width + 1) / 2) * size_t((height + 1) / 2);
        return size_t(width) * height * (withAlpha ? 2 : 1) + 2 * chroma;
    }
    [[nodiscard]] int32_t codec() const { return withAlpha ? MediaFormat::kVp6WithAlpha : MediaFormat::kVp6; }
};

// count frames of rows x cols macroblocks, a key frame every keyEvery frames, inter frames of
// several modes; with alpha a second writer makes the alpha frames. crop is the adjustment byte.
inline Vp6Stream makeVp6Stream(const ScratchFolder& folder, int32_t rows, int32_t cols, int32_t count,
                               int32_t keyEvery, uint8_t crop, bool withAlpha, uint32_t seed = 9) {
    Vp6ContentMaker maker(seed);
    Vp6StreamWriter colourWriter;
    Vp6StreamWriter alphaWriter;
    auto frameOf = [&](bool key) {
        Vp6TestFrame frame;
        frame.key = key;
        frame.rows = rows;
        frame.cols = cols;
        static constexpr Vp6Mode kModes[] = {Vp6Mode::InterNoVector, Vp6Mode::Intra, Vp6Mode::InterDelta,
                                             Vp6Mode::InterNearest, Vp6Mode::GoldenNoVector};
        for (int32_t i = 0; i < rows * cols; ++i) {
            Vp6TestMacroblock mb = maker.macroblock(key ? Vp6Mode::Intra : kModes[maker.pick(0, 4)], 20, 30);
            mb.delta = {int16_t(maker.pick(-12, 12)), int16_t(maker.pick(-12, 12))};
            frame.macroblocks.push_back(mb);
        }
        return frame;
    };
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::vector<uint8_t>> alphaFrames;
    Vp6Stream stream;
    for (int32_t i = 0; i < count; ++i) {
        const bool key = i % keyEvery == 0;
        frames.push_back(colourWriter.write(frameOf(key)));
        if (withAlpha) alphaFrames.push_back(alphaWriter.write(frameOf(key)));
        std::vector<uint8_t> packet = {crop};
        if (withAlpha) {
            const size_t offset = frames.back().size();
            packet.insert(packet.end(), {uint8_t(offset >> 16), uint8_t(offset >> 8), uint8_t(offset)});
        }
        packet.insert(packet.end(), frames.back().begin(), frames.back().end());
        if (withAlpha) packet.insert(packet.end(), alphaFrames.back().begin(), alphaFrames.back().end());
        stream.packets.push_back(std::move(packet));
        stream.keyFrames.push_back(key);
    }
    stream.width = 16 * cols - (crop >> 4);
    stream.height = 16 * rows - (crop & 15);
    stream.withAlpha = withAlpha;
    stream.reference = ffmpegDecode(folder, frames, alphaFrames, crop);
    return stream;
}

// A video sample of packet i: the tag header byte (frame kind, codec), then the packet.
inline MediaSample* vp6Sample(const Vp6Stream& stream, size_t i, int32_t timestampMs) {
    const bool key = stream.keyFrames[i];
    std::vector<uint8_t> payload = {uint8_t((key ? 0x10 : 0x20) | stream.codec())};
    payload.insert(payload.end(), stream.packets[i].begin(), stream.packets[i].end());
    return MediaSample::create(MediaSample::kVideo, timestampMs, key ? MediaSample::kKeyFrame : MediaSample::kInterFrame,
                               std::move(payload), 1);
}

// Frame n of the reference, planes packed as a YUV frame copy's visible area would be.
inline std::vector<uint8_t> referenceFrame(const Vp6Stream& stream, size_t n) {
    const auto start = stream.reference.begin() + ptrdiff_t(n * stream.frameBytes());
    return {start, start + ptrdiff_t(stream.frameBytes())};
}

// The visible planes of a YUV frame copy, packed as the reference is.
inline std::vector<uint8_t> packedFrame(const YuvFrame& frame, int32_t width, int32_t height, bool withAlpha) {
    std::vector<uint8_t> packed;
    const YuvFrame::PlaneBlock& block = frame.planes();
    auto add = [&](int32_t plane, int32_t w, int32_t h) {
        if (block.planes[plane] == nullptr) return;
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = block.planes[plane] + ptrdiff_t{y} * block.strides[plane];
            packed.insert(packed.end(), row, row + w);
        }
    };
    add(0, width, height);
    add(1, (width + 1) / 2, (height + 1) / 2);
    add(2, (width + 1) / 2, (height + 1) / 2);
    if (withAlpha) add(3, width, height);
    return packed;
}

}  // namespace lumio::media::testing
